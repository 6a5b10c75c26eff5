#include "render/printerstream.h"

#include "document/textline.h"

namespace {

constexpr const char* crLf = "\r\n";

}  // namespace

PrinterStreamRenderer::PrinterStreamRenderer(int& lineWidth, ByteDestination& out) : lineWidth(lineWidth), out(out) {}

void PrinterStreamRenderer::add(const DocumentPiece& piece) {
    auto lineEnd = [this] {
        bytes += crLf;
        nextColumn = 1;
    };
    auto text = [&](std::string_view characters) {
        for (char byte : characters) {
            if (nextColumn > lineWidth) lineEnd();
            bytes += byte;
            ++nextColumn;
        }
    };
    if (structure.takes(piece)) {
        const std::vector<TextLine> lines = structure.add(piece, lineWidth);
        if (!lines.empty() && nextColumn > 1) lineEnd();
        for (const TextLine& line : lines) {
            text(line.text);
            lineEnd();
        }
        out.write(bytes);
        bytes.clear();
        return;
    }
    if (hasText(piece.kind)) text(piece.text);
    switch (piece.kind) {
    case PieceKind::column: {
        int target = padTargetColumn(piece.column, lineWidth);
        if (nextColumn > target) lineEnd();
        if (nextColumn < target) text(std::string(static_cast<std::size_t>(target - nextColumn), ' '));
        break;
    }
    case PieceKind::lineEnd: lineEnd(); break;
    case PieceKind::condensedOn:
        bytes += "\x0F\x1B\x4E\x04";
        lineWidth = printerCondensedWidth;
        break;
    case PieceKind::condensedOffLine:
        // No carriage return: the line before has ended already.
        bytes += "\x12\x0A";
        nextColumn = 1;
        break;
    case PieceKind::pageBreak:
        bytes += "\x12\x0C";
        lineEnd();
        break;
    default: break;
    }
    out.write(bytes);
    bytes.clear();
}

void PrinterStreamRenderer::finish() {
    // A table left open is printed as it stands.
    const std::vector<TextLine> lines = structure.finish(lineWidth);
    if (!lines.empty() && nextColumn > 1) lineEnd();
    for (const TextLine& line : lines) value(line.text).lineEnd();
    pageBreak();
}
