// The PDF of a report, drawn from its pieces (document/document.h) with the
// PDF drawing of render/pdf.h, its bytes written to a destination as cairo
// makes them; the PDF is never held whole. The printer's lines keep the look
// of the printed page: the same lines, broken as the printer's stream breaks
// them (render/printerlines.h), in the monospace face at a dot-matrix
// printer's places on the same pages. The structure of a page is drawn as
// such: a section's heading in bold, a table's columns and rows, a fact's
// label, date and place, a chart's boxes and the lines that join them. This
// is the one place the program makes a PDF: for a PDF file, for the command
// line's --format=pdf and for a print queue with a driver.
#pragma once

#include "document/document.h"
#include "output/destination.h"
#include "output/paper.h"

#include <memory>
#include <string>
#include <string_view>

// The title a worksheet's PDF carries.
inline constexpr const char* worksheetPdfTitle = "Kinscribe worksheet";

// The PDF of a report at a printer line width that the renderer keeps as the
// printer's stream does (80 until the first condensed print, 135 after):
// the print run's for the print queue, one of the PDF's own for a file. Over
// several reports (a page break between each two) it runs on as in one run.
// A PDF left unfinished (a failed write, memory run out) is freed with
// nothing more of it written.
class PdfReportRenderer final : public DocumentSink {
public:
    // On the paper of the system (output/paper.h), titled worksheetPdfTitle.
    PdfReportRenderer(int& lineWidth, ByteDestination& out);
    PdfReportRenderer(int& lineWidth, ByteDestination& out, const PaperSize& paper, std::string_view title);
    ~PdfReportRenderer() override;
    PdfReportRenderer(const PdfReportRenderer&) = delete;
    PdfReportRenderer& operator=(const PdfReportRenderer&) = delete;

    // Why no PDF was started (the font missing, the PDF module missing, no
    // PDF in this build); empty when one was. Without one the pieces go
    // nowhere.
    const std::string& startFailure() const { return notStarted; }
    // The build has no PDF at all: no PDF is ever made.
    bool notInThisBuild() const { return noPdf; }
    void add(const DocumentPiece& piece) override;
    // The report ended (normal print, a page eject) and the PDF finished with
    // its last bytes written: the PDF's own failure (or why it never
    // started), empty when all went well. A write that failed on the way is
    // the destination's to say.
    std::string finish();

    class Pages;

private:
    std::string notStarted;
    bool noPdf = false;
    bool discarding = false;  // the PDF left unfinished: its bytes go nowhere
    std::unique_ptr<Pages> pages;
};
