#include "platform/printspool.h"

#include <cups/cups.h>

namespace {

PrintJobResult failed(const std::string& what) {
    std::string reason = cupsLastErrorString() != nullptr ? cupsLastErrorString() : "";
    return PrintJobResult{false, reason.empty() ? what : what + ": " + reason};
}

} // namespace

PrintJobResult sendRawPrintJob(const std::string& bytes, const std::string& title) {
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (destination == nullptr) return failed("no default printer");
    std::string queue = destination->name;
    cupsFreeDests(1, destination);

    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), 0, nullptr);
    if (job == 0) return failed("the print queue " + queue + " refused the job");
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        return failed("the print queue " + queue + " refused the job");
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
        return failed("the job could not be sent to " + queue);
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) != IPP_STATUS_OK) {
        return failed("the print queue " + queue + " refused the job");
    }
    return PrintJobResult{true, ""};
}
