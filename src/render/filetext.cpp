/*
 * Turns report pieces into the bytes of a text file. Each call of add gathers its output in one
 * buffer, writes it to the destination and empties it, so only the column count and the structure
 * reader carry over to the next piece.
 */
#include "render/filetext.h"

#include "platform/codepage.h"
#include "platform/video.h"

FileTextRenderer::FileTextRenderer(TextEncoding encoding, ByteDestination& out)
    : utf8(encoding == TextEncoding::utf8), out(out) {}

void FileTextRenderer::endLine() {
    bytes += utf8 ? "\n" : "\r\n";
    nextColumn = 1;
}

void FileTextRenderer::add(const DocumentPiece& piece) {
    auto text = [this](std::string_view characters, std::size_t capitalsFrom = noCapitals,
                       std::size_t capitalsTo = noCapitals) {
        if (utf8) {
            appendCp437AsUtf8WithCapitals(bytes, characters, capitalsFrom, capitalsTo);
        } else {
            bytes.append(characters);
        }
        nextColumn += static_cast<int>(characters.size());
    };
    if (structure.takes(piece)) {
        const std::vector<TextLine> lines = structure.add(piece, screenColumns);
        // A half-written line is ended first, so that structure starts on a line of its own; when
        // structure gives no lines yet, the open line stays open.
        if (!lines.empty() && nextColumn > 1) endLine();
        for (const TextLine& line : lines) {
            text(line.text);
            endLine();
        }
        out.write(bytes);
        bytes.clear();
        return;
    }
    if (hasText(piece.kind)) text(piece.text, piece.capitalsFrom, piece.capitalsTo);
    switch (piece.kind) {
    case PieceKind::column:
        // At column 31 a stop at 30 starts a new line and then writes 29 blanks.
        if (nextColumn > piece.column) endLine();
        if (nextColumn < piece.column) text(std::string(static_cast<std::size_t>(piece.column - nextColumn), ' '));
        break;
    case PieceKind::lineEnd:
    case PieceKind::condensedOffLine: endLine(); break;
    case PieceKind::pageBreak:
        // The form feed as it is, not as a glyph.
        bytes += '\x0C';
        endLine();
        break;
    default: break;
    }
    out.write(bytes);
    bytes.clear();
}
