// The printer's byte stream of a report (document/document.h), written to a
// destination (output/destination.h) as the pieces come: the printer's
// switches between condensed and normal print are its codes in the stream.
#pragma once

#include "document/document.h"
#include "document/textline.h"
#include "output/destination.h"
#include "render/textstructure.h"

#include <string>

constexpr int printerNormalWidth = textPageWidth;
constexpr int printerCondensedWidth = 135;

// The printer's byte stream, code page 437 with CR LF line ends: condensed
// print on is SI and the skip over perforation (ESC N 4), normal print with
// the line end DC2 LF. A line longer than the width goes on on the next
// line, every byte of text counting toward it, the codes not. The width is
// the print run's, which the renderer is given to keep: 80 until the run's
// first condensed print, 135 for the rest of the run, from one report to the
// next. A page break and the finish are normal print, a form feed and a line
// end. The document's structure stands on lines of its own at the run's
// width (render/textstructure.h).
class PrinterStreamRenderer final : public DocumentSink {
public:
    PrinterStreamRenderer(int& lineWidth, ByteDestination& out);
    PrinterStreamRenderer(const PrinterStreamRenderer&) = delete;
    PrinterStreamRenderer& operator=(const PrinterStreamRenderer&) = delete;
    void add(const DocumentPiece& piece) override;
    void finish();

private:
    int& lineWidth;
    ByteDestination& out;
    std::string bytes;   // the piece's, on their way out
    int nextColumn = 1;  // where the next character stands; 1 after a line end
    TextStructure structure;
};
