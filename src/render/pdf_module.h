// The PDF renderer through cairo as a module (kinscribe-pdf.so): what its one
// entry point hands the program, which renders through it (pdf.h) and loads
// it only when a PDF is made.
#pragma once

#include "render/pdf.h"

struct PdfModule {
    PdfRendering (*renderPrinterStreamAsPdf)(std::string_view printerStream, const PaperSize& paper,
                                             std::string_view title);
    PdfStart (*startPdf)(const PaperSize& paper, std::string_view title, PdfWrite write);
    void (*addToPdf)(PdfDocument& document, std::string_view printerStream);
    std::string (*finishPdf)(PdfDocument* document);
};

inline constexpr const char* pdfModuleFile = "kinscribe-pdf.so";
inline constexpr const char* pdfModuleEntry = "kinscribe_pdf_module";

extern "C" [[gnu::visibility("default")]] const PdfModule* kinscribe_pdf_module();
