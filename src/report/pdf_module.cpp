/*
 * Passes the printer stream to a PDF module looked up at run time; a failed lookup becomes the
 * rendering's failure.
 */
#include "report/pdf_module.h"

#include "platform/modules.h"

#include <bit>

PdfRendering renderPrinterStreamAsPdf(std::string_view printerStream, const PaperSize& paper,
                                      std::string_view title) {
    ModuleEntry found = findModuleEntry("the PDF module", pdfModuleFile, pdfModuleEntry);
    if (found.entry == nullptr) return {"", found.failure};
    // The type comes from the entry's own declaration, so the two cannot drift apart.
    const PdfModule* module = std::bit_cast<decltype(&kinscribe_pdf_module)>(found.entry)();
    return module->renderPrinterStreamAsPdf(printerStream, paper, title);
}
