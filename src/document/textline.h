// The lines of a text page: how wide a line is, where a column stop lands on
// a line, and the writer of one line's pieces that keeps them to the width,
// cutting them or wrapping them onto the next lines.
#pragma once

#include "document/document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A line of the text formats in normal print: the screen's 80 columns, the
// printer's normal line and the PDF's.
constexpr int textPageWidth = 80;

// The column that a column stop reaches on a line of the given width: a
// column past the line's end stands that far into the next.
int padTargetColumn(int column, int lineWidth);

// What a line does with a text that would pass its width.
enum class LineFit : std::uint8_t {
    // The text is cut at the width, and the pieces after it are left out
    // until the line ends.
    cut,
    // The text goes on on the next line, broken after a blank (which is left
    // out) or a hyphen; a word longer than a line is cut where the line ends.
    // A name that does not fit on the rest of a line starts the next one,
    // and one longer than a line is cut.
    wrap,
};

// Pieces written to one line of a report at most the width long, then ended:
//     LineWriter(report, LineFit::cut).value("  ").name(name, rin).end();
// A piece with no text is left out, but a name: a name of no one is
// written while the line has room, its RIN saying whose place it is.
class LineWriter {
public:
    LineWriter(DocumentSink& report, LineFit fit, int width = textPageWidth)
        : report(report), fit(fit), lineWidth(static_cast<std::size_t>(std::max(1, width))) {}

    LineWriter& title(std::string_view text) { return put(PieceKind::title, text, 0); }
    LineWriter& heading(std::string_view text) { return put(PieceKind::heading, text, 0); }
    LineWriter& label(std::string_view text) { return put(PieceKind::label, text, 0); }
    LineWriter& value(std::string_view text) { return put(PieceKind::value, text, 0); }
    // keptWith: the columns of what follows the name up to its first break
    // (the "'s " of a possessive), which a wrapped line keeps with the name.
    LineWriter& name(std::string_view text, std::int32_t rin, std::size_t keptWith = 0) {
        return name(ShownName{std::string(text)}, rin, keptWith);
    }
    // A name with its surname in capitals (DocumentPiece::capitalsFrom).
    LineWriter& name(const ShownName& name, std::int32_t rin, std::size_t keptWith = 0);
    // Blanks up to the column (counted from 0), or one blank where the line
    // has reached it already.
    LineWriter& padTo(std::size_t column);
    // The columns left on the line.
    int left() const { return static_cast<int>(room()); }
    // Ends the line; the next begins at column 1.
    void end();

private:
    LineWriter& put(PieceKind kind, std::string_view text, std::int32_t rin, std::size_t capitalsFrom = noCapitals,
                    std::size_t capitalsTo = noCapitals);
    void wrapText(PieceKind kind, std::string_view text);
    void breakLine();
    std::size_t room() const { return used < lineWidth ? lineWidth - used : 0; }

    DocumentSink& report;
    LineFit fit;
    std::size_t lineWidth;
    std::size_t used = 0;
};
