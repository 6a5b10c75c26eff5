// The PDF of a build without cairo (the Windows program): there is no PDF,
// and every caller is told so.
#include "render/pdf.h"

PdfStart startPdf(const PaperSize&, std::string_view, PdfWrite) {
    PdfStart none;
    none.failure = "PDF is not available in this build";
    none.notInThisBuild = true;
    return none;
}

// No document is ever started.
void drawPdfText(PdfDocument&, PdfFace, PdfFontSize, double, double, std::string_view) {}
double pdfTextWidth(PdfDocument&, PdfFace, PdfFontSize, std::string_view) { return 0; }
PdfFontExtents pdfFontExtents(PdfDocument&, PdfFace, PdfFontSize) { return {}; }
void drawPdfLine(PdfDocument&, double, double, double, double, double) {}
void drawPdfRectangle(PdfDocument&, double, double, double, double, double) {}
void nextPdfPage(PdfDocument&) {}
void drawPdfTurnedText(PdfDocument&, PdfFace, PdfFontSize, double, double, double, std::string_view) {}
void drawPdfSector(PdfDocument&, double, double, double, double, double, double, double) {}
void drawPdfLink(PdfDocument&, double, double, double, double, std::string_view) {}
void namePdfPlace(PdfDocument&, std::string_view, double, double) {}
PdfFaceMetrics measurePdfFace(PdfFace, const std::vector<std::string>&) {
    PdfFaceMetrics none;
    none.failure = "PDF is not available in this build";
    return none;
}
std::string finishPdf(PdfDocument*) { return ""; }
