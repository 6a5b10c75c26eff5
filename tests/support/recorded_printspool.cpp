// The print spool for unit tests: jobs are recorded, and the test may make
// the next job fail or give the queue a driver.
#include "recorded_printspool.h"

namespace {
std::vector<std::string> jobs;
std::vector<PrintFormat> formats;
std::string nextFailure;
bool withDriver = false;
}  // namespace

PrintQueueLookup findPrintQueue() {
    if (!nextFailure.empty()) {
        PrintQueueLookup lookup{std::nullopt, nextFailure};
        nextFailure.clear();
        return lookup;
    }
    return PrintQueueLookup{PrintQueue{"recorded", !withDriver}, ""};
}

PrintJobResult sendPrintJob(const PrintQueue&, const std::string& bytes, PrintFormat format, const std::string&) {
    jobs.push_back(bytes);
    formats.push_back(format);
    return PrintJobResult{true, ""};
}

namespace recordedspool {
void reset() {
    jobs.clear();
    formats.clear();
    nextFailure.clear();
    withDriver = false;
}
void giveQueueADriver() { withDriver = true; }
const std::vector<std::string>& printedJobs() { return jobs; }
const std::vector<PrintFormat>& printedFormats() { return formats; }
void failNextJob(const std::string& reason) { nextFailure = reason; }
}  // namespace recordedspool
