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

std::string failed(const std::string& what) {
    std::string reason = lastCupsError();
    return reason.empty() ? what : what + ": " + reason;
}

http_t* connectToPrintService() {
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
}

std::string noService() { return std::string("no print service answers at ") + cupsServer(); }

// A queue without a driver, as CUPS makes it when no PPD or driver is given
// (a dot-matrix printer on a port), has the make and model "Local Raw
// Printer"; a queue whose make and model is not known at all is taken as raw
// too, so that it keeps getting the printer's own stream.
bool isRawQueue(const cups_dest_t& destination) {
    const char* model = cupsGetOption("printer-make-and-model", destination.num_options, destination.options);
    return model == nullptr || std::string(model) == "Local Raw Printer";
}

}  // namespace

PrintQueueLookup findPrintQueue() {
    http_t* connection = connectToPrintService();
    if (connection == nullptr) return {std::nullopt, noService()};
    PrintQueueLookup lookup;
    if (cups_dest_t* destination = cupsGetNamedDest(connection, nullptr, nullptr); destination == nullptr) {
        lookup.failure = failed("no default printer");
    } else {
        lookup.queue = PrintQueue{destination->name, isRawQueue(*destination)};
        cupsFreeDests(1, destination);
    }
    httpClose(connection);
    return lookup;
}

PrintJobResult sendPrintJob(const PrintQueue& queue, const std::string& bytes, PrintFormat format,
                            const std::string& title) {
    http_t* connection = connectToPrintService();
    if (connection == nullptr) return PrintJobResult{false, noService()};
    const char* mimeType = format == PrintFormat::raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
    PrintJobResult result{true, ""};
    const char* name = queue.name.c_str();
    int job = cupsCreateJob(connection, name, title.c_str(), 0, nullptr);
    // NOLINTNEXTLINE(bugprone-branch-clone): refused at the start or at the end, the same words
    if (job == 0 || cupsStartDocument(connection, name, job, title.c_str(), mimeType, 1) != HTTP_STATUS_CONTINUE) {
        result = PrintJobResult{false, failed("the print queue " + queue.name + " refused the job")};
    } else if (cupsWriteRequestData(connection, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        result = PrintJobResult{false, failed("the job could not be sent to " + queue.name)};
        cupsFinishDocument(connection, name);
        cupsCancelJob2(connection, name, job, 0);
    } else if (cupsFinishDocument(connection, name) != IPP_STATUS_OK) {
        result = PrintJobResult{false, failed("the print queue " + queue.name + " refused the job")};
    }
    httpClose(connection);
    return result;
}
