// The structure of a document (document/document.h) as lines of text at a
// width, for the text formats: a section's heading, a table as aligned
// columns whose cells wrap within them, a fact, a drawing as boxes of the
// code page's line characters. Nothing is ever cut: what does not fit wraps.
#pragma once

#include "document/document.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where a name stands on a line: its first column (0 the line's first) and
// length, and whose it is.
struct LineName {
    int column = 0;
    int length = 0;
    std::int32_t rin = 0;
    bool operator==(const LineName&) const = default;
};

// A line of code page 437 text, no longer than the width it was made at
// (but where one column of a table is wider than the width), and the names
// on it in their order.
struct TextLine {
    std::string text;
    std::vector<LineName> names;
};

// "Birth 12 Mar 1821, Bremen": the label, the date and the place, what
// there is of them.
std::string factText(std::string_view label, std::string_view date, std::string_view place);

// The text broken into lines of at most width characters, at blanks where
// it can be and within a word where a word is longer; the names on it go
// with their characters.
std::vector<TextLine> wrappedLines(std::string_view text, const std::vector<LineName>& names, int width);

// The drawing as boxes and lines in character cells, placed by layoutChart
// (document/drawing.h), its title above it. A drawing wider than the width
// is shown in strips of the width, one below the other, each cut between
// boxes where it can be; a box line longer than the width wraps within its
// box. Each box's first line is its name, a name on the lines when the box
// has a RIN.
std::vector<TextLine> drawingLines(const ChartDrawing& chart, int width);

// The structural pieces of a document as they come, turned into lines: a
// section's heading, a fact and a drawing at once, a table at its end,
// which it is kept until to measure it.
class TextStructure {
public:
    // Whether the piece is the structure's: a section's, a table's, a fact
    // or a drawing, or, while a table is open, any but a page break and the
    // printer's switches, which take effect where they come.
    bool takes(const DocumentPiece& piece) const;
    // The lines the piece completes, at the width.
    std::vector<TextLine> add(const DocumentPiece& piece, int width);
    // The lines of a table left open, at the width; none when none is.
    std::vector<TextLine> finish(int width);

private:
    struct Paragraph {
        std::string text;
        std::vector<LineName> names;
    };
    using Cell = std::vector<Paragraph>;
    struct Table {
        int columns = 0;
        std::vector<std::string> headings;
        std::vector<std::vector<Cell>> rows;
    };

    Paragraph* openParagraph();
    std::vector<TextLine> tableLines(int width) const;

    bool inTable = false;
    Table table;
};
