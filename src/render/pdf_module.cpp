#include "render/pdf_module.h"

#include "platform/modules.h"

#include <bit>

namespace {

// The module, loaded at the first use and kept, as it stays loaded: a run of
// many worksheets adds to its PDF without looking the module up again.
// Nothing, with why, while it cannot be loaded.
const PdfModule* pdfModule(std::string& failure) {
    static const PdfModule* module = nullptr;
    if (module != nullptr) return module;
    ModuleEntry found = findModuleEntry("the PDF module", pdfModuleFile, pdfModuleEntry);
    if (found.entry == nullptr) {
        failure = found.failure;
        return nullptr;
    }
    module = std::bit_cast<decltype(&kinscribe_pdf_module)>(found.entry)();
    return module;
}

}  // namespace

PdfRendering renderPrinterStreamAsPdf(std::string_view printerStream, const PaperSize& paper, std::string_view title) {
    PdfRendering none;
    const PdfModule* module = pdfModule(none.failure);
    return module == nullptr ? none : module->renderPrinterStreamAsPdf(printerStream, paper, title);
}

PdfStart startPdf(const PaperSize& paper, std::string_view title, PdfWrite write) {
    PdfStart none;
    const PdfModule* module = pdfModule(none.failure);
    return module == nullptr ? none : module->startPdf(paper, title, std::move(write));
}

// A document exists only once the module is loaded, and it stays loaded.
void addToPdf(PdfDocument& document, std::string_view printerStream) {
    std::string failure;
    pdfModule(failure)->addToPdf(document, printerStream);
}

std::string finishPdf(PdfDocument* document) {
    if (document == nullptr) return "";
    std::string failure;
    return pdfModule(failure)->finishPdf(document);
}
