// The entry point of the PDF module: the cairo drawing (pdf.cpp) as the
// program calls it.
#include "render/pdf_module.h"

const PdfModule* kinscribe_pdf_module() {
    static const PdfModule module{startPdf,         drawPdfText,    pdfTextWidth,      pdfFontExtents, drawPdfLine,
                                  drawPdfRectangle, nextPdfPage,    drawPdfTurnedText, drawPdfSector,  drawPdfLink,
                                  namePdfPlace,     measurePdfFace, finishPdf};
    return &module;
}
