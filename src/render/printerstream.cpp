#include "render/printerstream.h"

PrinterStreamRenderer::PrinterStreamRenderer(int& lineWidth, ByteDestination& out)
    : out(out), lines(lineWidth, codes) {}

void PrinterStreamRenderer::add(const DocumentPiece& piece) {
    lines.add(piece);
    out.write(codes.bytes);
    codes.bytes.clear();
}

void PrinterStreamRenderer::finish() { pageBreak(); }

void PrinterStreamRenderer::Codes::text(std::string_view characters) { bytes += characters; }
void PrinterStreamRenderer::Codes::lineEnd() { bytes += "\r\n"; }
void PrinterStreamRenderer::Codes::condensedOn() { bytes += "\x0F\x1B\x4E\x04"; }
// No carriage return: the line before has ended already.
void PrinterStreamRenderer::Codes::condensedOffLine() { bytes += "\x12\x0A"; }
void PrinterStreamRenderer::Codes::pageBreak() { bytes += "\x12\x0C\r\n"; }
