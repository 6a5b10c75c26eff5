// The printer's byte stream of a report (document/document.h), written to a
// destination (output/destination.h) as the pieces come: the printer's
// switches between condensed and normal print are its codes in the stream.
#pragma once

#include "document/document.h"
#include "document/textline.h"
#include "output/destination.h"
#include "render/printerlines.h"
#include "render/textstructure.h"

#include <string>
#include <vector>

// The printer's byte stream, code page 437 with CR LF line ends: condensed
// print on is SI and the skip over perforation (ESC N 4), normal print with
// the line end DC2 LF. The lines are broken as render/printerlines.h says,
// the codes not counting toward the width. A page break and the finish are
// normal print, a form feed and a line end. The document's structure stands
// on lines of its own at the run's width (render/textstructure.h).
class PrinterStreamRenderer final : public DocumentSink {
public:
    PrinterStreamRenderer(int& lineWidth, ByteDestination& out);
    PrinterStreamRenderer(const PrinterStreamRenderer&) = delete;
    PrinterStreamRenderer& operator=(const PrinterStreamRenderer&) = delete;
    void add(const DocumentPiece& piece) override;
    void finish();

private:
    void printLines(const std::vector<TextLine>& textLines);

    // The printer's moves as its codes.
    class Codes final : public PrinterMoves {
    public:
        void text(std::string_view characters) override;
        void lineEnd() override;
        void condensedOn() override;
        void condensedOffLine() override;
        void pageBreak() override;

        std::string bytes;  // the piece's, on their way out
    };

    ByteDestination& out;
    int& lineWidth;  // the run's, kept by the lines
    Codes codes;
    PrinterLines lines;
    TextStructure structure;
};
