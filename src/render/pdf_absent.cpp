// The PDF renderer of a build without cairo (the Windows program): there is
// no PDF, and every caller is told so.
#include "render/pdf.h"

PdfStart startPdf(const PaperSize&, std::string_view, PdfWrite) {
    PdfStart none;
    none.failure = "PDF is not available in this build";
    none.notInThisBuild = true;
    return none;
}

// No document is ever started.
void addToPdf(PdfDocument&, std::string_view) {}
std::string finishPdf(PdfDocument*) { return ""; }

PdfRendering renderPrinterStreamAsPdf(std::string_view, const PaperSize& paper, std::string_view title) {
    PdfStart none = startPdf(paper, title, nullptr);
    PdfRendering rendering;
    rendering.failure = none.failure;
    rendering.notInThisBuild = none.notInThisBuild;
    return rendering;
}
