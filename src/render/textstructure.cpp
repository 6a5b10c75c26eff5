/*
 * Sets the structured parts of a report, its tables, facts and chart drawings, as lines of code
 * page characters within a given width. Facts, section headings and drawings come back from
 * TextStructure::add at once. A table is gathered piece by piece instead, since its column widths
 * depend on every row, and its lines come out at tableEnd or from finish. Drawings are laid out in
 * whole cells, drawn into a grid and cut into strips where they are too wide. Wrapping runs
 * through wrappedLines, which also carries the names along, so each line knows which of its
 * columns belong to which person.
 */
#include "render/textstructure.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// The blanks between two columns of a table.
constexpr int columnGap = 2;

// The names of a run of characters, [begin, end) of the text they stand in,
// counted from the run's start and moved right by shift.
void addNamesWithin(const std::vector<LineName>& names, int begin, int end, int shift, std::vector<LineName>& to) {
    // A name that crosses the edge of the run is clipped, and the rest turns up in the next run:
    // columns 8 to 17 give {8, 4} in the run [0, 12) and {0, 6} in [12, 20), both with the same
    // RIN.
    for (const LineName& name : names) {
        const int from = std::max(begin, name.column);
        const int until = std::min(end, name.column + name.length);
        if (from < until) to.push_back({from - begin + shift, until - from, name.rin});
    }
}

// A character cell of a drawing: the text in it, or the line directions
// that meet in it.
struct DrawnCell {
    // 0 means no text here. Text wins over lines when the cell is shown, which lets a number stand
    // in a box's border.
    char text = 0;
    std::uint8_t lines = 0;
};
// One bit for each direction, so that strokes drawn separately add up in a cell by OR and their
// order doesn't matter.
constexpr std::uint8_t lineUp = 1;
constexpr std::uint8_t lineDown = 2;
constexpr std::uint8_t lineLeft = 4;
constexpr std::uint8_t lineRight = 8;

// The tests go from four directions down to one, since a crossing would also pass the tests for a
// corner. A lone stroke up or down is shown as a full vertical, and what is left over is
// horizontal, so the caller must not ask for a cell without lines.
char lineCharacter(std::uint8_t lines) {
    const bool up = (lines & lineUp) != 0;
    const bool down = (lines & lineDown) != 0;
    const bool left = (lines & lineLeft) != 0;
    const bool right = (lines & lineRight) != 0;
    if (up && down && left && right) return chartLine::verticalHorizontal;
    if (up && down && right) return chartLine::verticalRight;
    if (up && down && left) return chartLine::verticalLeft;
    if (down && left && right) return chartLine::downHorizontal;
    if (up && left && right) return chartLine::upHorizontal;
    if (down && right) return chartLine::downRight;
    if (down && left) return chartLine::downLeft;
    if (up && right) return chartLine::upRight;
    if (up && left) return chartLine::upLeft;
    if (up || down) return chartLine::vertical;
    return chartLine::horizontal;
}

// The drawing's cells, rows of columns, with the lines drawn between them.
class CellGrid {
public:
    CellGrid(int columns, int rows)
        : columns(columns), cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}
    // Nothing is checked here: column and row must lie within the grid. A column too far right
    // would land in the next row.
    DrawnCell& at(int column, int row) {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
    // The two ends get only the stroke that points inward, so lines that meet there form the right
    // corner or branch: a top border gives its left end lineRight, the left side adds lineDown,
    // and the cell shows as downRight. Equal ends draw nothing, which lets a join without a bend
    // call this all the same.
    void across(int row, int from, int to) {
        if (from == to) return;
        if (from > to) std::swap(from, to);
        at(from, row).lines |= lineRight;
        for (int column = from + 1; column < to; ++column) at(column, row).lines |= lineLeft | lineRight;
        at(to, row).lines |= lineLeft;
    }
    void down(int column, int from, int to) {
        if (from == to) return;
        if (from > to) std::swap(from, to);
        at(column, from).lines |= lineDown;
        for (int row = from + 1; row < to; ++row) at(column, row).lines |= lineUp | lineDown;
        at(column, to).lines |= lineUp;
    }
    char shown(int column, int row) {
        const DrawnCell& cell = at(column, row);
        if (cell.text != 0) return cell.text;
        return cell.lines == 0 ? ' ' : lineCharacter(cell.lines);
    }

private:
    int columns;
    std::vector<DrawnCell> cells;
};

