// The PDF of a report: its printer's stream (render/printerstream.h) made a
// PDF as it comes, through the PDF renderer (render/pdf.h), and the PDF's
// bytes written to a destination as they are made; neither is ever held
// whole. This is the one place the program makes a PDF: for a PDF file, for
// the command line's --format=pdf and for a print queue with a driver.
#pragma once

#include "document/document.h"
#include "output/destination.h"
#include "output/paper.h"
#include "render/pdf.h"
#include "render/printerstream.h"

#include <string>
#include <string_view>

// The title a worksheet's PDF carries.
inline constexpr const char* worksheetPdfTitle = "Kinscribe worksheet";

// A printer's stream, written to it piece by piece (a piece may end
// anywhere), made a PDF into the destination. A PDF left unfinished (a
// failed write, memory run out) is freed with nothing more of it written.
class PrinterStreamPdf final : public ByteDestination {
public:
    PrinterStreamPdf(ByteDestination& out, const PaperSize& paper, std::string_view title);
    ~PrinterStreamPdf() override;
    PrinterStreamPdf(const PrinterStreamPdf&) = delete;
    PrinterStreamPdf& operator=(const PrinterStreamPdf&) = delete;

    // Why no PDF was started (the font missing, the PDF module missing, no
    // PDF in this build); empty when one was.
    const std::string& startFailure() const { return notStarted; }
    // The build has no PDF renderer at all: no PDF is ever made.
    bool notInThisBuild() const { return noRenderer; }
    // False when there is no PDF to add to.
    bool write(std::string_view printerStream) override;
    // Ends the PDF and writes its last bytes: the PDF's own failure (or why
    // it never started), empty when all went well. A write that failed on
    // the way is the destination's to say.
    std::string finish();

private:
    ByteDestination& out;
    PdfDocument* document = nullptr;
    bool discarding = false;
    std::string notStarted;
    bool noRenderer = false;
};

// The PDF of a report on the paper of the system (output/paper.h), titled
// worksheetPdfTitle. Its printer's line width starts as the print run's and
// is its own after that: a PDF is no printed report, and leaves the run's
// width as it was; over several reports (a page break between each two) it
// runs on as in one run.
class PdfReportRenderer final : public DocumentSink {
public:
    PdfReportRenderer(int runLineWidth, ByteDestination& out);
    PdfReportRenderer(const PdfReportRenderer&) = delete;
    PdfReportRenderer& operator=(const PdfReportRenderer&) = delete;

    const std::string& startFailure() const { return pdf.startFailure(); }
    void add(const DocumentPiece& piece) override;
    // The printer's stream ended and the PDF finished; as PrinterStreamPdf's.
    std::string finish();

private:
    int lineWidth;
    PrinterStreamPdf pdf;
    PrinterStreamRenderer printer;
};
