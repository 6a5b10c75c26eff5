/*
 * Sends a worksheet's printer stream to the print queue that is found: a raw queue gets the bytes
 * as they are, another gets them rendered as a PDF. The result is an empty string once the job is
 * sent, otherwise the reason it was not.
 */
#include "report/printing.h"

#include "platform/printspool.h"
#include "report/pdf.h"

namespace {
const std::string jobTitle = "Kinscribe worksheet";
}

std::string printWorksheetStream(const std::string& printerStream) {
    PrintQueueLookup lookup = findPrintQueue();
    if (!lookup.queue) return lookup.failure;
    if (lookup.queue->raw) {
        PrintJobResult printed = sendPrintJob(*lookup.queue, printerStream, PrintFormat::raw, jobTitle);
        return printed.sent ? "" : printed.failure;
    }
    PdfRendering pdf = renderPrinterStreamAsPdf(printerStream, localePaperSize(), jobTitle);
    // Without a PDF the only way onto paper is the stream itself.
    if (pdf.notInThisBuild) return "the printer " + lookup.queue->name + " needs a raw queue (" + pdf.failure + ")";
    // Tested after notInThisBuild, whose message quotes the same failure text but asks for a raw
    // queue.
    if (!pdf.failure.empty())
        return "the worksheet could not be made a PDF for " + lookup.queue->name + ": " + pdf.failure;
    PrintJobResult printed = sendPrintJob(*lookup.queue, pdf.bytes, PrintFormat::pdf, jobTitle);
    return printed.sent ? "" : printed.failure;
}
