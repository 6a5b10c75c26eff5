// The entry point of the PDF module: the cairo renderer (pdf.cpp) as the
// program calls it.
#include "render/pdf_module.h"

const PdfModule* kinscribe_pdf_module() {
    static const PdfModule module{renderPrinterStreamAsPdf, startPdf, addToPdf, finishPdf};
    return &module;
}
