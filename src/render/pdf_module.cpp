/*
 * Gives the program the functions of pdf.h by passing each call to the function of the same name
 * in the module's table. startPdf and measurePdfFace can come first, so they load the module and
 * hand back the reason when that fails. The others need a document, which only a successful
 * startPdf yields, and so use the table through loaded() without a check.
 */
#include "render/pdf_module.h"

#include "platform/modules.h"

#include <bit>

namespace {

// The module, loaded at the first use and kept, as it stays loaded: a run of
// many worksheets draws its PDF without looking the module up again.
// Nothing, with why, while it cannot be loaded.
const PdfModule* pdfModule(std::string& failure) {
    static const PdfModule* module = nullptr;
    // Only success is remembered: after a failure the next call tries again and fills in the
    // reason anew.
    if (module != nullptr) return module;
    ModuleEntry found = findModuleEntry("the PDF module", pdfModuleFile, pdfModuleEntry);
    if (found.entry == nullptr) {
        failure = found.failure;
        return nullptr;
    }
    // decltype takes only the function's type, so the program need not link its definition. The
    // entry is called once, and the table it returns serves every later call.
    module = std::bit_cast<decltype(&kinscribe_pdf_module)>(found.entry)();
    return module;
}

// A document exists only once the module is loaded, and it stays loaded.
const PdfModule& loaded() {
    std::string failure;
    return *pdfModule(failure);
}

}  // namespace

PdfStart startPdf(const PaperSize& paper, std::string_view title, PdfWrite write) {
    PdfStart none;
    const PdfModule* module = pdfModule(none.failure);
    // On failure the document stays null and notInThisBuild false, which tells a module that
    // cannot be loaded from a build without PDF.
    return module == nullptr ? none : module->startPdf(paper, title, std::move(write));
}

void drawPdfText(PdfDocument& document, PdfFace face, PdfFontSize size, double x, double y, std::string_view text) {
    loaded().drawPdfText(document, face, size, x, y, text);
}

double pdfTextWidth(PdfDocument& document, PdfFace face, PdfFontSize size, std::string_view text) {
    return loaded().pdfTextWidth(document, face, size, text);
}

PdfFontExtents pdfFontExtents(PdfDocument& document, PdfFace face, PdfFontSize size) {
    return loaded().pdfFontExtents(document, face, size);
}

void drawPdfLine(PdfDocument& document, double x1, double y1, double x2, double y2, double lineWidth) {
    loaded().drawPdfLine(document, x1, y1, x2, y2, lineWidth);
}

void drawPdfRectangle(PdfDocument& document, double x, double y, double width, double height, double lineWidth) {
    loaded().drawPdfRectangle(document, x, y, width, height, lineWidth);
}

void nextPdfPage(PdfDocument& document) { loaded().nextPdfPage(document); }

void drawPdfTurnedText(PdfDocument& document, PdfFace face, PdfFontSize size, double x, double y, double angle,
                       std::string_view text) {
    loaded().drawPdfTurnedText(document, face, size, x, y, angle, text);
}

void drawPdfSector(PdfDocument& document, double cx, double cy, double innerRadius, double outerRadius,
                   double startAngle, double endAngle, double lineWidth) {
    loaded().drawPdfSector(document, cx, cy, innerRadius, outerRadius, startAngle, endAngle, lineWidth);
}

void drawPdfLink(PdfDocument& document, double x, double y, double width, double height, std::string_view place) {
    loaded().drawPdfLink(document, x, y, width, height, place);
}

void namePdfPlace(PdfDocument& document, std::string_view place, double x, double y) {
    loaded().namePdfPlace(document, place, x, y);
}

PdfFaceMetrics measurePdfFace(PdfFace face, const std::vector<std::string>& characters) {
    PdfFaceMetrics none;
    const PdfModule* module = pdfModule(none.failure);
    return module == nullptr ? none : module->measurePdfFace(face, characters);
}

std::string finishPdf(PdfDocument* document) {
    // Comes before loaded(), as a failed start leaves a null document and perhaps no module to
    // call.
    if (document == nullptr) return "";
    return loaded().finishPdf(document);
}
