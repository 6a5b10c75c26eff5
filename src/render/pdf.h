// The printer's byte stream rendered as a PDF, page for page as a dot-matrix
// printer would put it on paper, for a file or a print queue with a driver.
// The program makes its PDFs through render/pdfreport.h, and renders through
// the PDF module (render/pdf_module.h), loaded when first needed; the tests
// link the renderer itself.
#pragma once

#include "output/paper.h"

#include <functional>
#include <string>
#include <string_view>

// The PDF of a whole printer stream at once (the tests'): code page 437 text
// with CR, LF, FF, condensed print (15) and normal print (18), and the skip
// over perforation (ESC N n). failure is empty when all went well, and says
// what failed otherwise (the font missing, the PDF not made, the PDF module
// missing), with bytes then empty.
struct PdfRendering {
    std::string bytes;
    std::string failure;
    // The build has no PDF renderer at all (one made without the PDF
    // library): no PDF is ever made, whatever the stream.
    bool notInThisBuild = false;
};
PdfRendering renderPrinterStreamAsPdf(std::string_view printerStream, const PaperSize& paper, std::string_view title);

// A PDF made as its printer stream comes, piece by piece, its bytes handed
// to write as cairo makes them: a run of many worksheets is then never held
// whole, neither as the stream nor as the PDF. write returns false to stop
// (the PDF then fails; why is the writer's to say).
struct PdfDocument;
using PdfWrite = std::function<bool(std::string_view bytes)>;
struct PdfStart {
    PdfDocument* document = nullptr;  // to be ended by finishPdf; none on failure
    std::string failure;
    bool notInThisBuild = false;
};
PdfStart startPdf(const PaperSize& paper, std::string_view title, PdfWrite write);
// The next piece of the stream; a piece may end anywhere, inside a printer
// code included.
void addToPdf(PdfDocument& document, std::string_view printerStream);
// Ends the PDF, hands write its last bytes and frees the document. The
// failure is empty when all went well.
std::string finishPdf(PdfDocument* document);
