/*
 * Turns one printer stream into one print job and reports the outcome as text. The queue is looked
 * up first and settles the path: a raw queue gets the stream's own bytes, any other a PDF built in
 * memory on the system's paper. A step that fails returns at once, before anything later is tried.
 */
#include "output/printing.h"

#include "output/destination.h"
#include "platform/printspool.h"
#include "render/pdfreport.h"

std::string printWorksheetStream(const std::string& printerStream) {
    PrintQueueLookup lookup = findPrintQueue();
    if (!lookup.queue) return lookup.failure;
    if (lookup.queue->raw) {
        PrintJobResult printed = sendPrintJob(*lookup.queue, printerStream, PrintFormat::raw, worksheetPdfTitle);
        return printed.sent ? "" : printed.failure;
    }
    MemoryWriter bytes;
    PrinterStreamPdf pdf(bytes, localePaperSize(), worksheetPdfTitle);
    // Without a PDF the only way onto paper is the stream itself.
    if (pdf.notInThisBuild()) {
        return "the printer " + lookup.queue->name + " needs a raw queue (" + pdf.startFailure() + ")";
    }
    pdf.write(printerStream);
    // The PDF is finished before bytes.bytes is read, and a failure here keeps an incomplete one
    // from being sent.
    if (std::string failure = pdf.finish(); !failure.empty()) {
        return "the worksheet could not be made a PDF for " + lookup.queue->name + ": " + failure;
    }
    PrintJobResult printed = sendPrintJob(*lookup.queue, bytes.bytes, PrintFormat::pdf, worksheetPdfTitle);
    return printed.sent ? "" : printed.failure;
}
