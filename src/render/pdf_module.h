// The PDF drawn through cairo as a module (kinscribe-pdf.so): what its one
// entry point hands the program, which draws through it (pdf.h) and loads it
// only when a PDF is made.
#pragma once

#include "render/pdf.h"

// The members' order and signatures are the layout that program and module share, so a change here
// means building both again. Strings, vectors and std::function cross this border as C++ objects,
// so both sides must agree on those types too.
struct PdfModule {
    PdfStart (*startPdf)(const PaperSize& paper, std::string_view title, PdfWrite write);
    void (*drawPdfText)(PdfDocument& document, PdfFace face, PdfFontSize size, double x, double y,
                        std::string_view text);
    double (*pdfTextWidth)(PdfDocument& document, PdfFace face, PdfFontSize size, std::string_view text);
    PdfFontExtents (*pdfFontExtents)(PdfDocument& document, PdfFace face, PdfFontSize size);
    void (*drawPdfLine)(PdfDocument& document, double x1, double y1, double x2, double y2, double lineWidth);
    void (*drawPdfRectangle)(PdfDocument& document, double x, double y, double width, double height, double lineWidth);
    void (*nextPdfPage)(PdfDocument& document);
    void (*drawPdfTurnedText)(PdfDocument& document, PdfFace face, PdfFontSize size, double x, double y, double angle,
                              std::string_view text);
    void (*drawPdfSector)(PdfDocument& document, double cx, double cy, double innerRadius, double outerRadius,
                          double startAngle, double endAngle, double lineWidth);
    void (*drawPdfLink)(PdfDocument& document, double x, double y, double width, double height, std::string_view place);
    void (*namePdfPlace)(PdfDocument& document, std::string_view place, double x, double y);
    PdfFaceMetrics (*measurePdfFace)(PdfFace face, const std::vector<std::string>& characters);
    std::string (*finishPdf)(PdfDocument* document);
};

inline constexpr const char* pdfModuleFile = "kinscribe-pdf.so";
// Looked up as text while the program runs: it must spell the function declared below exactly, and
// the compiler does not check that it does.
inline constexpr const char* pdfModuleEntry = "kinscribe_pdf_module";

// extern "C" keeps the name unmangled, so the lookup by text finds it, and the visibility exports
// it even from a module built with hidden symbols. The program keeps the returned pointer, so the
// table must last as long as the module is loaded.
extern "C" [[gnu::visibility("default")]] const PdfModule* kinscribe_pdf_module();
