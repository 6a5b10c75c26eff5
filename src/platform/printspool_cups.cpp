#include "platform/printspool.h"

#include <cups/cups.h>

#include <string>

namespace {

// CUPS's own texts end in a full stop; the program's messages add their own.
std::string lastCupsError() {
    std::string reason = cupsLastErrorString() != nullptr ? cupsLastErrorString() : "";
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
    return reason;
}

PrintJobResult failed(const std::string& what) {
    std::string reason = lastCupsError();
    return PrintJobResult{false, reason.empty() ? what : what + ": " + reason};
}

} // namespace

PrintJobResult sendRawPrintJob(const std::string& bytes, const std::string& title) {
    http_t* connection =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (connection == nullptr) return PrintJobResult{false, std::string("no print service answers at ") + cupsServer()};

    PrintJobResult result{true, ""};
    cups_dest_t* destination = cupsGetNamedDest(connection, nullptr, nullptr);
    if (destination == nullptr) {
        result = failed("no default printer");
    } else {
        std::string queue = destination->name;
        cupsFreeDests(1, destination);
        int job = cupsCreateJob(connection, queue.c_str(), title.c_str(), 0, nullptr);
        if (job == 0 || cupsStartDocument(connection, queue.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
                            HTTP_STATUS_CONTINUE) {
            result = failed("the print queue " + queue + " refused the job");
        } else if (cupsWriteRequestData(connection, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
            result = failed("the job could not be sent to " + queue);
            cupsFinishDocument(connection, queue.c_str());
            cupsCancelJob2(connection, queue.c_str(), job, 0);
        } else if (cupsFinishDocument(connection, queue.c_str()) != IPP_STATUS_OK) {
            result = failed("the print queue " + queue + " refused the job");
        }
    }
    httpClose(connection);
    return result;
}