// A box's text as it stands in the box: each line wrapped within the width.
struct BoxText {
    std::vector<std::string> lines;
    std::size_t nameLines = 0;  // the first lines, the name's
    int inner = 0;              // the widest line, or the number
};

// The first entry of box.lines is the name, and nameLines counts the lines it was wrapped into, so
// that only those become links later. The inner width also covers the number, which stands in the
// top border and must not run over the right corner.
BoxText boxText(const DrawnBox& box, int innerWidth) {
    BoxText text;
    for (std::size_t i = 0; i < box.lines.size(); ++i) {
        for (TextLine& line : wrappedLines(box.lines[i], {}, innerWidth)) {
            text.inner = std::max(text.inner, static_cast<int>(line.text.size()));
            text.lines.push_back(std::move(line.text));
        }
        if (i == 0) text.nameLines = text.lines.size();
    }
    // Reached only by a box without any lines, as wrappedLines gives at least one even for empty
    // text. With this and an inner width of at least 1, the smallest box is 3 by 3 cells.
    if (text.lines.empty()) text.lines.emplace_back();
    text.inner = std::max({text.inner, static_cast<int>(box.number.size()), 1});
    return text;
}

// The blank columns (ancestors) or rows (descendants) between generations:
// room for a line out of one box, its turn, and a line into the next.
constexpr int generationCells = 3;
constexpr int ancestorGenerationCells = 4;
// Between two boxes of one generation.
constexpr int ancestorBoxCells = 1;
constexpr int descendantBoxCells = 2;

}  // namespace

// Separators are put only between parts that are there: "Born", "1900", "Rome" give "Born 1900,
// Rome", without the date "Born Rome", and without label and date just "Rome".
std::string factText(std::string_view label, std::string_view date, std::string_view place) {
    std::string text(label);
    auto add = [&text](std::string_view part, std::string_view separator) {
        if (part.empty()) return;
        if (!text.empty()) text += separator;
        text += part;
    };
    add(date, " ");
    add(place, date.empty() ? " " : ", ");
    return text;
}

// Breaks the text at blanks, which are dropped at the break, and gives at least one line even for
// empty text. "John Smith" at width 6 starts looking at index 6, finds the blank at 4 and gives
// "John" and "Smith"; a name over all ten characters becomes {0, 4} on the first line and {0, 5}
// on the second. Index at + width is one past a full line, so a word that ends exactly at the
// width still fits.
std::vector<TextLine> wrappedLines(std::string_view text, const std::vector<LineName>& names, int width) {
    width = std::max(1, width);
    std::vector<TextLine> lines;
    const auto length = static_cast<int>(text.size());
    int at = 0;
    while (at < length || lines.empty()) {
        int end = length;
        int next = length;
        if (length - at > width) {
            // The last blank within reach, or the width itself in a word.
            int blank = at + width;
            while (blank > at && text[static_cast<std::size_t>(blank)] != ' ') --blank;
            end = blank;
            while (end > at && text[static_cast<std::size_t>(end - 1)] == ' ') --end;
            next = blank;
            // No usable blank was found, so the word is cut: "Smithson" at width 5 gives "Smith"
            // and "son". This also makes sure that next lies beyond at, without which the loop
            // would not end.
            if (end == at) {
                end = at + width;
                next = end;
            }
        }
        TextLine line;
        line.text = text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at));
        addNamesWithin(names, at, end, 0, line.names);
        lines.push_back(std::move(line));
        at = next;
        while (at < length && text[static_cast<std::size_t>(at)] == ' ') ++at;
    }
    return lines;
}

