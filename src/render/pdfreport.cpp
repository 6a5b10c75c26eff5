#include "render/pdfreport.h"

#include <utility>

PrinterStreamPdf::PrinterStreamPdf(ByteDestination& out, const PaperSize& paper, std::string_view title) : out(out) {
    // While the PDF is being discarded its bytes go nowhere.
    PdfStart start =
        startPdf(paper, title, [this](std::string_view bytes) { return !discarding && this->out.write(bytes); });
    document = start.document;
    notStarted = start.failure;
    noRenderer = start.notInThisBuild;
}

PrinterStreamPdf::~PrinterStreamPdf() {
    discarding = true;
    try {
        finishPdf(std::exchange(document, nullptr));
    } catch (...) {
        // Already on the way out with a failure.
    }
}

bool PrinterStreamPdf::write(std::string_view printerStream) {
    if (document == nullptr) return false;
    addToPdf(*document, printerStream);
    return true;
}

std::string PrinterStreamPdf::finish() {
    if (document == nullptr) return notStarted;
    return finishPdf(std::exchange(document, nullptr));
}

PdfReportRenderer::PdfReportRenderer(int runLineWidth, ByteDestination& out)
    : lineWidth(runLineWidth), pdf(out, localePaperSize(), worksheetPdfTitle), printer(lineWidth, pdf) {}

void PdfReportRenderer::add(const DocumentPiece& piece) {
    // Without a PDF the stream would go nowhere.
    if (pdf.startFailure().empty()) printer.add(piece);
}

std::string PdfReportRenderer::finish() {
    if (pdf.startFailure().empty()) printer.finish();
    return pdf.finish();
}
