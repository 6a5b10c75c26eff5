/*
 * Writes pieces to a report while counting in used the columns the open line has taken. Each piece
 * goes through put, which cuts it to the columns left or, in a wrapping line, passes any text but
 * a name to wrapText. The count returns to 0 in breakLine alone, together with the report's own
 * line end.
 */
#include "document/textline.h"

#include <string>

int padTargetColumn(int column, int lineWidth) {
    // Columns count from 1, so the remainder is taken from 0: on a line of 80, column 81 gives 80
    // % 80 = 0 and lands on 1. C++ keeps the sign of the dividend, so column 0 gives -1, raised to
    // 79, and lands on 80.
    int offset = (column - 1) % lineWidth;
    if (offset < 0) offset += lineWidth;
    return offset + 1;
}

LineWriter& LineWriter::name(const ShownName& name, std::int32_t rin, std::size_t keptWith) {
    // With used at 0 a break would gain nothing and leave an empty line, so an overlong name stays
    // here for put to cut.
    if (fit == LineFit::wrap && used > 0 && used + name.text.size() + keptWith > lineWidth) breakLine();
    return put(PieceKind::name, name.text, rin, name.capitalsFrom, name.capitalsTo);
}

LineWriter& LineWriter::padTo(std::size_t column) { return value(std::string(used < column ? column - used : 1, ' ')); }

LineWriter& LineWriter::put(PieceKind kind, std::string_view text, std::int32_t rin, std::size_t capitalsFrom,
                            std::size_t capitalsTo) {
    if (kind != PieceKind::name) {
        if (text.empty()) return *this;
        if (fit == LineFit::wrap) {
            wrapText(kind, text);
            return *this;
        }
    }
    const std::size_t left = room();
    if (left == 0 && fit == LineFit::cut) return *this;  // the line is full
    text = text.substr(0, left);
    // A name cut keeps its capitals as far as they go.
    DocumentPiece piece = pieceOf(kind, text, rin);
    piece.capitalsFrom = capitalsFrom;
    piece.capitalsTo = capitalsTo;
    report.add(piece);
    used += text.size();
    return *this;
}

void LineWriter::wrapText(PieceKind kind, std::string_view text) {
    while (used + text.size() > lineWidth) {
        if (room() == 0) {
            breakLine();
            continue;
        }
        // The search ends at the last column left, so the head with its blank or hyphen always
        // fits.
        std::size_t split = text.find_last_of(" -", room() - 1);
        if (split == std::string_view::npos) {
            // No break within the room: the line ends before the text, or
            // the text is cut where it has no break in a whole line.
            if (used > 0) {
                breakLine();
                continue;
            }
            split = room() - 1;
        }
        const std::string_view head = text.substr(0, split + 1);
        report.add(pieceOf(kind, head.back() == ' ' ? head.substr(0, head.size() - 1) : head));
        breakLine();
        text.remove_prefix(split + 1);
    }
    if (text.empty()) return;
    report.add(pieceOf(kind, text));
    used += text.size();
}

void LineWriter::breakLine() {
    report.lineEnd();
    used = 0;
}

void LineWriter::end() { breakLine(); }