std::vector<TextLine> drawingLines(const ChartDrawing& chart, int width) {
    // Two border columns and one of text are the least a box can do with, and width - 2 below
    // relies on it.
    width = std::max(3, width);
    std::vector<TextLine> lines;
    if (!chart.title.empty()) lines = wrappedLines(chart.title, {}, width);
    if (chart.boxes.empty()) return lines;

    std::vector<BoxText> texts;
    texts.reserve(chart.boxes.size());
    for (const DrawnBox& box : chart.boxes) texts.push_back(boxText(box, width - 2));
    const bool ancestors = chart.direction != ChartDirection::descendants;
    const ChartLayout layout = layoutChart(
        chart,
        [&](const DrawnBox& box) {
            // The box's index is worked out from its address, so layoutChart must call this with
            // the elements of chart.boxes themselves, not with copies.
            const BoxText& text = texts[static_cast<std::size_t>(&box - chart.boxes.data())];
            return BoxSize{static_cast<double>(text.inner + 2), static_cast<double>(text.lines.size() + 2)};
        },
        ancestors ? ancestorGenerationCells : generationCells, ancestors ? ancestorBoxCells : descendantBoxCells);

    // The layout's places in whole cells: every start floored alike keeps
    // boxes that were apart apart.
    struct Placed {
        int x, y, width, height;
    };
    std::vector<Placed> placed;
    placed.reserve(chart.boxes.size());
    int columns = 0;
    int rows = 0;
    for (const BoxPlace& place : layout.places) {
        // Flooring keeps boxes apart because their widths are whole: if a + w <= b, then floor(a)
        // + w <= floor(b). Starts of 2.5 and 8.5 with a width of 5 become 2 and 8, still one blank
        // column apart.
        const Placed box{static_cast<int>(std::floor(place.x)), static_cast<int>(std::floor(place.y)),
                         static_cast<int>(place.width), static_cast<int>(place.height)};
        columns = std::max(columns, box.x + box.width);
        rows = std::max(rows, box.y + box.height);
        placed.push_back(box);
    }

    CellGrid grid(columns, rows);
    struct NameCells {
        int row, column, length;
        std::int32_t rin;
    };
    std::vector<NameCells> names;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& box = placed[i];
        // The last column and row inside the box, not the ones after it, as across and down draw
        // both their ends.
        const int right = box.x + box.width - 1;
        const int bottom = box.y + box.height - 1;
        grid.across(box.y, box.x, right);
        grid.across(bottom, box.x, right);
        grid.down(box.x, box.y, bottom);
        grid.down(right, box.y, bottom);
        // The chart's number of the person in the top line.
        const std::string& number = chart.boxes[i].number;
        for (std::size_t c = 0; c < number.size(); ++c) {
            grid.at(box.x + 1 + static_cast<int>(c), box.y).text = number[c];
        }
        const BoxText& text = texts[i];
        for (std::size_t l = 0; l < text.lines.size(); ++l) {
            const int row = box.y + 1 + static_cast<int>(l);
            const std::string& line = text.lines[l];
            for (std::size_t c = 0; c < line.size(); ++c) grid.at(box.x + 1 + static_cast<int>(c), row).text = line[c];
            // A name wrapped over several lines gets an entry for each of them, all with the same
            // RIN. A RIN of 0 stands for no link.
            if (l < text.nameLines && chart.boxes[i].rin != 0 && !line.empty()) {
                names.push_back({row, box.x + 1, static_cast<int>(line.size()), chart.boxes[i].rin});
            }
        }
    }
    // The joins between generations, each through the blank cells between
    // them: out of the nearer box's side (ancestors) or bottom, a turn in the
    // middle of the gap, into the farther box.
    for (const DrawnJoin& join : chart.joins) {
        if (join.from >= placed.size() || join.to >= placed.size()) continue;
        // Only joins from one generation to the next are drawn, with generations below 0 taken as
        // 0. The turn below is measured from the farther box and would not fit another distance.
        if (std::max(0, chart.boxes[join.to].generation) != std::max(0, chart.boxes[join.from].generation) + 1) {
            continue;
        }
        const Placed& near = placed[join.from];
        const Placed& far = placed[join.to];
        if (ancestors) {
            const int fromRow = near.y + (near.height - 1) / 2;
            const int toRow = far.y + (far.height - 1) / 2;
            // Measured from the farther box, so boxes of different widths that join into one
            // column of boxes turn in the same column. With a right edge at 9 and far.x at 14,
            // columns 10 to 13 are blank and the turn is at 12.
            const int turn = far.x - ancestorGenerationCells / 2;
            // The line starts on the border cell itself and adds lineRight to its up and down
            // strokes, which makes it a branch out of the side; the last call does the same with
            // lineLeft at the farther box. When both rows are equal, down draws nothing and the
            // two pieces form one straight line.
            grid.across(fromRow, near.x + near.width - 1, turn);
            grid.down(turn, fromRow, toRow);
            grid.across(toRow, turn, far.x);
        } else {
            const int fromColumn = near.x + (near.width - 1) / 2;
            const int toColumn = far.x + (far.width - 1) / 2;
            // The middle one of the three blank rows: with the nearer box's bottom at row 4 and
            // far.y at 8, the turn is at row 6.
            const int turn = far.y - (generationCells + 1) / 2;
            grid.down(fromColumn, near.y + near.height - 1, turn);
            grid.across(turn, fromColumn, toColumn);
            grid.down(toColumn, turn, far.y);
        }
    }

    // Where a strip may end: before a column that no box runs across.
    std::vector<int> crossing(static_cast<std::size_t>(columns) + 1, 0);
    for (const Placed& box : placed) {
        // First the changes, then by the running sum below the number of boxes that a cut before
        // each column would go through. A box at 2 with a width of 5 counts for columns 3 to 6;
        // cuts before 2 and before 7 leave it whole.
        ++crossing[static_cast<std::size_t>(box.x) + 1];
        --crossing[static_cast<std::size_t>(box.x + box.width)];
    }
    for (std::size_t c = 1; c < crossing.size(); ++c) crossing[c] += crossing[c - 1];
    std::vector<std::vector<const NameCells*>> namesByRow(static_cast<std::size_t>(rows));
    // The pointers stay good because names doesn't grow any more from here on.
    for (const NameCells& name : names) namesByRow[static_cast<std::size_t>(name.row)].push_back(&name);

    for (int start = 0; start < columns;) {
        int end = columns;
        // The cut moves left from the full width to the nearest column that splits no box: at
        // width 80, a box over columns 70 to 89 moves it to 70. If there is none after start, the
        // strip takes the full width and cuts through boxes, so that each strip still moves on.
        if (columns - start > width) {
            end = start + width;
            while (end > start && crossing[static_cast<std::size_t>(end)] > 0) --end;
            if (end == start) end = start + width;
        }
        if (start > 0) lines.emplace_back();
        std::vector<TextLine> strip;
        for (int row = 0; row < rows; ++row) {
            TextLine line;
            for (int column = start; column < end; ++column) line.text += grid.shown(column, row);
            // In a row of blanks nothing is found, npos + 1 wraps round to 0 and the whole text
            // goes. The search for blank rows below counts on such rows being empty.
            line.text.erase(line.text.find_last_not_of(' ') + 1);
            for (const NameCells* name : namesByRow[static_cast<std::size_t>(row)]) {
                addNamesWithin({{name->column, name->length, name->rin}}, start, end, 0, line.names);
            }
            // The names were gathered box by box, which need not be from left to right.
            std::sort(line.names.begin(), line.names.end(),
                      [](const LineName& a, const LineName& b) { return a.column < b.column; });
            strip.push_back(std::move(line));
        }
        // The strip's blank rows above and below its boxes left out.
        auto first = std::find_if(strip.begin(), strip.end(), [](const TextLine& l) { return !l.text.empty(); });
        auto last = std::find_if(strip.rbegin(), strip.rend(), [](const TextLine& l) { return !l.text.empty(); });
        if (first != strip.end()) {
            lines.insert(lines.end(), std::make_move_iterator(first), std::make_move_iterator(last.base()));
        }
        start = end;
    }
    return lines;
}

