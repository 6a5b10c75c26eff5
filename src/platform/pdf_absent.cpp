// The PDF renderer of a build without cairo (the Windows program): there is
// no PDF, and every caller is told so.
#include "report/pdf.h"

PdfRendering renderPrinterStreamAsPdf(std::string_view, const PaperSize&, std::string_view) {
    PdfRendering none;
    none.failure = "PDF is not available in this build";
    none.notInThisBuild = true;
    return none;
}
