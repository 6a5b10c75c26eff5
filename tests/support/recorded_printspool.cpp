// The print spool for unit tests: jobs are recorded, and the test may make
// the next job fail.
#include "recorded_printspool.h"

namespace {
std::vector<std::string> jobs;
std::string nextFailure;
} // namespace

PrintJobResult sendRawPrintJob(const std::string& bytes, const std::string&) {
    if (!nextFailure.empty()) {
        PrintJobResult result{false, nextFailure};
        nextFailure.clear();
        return result;
    }
    jobs.push_back(bytes);
    return PrintJobResult{true, ""};
}

namespace recordedspool {
void reset() {
    jobs.clear();
    nextFailure.clear();
}
const std::vector<std::string>& printedJobs() { return jobs; }
void failNextJob(const std::string& reason) { nextFailure = reason; }
} // namespace recordedspool