// Structural pieces are taken at any time, text and line ends only while a table is open. Page
// breaks and the switches of condensed print are refused even inside a table.
bool TextStructure::takes(const DocumentPiece& piece) const {
    switch (piece.kind) {
    case PieceKind::sectionStart:
    case PieceKind::sectionEnd:
    case PieceKind::tableStart:
    case PieceKind::tableColumn:
    case PieceKind::rowStart:
    case PieceKind::cell:
    case PieceKind::rowEnd:
    case PieceKind::tableEnd:
    case PieceKind::fact:
    case PieceKind::drawing: return true;
    case PieceKind::pageBreak:
    case PieceKind::condensedOn:
    case PieceKind::condensedOffLine: return false;
    default: return inTable;
    }
}

// Gives the last line of the last cell, making the cell and the line if they are missing, or null
// while the table has no row. The pointer holds only until the cell gets another line, so it has
// to be fetched again after that.
TextStructure::Paragraph* TextStructure::openParagraph() {
    if (table.rows.empty()) return nullptr;
    std::vector<Cell>& row = table.rows.back();
    if (row.empty()) row.emplace_back();
    Cell& cell = row.back();
    if (cell.empty()) cell.emplace_back();
    return &cell.back();
}

// Returns the lines that are ready now, which for most pieces of a table is none. Pieces of a
// table that come while none is open are passed over, and so is a section's heading inside one.
std::vector<TextLine> TextStructure::add(const DocumentPiece& piece, int width) {
    switch (piece.kind) {
    case PieceKind::sectionStart:
        if (inTable || piece.text.empty()) return {};
        return wrappedLines(piece.text, {}, width);
    case PieceKind::tableStart:
        if (inTable) return {};
        inTable = true;
        table = Table{};
        table.columns = std::max(0, piece.column);
        return {};
    case PieceKind::tableColumn:
        if (inTable) table.headings.emplace_back(piece.text);
        return {};
    case PieceKind::rowStart:
        if (inTable) table.rows.emplace_back();
        return {};
    case PieceKind::cell:
        if (inTable) {
            // A cell that comes before any rowStart opens the first row itself.
            if (table.rows.empty()) table.rows.emplace_back();
            table.rows.back().emplace_back();
        }
        return {};
    case PieceKind::tableEnd: return finish(width);
    case PieceKind::fact: {
        const std::string text = factText(piece.text, piece.date, piece.place);
        if (!inTable) return wrappedLines(text, {}, width);
        // A fact in a cell is a line of it of its own.
        Paragraph* paragraph = openParagraph();
        if (paragraph == nullptr) return {};
        if (!paragraph->text.empty()) {
            table.rows.back().back().emplace_back();
            paragraph = &table.rows.back().back().back();
        }
        paragraph->text = text;
        return {};
    }
    case PieceKind::drawing:
        if (piece.drawing == nullptr) return {};
        return drawingLines(*piece.drawing, width);
    case PieceKind::lineEnd:
        // A line end in a cell begins a new line of it.
        if (inTable && openParagraph() != nullptr) table.rows.back().back().emplace_back();
        return {};
    default: break;
    }
    if (inTable && hasText(piece.kind) && !piece.text.empty()) {
        Paragraph* paragraph = openParagraph();
        if (paragraph == nullptr) return {};
        // The name's column is the length of the text before it, so it must be noted before the
        // text is added: after "son of ", John is noted at column 7 with length 4.
        if (piece.kind == PieceKind::name) {
            paragraph->names.push_back(
                {static_cast<int>(paragraph->text.size()), static_cast<int>(piece.text.size()), piece.rin});
        }
        paragraph->text += piece.text;
    }
    return {};
}

