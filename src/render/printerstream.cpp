#include "render/printerstream.h"

PrinterStreamRenderer::PrinterStreamRenderer(int& lineWidth, ByteDestination& out)
    : out(out), lineWidth(lineWidth), lines(lineWidth, codes) {}

void PrinterStreamRenderer::add(const DocumentPiece& piece) {
    if (structure.takes(piece)) {
        printLines(structure.add(piece, lineWidth));
    } else {
        lines.add(piece);
    }
    out.write(codes.bytes);
    codes.bytes.clear();
}

// Lines of the structure, each on a line of its own.
void PrinterStreamRenderer::printLines(const std::vector<TextLine>& textLines) {
    if (!textLines.empty() && !lines.atLineStart()) lines.add(pieceOf(PieceKind::lineEnd));
    for (const TextLine& line : textLines) {
        lines.add(pieceOf(PieceKind::value, line.text));
        lines.add(pieceOf(PieceKind::lineEnd));
    }
}

void PrinterStreamRenderer::finish() {
    // A table left open is printed as it stands.
    printLines(structure.finish(lineWidth));
    pageBreak();
}

void PrinterStreamRenderer::Codes::text(std::string_view characters) { bytes += characters; }
void PrinterStreamRenderer::Codes::lineEnd() { bytes += "\r\n"; }
void PrinterStreamRenderer::Codes::condensedOn() { bytes += "\x0F\x1B\x4E\x04"; }
// No carriage return: the line before has ended already.
void PrinterStreamRenderer::Codes::condensedOffLine() { bytes += "\x12\x0A"; }
void PrinterStreamRenderer::Codes::pageBreak() { bytes += "\x12\x0C\r\n"; }