// Gives the lines of a table still open and forgets it. Without an open table it gives nothing, so
// a second call does no harm.
std::vector<TextLine> TextStructure::finish(int width) {
    if (!inTable) return {};
    std::vector<TextLine> lines = tableLines(width);
    inTable = false;
    table = Table{};
    return lines;
}

std::vector<TextLine> TextStructure::tableLines(int width) const {
    // The count given at tableStart is only a minimum: more headings or a longer row widen the
    // table.
    std::size_t columns = std::max(static_cast<std::size_t>(table.columns), table.headings.size());
    for (const std::vector<Cell>& row : table.rows) columns = std::max(columns, row.size());
    if (columns == 0) return {};

    // Each column as wide as its widest line, as far as the width allows;
    // past it, the narrow columns keep theirs and the others share the rest.
    std::vector<int> natural(columns, 1);
    for (std::size_t c = 0; c < table.headings.size(); ++c) {
        natural[c] = std::max(natural[c], static_cast<int>(table.headings[c].size()));
    }
    for (const std::vector<Cell>& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            // A line end that closes a cell makes no blank line below it.
            std::size_t used = row[c].size();
            while (used > 1 && row[c][used - 1].text.empty()) --used;
            for (std::size_t p = 0; p < used; ++p) {
                const Paragraph& paragraph = row[c][p];
                natural[c] = std::max(natural[c], static_cast<int>(paragraph.text.size()));
            }
        }
    }
    // What is left for text after the gaps, but at least one character a column, even if the table
    // then runs past the width.
    const int room = std::max(static_cast<int>(columns), width - columnGap * static_cast<int>(columns - 1));
    std::vector<int> widths = natural;
    int total = 0;
    for (int w : natural) total += w;
    // With 25 characters of room and natural widths 4, 20 and 30, the first share is 8, so the 4
    // is kept. The other two share 21, which is 10 each; neither fits, so the passes end, and the
    // odd character goes to the first of them: 4, 11 and 10.
    if (total > room) {
        std::vector<bool> kept(columns, false);
        int left = room;
        std::size_t sharing = columns;
        // A column that needs less than its share leaves more for the others, and one of those may
        // then fit as well. So the passes go on until one keeps no further column.
        for (bool changed = true; changed;) {
            changed = false;
            const int share = left / static_cast<int>(sharing);
            for (std::size_t c = 0; c < columns; ++c) {
                if (kept[c] || natural[c] > share) continue;
                kept[c] = true;
                left -= natural[c];
                --sharing;
                changed = true;
            }
            if (sharing == 0) break;
        }
        int extra = sharing == 0 ? 0 : left % static_cast<int>(sharing);
        for (std::size_t c = 0; c < columns; ++c) {
            if (kept[c]) continue;
            widths[c] = std::max(1, left / static_cast<int>(sharing)) + (extra > 0 ? 1 : 0);
            if (extra > 0) --extra;
        }
    }
    std::vector<int> starts(columns, 0);
    // Columns count from 0 here: widths 4, 11 and 10 start at 0, 6 and 19.
    for (std::size_t c = 1; c < columns; ++c) starts[c] = starts[c - 1] + widths[c - 1] + columnGap;

    std::vector<TextLine> lines;
    // One row of the table: its cells' lines side by side.
    auto addRow = [&](const std::vector<std::vector<TextLine>>& cells) {
        std::size_t height = 0;
        for (const std::vector<TextLine>& cell : cells) height = std::max(height, cell.size());
        for (std::size_t l = 0; l < height; ++l) {
            TextLine line;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (l >= cells[c].size()) continue;
                const TextLine& part = cells[c][l];
                // Fills up to the column's start, across cells that have run out of lines too. It
                // can't cut anything off, as each part was wrapped to its column's width and the
                // next start lies a gap beyond that.
                line.text.resize(static_cast<std::size_t>(starts[c]), ' ');
                for (const LineName& name : part.names)
                    line.names.push_back({name.column + starts[c], name.length, name.rin});
                line.text += part.text;
            }
            line.text.erase(line.text.find_last_not_of(' ') + 1);
            lines.push_back(std::move(line));
        }
    };
    // Headings that are all empty give neither a heading row nor the rule under it.
    const bool headed =
        std::any_of(table.headings.begin(), table.headings.end(), [](const std::string& h) { return !h.empty(); });
    if (headed) {
        std::vector<std::vector<TextLine>> cells(columns);
        for (std::size_t c = 0; c < table.headings.size(); ++c)
            cells[c] = wrappedLines(table.headings[c], {}, widths[c]);
        addRow(cells);
        TextLine rule;
        for (std::size_t c = 0; c < columns; ++c) {
            rule.text.resize(static_cast<std::size_t>(starts[c]), ' ');
            rule.text.append(static_cast<std::size_t>(widths[c]), chartLine::horizontal);
        }
        lines.push_back(std::move(rule));
    }
    for (const std::vector<Cell>& row : table.rows) {
        std::vector<std::vector<TextLine>> cells(columns);
        for (std::size_t c = 0; c < row.size(); ++c) {
            // A line end that closes a cell makes no blank line below it.
            std::size_t used = row[c].size();
            while (used > 1 && row[c][used - 1].text.empty()) --used;
            for (std::size_t p = 0; p < used; ++p) {
                const Paragraph& paragraph = row[c][p];
                // Each line of a cell is wrapped on its own, so its line ends stay. An empty one
                // between two others comes back as one empty line and keeps its place.
                std::vector<TextLine> wrapped = wrappedLines(paragraph.text, paragraph.names, widths[c]);
                cells[c].insert(cells[c].end(), std::make_move_iterator(wrapped.begin()),
                                std::make_move_iterator(wrapped.end()));
            }
        }
        // A row whose cells never got a line has no height and leaves nothing in the output, not
        // even a blank line.
        addRow(cells);
    }
    return lines;
}
