#include "render/pdfreport.h"

#include "document/drawing.h"
#include "platform/codepage.h"
#include "render/pdf.h"
#include "render/printerlines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// --- The page ----------------------------------------------------------------

// A dot-matrix printer's grid: 6 lines an inch, 10 characters an inch in
// normal print and 135 condensed characters where 80 normal ones go. Half an
// inch at head and foot; at the sides at least a quarter inch, with the
// characters narrowed where 80 of them at 10 an inch would not fit (A4 is
// narrower than the printer's 8.5 inch paper).
constexpr double pointsPerInch = 72;
constexpr double lineHeight = pointsPerInch / 6;
constexpr double headMargin = pointsPerInch / 2;
constexpr double footMargin = pointsPerInch / 2;
constexpr double leastSideMargin = pointsPerInch / 4;
constexpr double tenAnInch = pointsPerInch / 10;
constexpr int perforationSkip = 4;  // the lines condensed print skips at a page's foot

struct PageGrid {
    double leftMargin = 0;
    double normalAdvance = 0;
    double condensedAdvance = 0;
    int lines = 0;  // lines a page holds without the skip over perforation
};

PageGrid gridFor(const PaperSize& paper) {
    PageGrid grid;
    grid.normalAdvance = std::min(tenAnInch, (paper.widthPoints - 2 * leastSideMargin) / printerNormalWidth);
    grid.condensedAdvance = grid.normalAdvance * printerNormalWidth / printerCondensedWidth;
    grid.leftMargin = (paper.widthPoints - grid.normalAdvance * printerNormalWidth) / 2;
    grid.lines = std::max(1, static_cast<int>((paper.heightPoints - headMargin - footMargin) / lineHeight));
    return grid;
}

// --- The structure's type ------------------------------------------------------

constexpr PdfFontSize headingSize{11, 11};
constexpr PdfFontSize bodySize{9, 9};  // a fact's and a table's text
constexpr PdfFontSize boxSize{8, 8};   // a chart's boxes, before any scaling to the page
constexpr double tableLine = 11;       // a table's lines of text, baseline to baseline
constexpr double boxLine = 10;
constexpr double cellPadding = 3;
constexpr double boxPadding = 3;
constexpr double ruleWidth = 0.5;
constexpr double generationGap = 24;
constexpr double boxGap = 8;
constexpr double factDateColumn = 96;    // points from the label's start, at least
constexpr double factPlaceColumn = 104;  // points from the date's start, at least
constexpr double gap = 8;                // between a fact's parts when one is wider than its column

std::string utf8Of(std::string_view cp437) { return cp437GlyphsAsUtf8(cp437); }

// Where a UTF-8 character after pos begins.
std::size_t nextCharacter(std::string_view text, std::size_t pos) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}

// A table kept whole until its end: its widths are those of its widest texts.
struct PendingTable {
    std::vector<std::string> headings;
    using Cell = std::vector<std::string>;  // its paragraphs, UTF-8
    std::vector<std::vector<Cell>> rows;
    bool inRow = false;
    bool inCell = false;
    bool paragraphEnded = false;  // the cell's next text starts a paragraph
};

}  // namespace

// The printer's head and paper as the printer's lines move them, text
// gathered into runs of one line and one print width, each drawn at once;
// and the blocks of a page's structure drawn from the line the head stands
// on, the head set after them.
class PdfReportRenderer::Pages final : public PrinterMoves {
public:
    Pages(PdfDocument* document, const PaperSize& paper, int& lineWidth)
        : document(document), grid(gridFor(paper)), lines(lineWidth, *this) {
        // The font's advance at one point, to size it to the grid's advances;
        // the height always that of 10 characters an inch, so that condensed
        // print is narrower and no shorter.
        double advanceOfOnePoint = pdfTextWidth(*document, PdfFace::monospace, {1, 1}, "M");
        if (advanceOfOnePoint <= 0) advanceOfOnePoint = 0.6;
        double height = tenAnInch / advanceOfOnePoint;
        normalFont = {grid.normalAdvance / advanceOfOnePoint, height};
        condensedFont = {grid.condensedAdvance / advanceOfOnePoint, height};
        PdfFontExtents extents = pdfFontExtents(*document, PdfFace::monospace, normalFont);
        // The baseline where a line of the font's height, centred in the line's 12 points, puts it.
        baselineOffset = (lineHeight - (extents.ascent + extents.descent)) / 2 + extents.ascent;
    }

    PdfDocument* document;

    void add(const DocumentPiece& piece);
    void end() {
        if (table) drawTable();
        lines.add(pieceOf(PieceKind::pageBreak));
        drawRun();
        if (pageHasText) nextPdfPage(*document);
    }

private:
    // --- The printer's moves ---
    void text(std::string_view characters) override { put(characters, noCapitals); }
    void capitals(std::string_view characters) override { put(characters, 0); }
    void put(std::string_view characters, std::size_t capitalsFrom) {
        if (run.empty()) {
            while (line >= linesOnPage()) feedPastPage();
            runLine = line;
            runColumn = column;
            runCondensed = condensed;
        }
        appendCp437AsUtf8WithCapitals(run, characters, capitalsFrom);
        column += static_cast<double>(characters.size()) * (condensed ? grid.condensedAdvance : grid.normalAdvance);
    }
    void lineEnd() override {
        drawRun();
        column = 0;
        ++line;
    }
    void condensedOn() override {
        drawRun();
        condensed = true;
        skipLines = std::min(perforationSkip, grid.lines - 1);
    }
    void condensedOffLine() override {
        drawRun();
        condensed = false;
        ++line;
    }
    // The page ejected; a page without text is left in the printer, so that
    // the page break at the end of a report makes no empty page.
    void pageBreak() override {
        drawRun();
        condensed = false;
        if (pageHasText) endPage();
        line = 1;
        column = 0;
    }

    int linesOnPage() const { return grid.lines - skipLines; }
    void endPage() {
        nextPdfPage(*document);
        pageHasText = false;
    }
    // A line past the page's last goes to the next page, as on the printer,
    // where the skip over perforation takes the paper past the page's foot.
    void feedPastPage() {
        if (pageHasText) endPage();
        line -= linesOnPage();
    }
    void drawRun() {
        if (run.empty()) return;
        drawPdfText(*document, PdfFace::monospace, runCondensed ? condensedFont : normalFont,
                    grid.leftMargin + runColumn, headMargin + runLine * lineHeight + baselineOffset, run);
        run.clear();
        pageHasText = true;
    }

    // --- The blocks of a page's structure ---
    double textWidth() const { return grid.normalAdvance * printerNormalWidth; }
    double pageTop() const { return headMargin; }
    double pageBottom() const { return headMargin + linesOnPage() * lineHeight; }
    // Where a block starts: the line after any text the head has put on its
    // own, on the next page when this one is full.
    double blockTop() {
        if (!lines.atLineStart()) lines.add(pieceOf(PieceKind::lineEnd));
        while (line >= linesOnPage()) feedPastPage();
        return headMargin + line * lineHeight;
    }
    double newPage() {
        if (pageHasText) endPage();
        line = 0;
        return pageTop();
    }
    // The head on the first line below the block.
    void blockEnds(double bottom) {
        line = static_cast<int>(std::ceil((bottom - headMargin) / lineHeight - 1e-6));
        pageHasText = true;
    }
    double baselineIn(double top, double step, PdfFace face, PdfFontSize size) {
        PdfFontExtents extents = pdfFontExtents(*document, face, size);
        return top + (step - (extents.ascent + extents.descent)) / 2 + extents.ascent;
    }
    double width(PdfFace face, PdfFontSize size, std::string_view text) {
        return pdfTextWidth(*document, face, size, text);
    }
    std::vector<std::string> wrapped(PdfFace face, PdfFontSize size, std::string_view text, double room);

    void sectionHeading(std::string_view heading);
    void fact(const DocumentPiece& piece);
    void tablePiece(const DocumentPiece& piece);
    using RowLines = std::vector<std::vector<std::string>>;  // a row's cells, each its lines
    std::vector<double> columnWidths(const PendingTable& kept, std::size_t columns);
    RowLines rowLines(const std::vector<PendingTable::Cell>& cells, const std::vector<double>& widths, PdfFace face);
    void drawTable();
    double drawRow(const std::vector<std::vector<std::string>>& cells, const std::vector<double>& widths, double top,
                   double height, PdfFace face);
    void drawing(const ChartDrawing& chart);

    PageGrid grid;
    PrinterLines lines;
    PdfFontSize normalFont;
    PdfFontSize condensedFont;
    double baselineOffset = 0;

    int line = 0;       // from the page's first, 0
    double column = 0;  // points from the left margin
    bool condensed = false;
    int skipLines = 0;
    bool pageHasText = false;

    std::string run;  // UTF-8
    int runLine = 0;
    double runColumn = 0;
    bool runCondensed = false;

    std::unique_ptr<PendingTable> table;
    int innerTables = 0;                        // tables inside the table, whose pieces are its cells' text
    std::vector<ChartDrawing> drawingsInTable;  // drawn after it
};

void PdfReportRenderer::Pages::add(const DocumentPiece& piece) {
    if (table) {
        tablePiece(piece);
        return;
    }
    switch (piece.kind) {
    case PieceKind::sectionStart: sectionHeading(piece.text); break;
    case PieceKind::tableStart:
        blockTop();
        table = std::make_unique<PendingTable>();
        break;
    case PieceKind::fact: fact(piece); break;
    case PieceKind::drawing:
        if (piece.drawing != nullptr) drawing(*piece.drawing);
        break;
    default: lines.add(piece); break;
    }
}

// The text broken into lines of at most room points, at blanks where it can
// be and inside a word wider than the room.
std::vector<std::string> PdfReportRenderer::Pages::wrapped(PdfFace face, PdfFontSize size, std::string_view text,
                                                           double room) {
    std::vector<std::string> result;
    std::string current;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        std::string tried = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (width(face, size, tried) <= room) {
            current = std::move(tried);
        } else {
            if (!current.empty()) result.push_back(std::exchange(current, {}));
            // The word alone, cut where it is wider than the room.
            while (!word.empty() && width(face, size, word) > room) {
                std::size_t cut = nextCharacter(word, 0);
                while (cut < word.size() && width(face, size, word.substr(0, nextCharacter(word, cut))) <= room) {
                    cut = nextCharacter(word, cut);
                }
                result.emplace_back(word.substr(0, cut));
                word.remove_prefix(cut);
            }
            current = std::string(word);
        }
        at = end + 1;
    }
    if (!current.empty() || result.empty()) result.push_back(current);
    return result;
}

// The heading on a line of its own, a blank line above it but at a page's
// top, and on the next page when no line of the section would follow it here.
void PdfReportRenderer::Pages::sectionHeading(std::string_view heading) {
    double top = blockTop();
    if (top > pageTop()) top += lineHeight;
    if (top + 2 * lineHeight > pageBottom()) top = newPage();
    drawPdfText(*document, PdfFace::sansBold, headingSize, grid.leftMargin,
                baselineIn(top, lineHeight, PdfFace::sansBold, headingSize), utf8Of(heading));
    blockEnds(top + lineHeight);
}

// The label in bold, the date and the place each in a column of its own, the
// place broken into lines where it is longer than the line.
void PdfReportRenderer::Pages::fact(const DocumentPiece& piece) {
    const std::string label = utf8Of(piece.text);
    const std::string date = utf8Of(piece.date);
    const std::string place = utf8Of(piece.place);
    const double left = grid.leftMargin;
    const double dateX = left + std::max(factDateColumn, width(PdfFace::sansBold, bodySize, label) + gap);
    const double placeX = dateX + std::max(factPlaceColumn, width(PdfFace::sans, bodySize, date) + gap);
    const std::vector<std::string> placeLines =
        wrapped(PdfFace::sans, bodySize, place, std::max(left + textWidth() - placeX, 4 * tenAnInch));
    double top = blockTop();
    const double height = static_cast<double>(placeLines.size()) * lineHeight;
    if (top + height > pageBottom() && top > pageTop()) top = newPage();
    const double baseline = baselineIn(top, lineHeight, PdfFace::sans, bodySize);
    drawPdfText(*document, PdfFace::sansBold, bodySize, left, baseline, label);
    drawPdfText(*document, PdfFace::sans, bodySize, dateX, baseline, date);
    for (std::size_t i = 0; i < placeLines.size(); ++i) {
        drawPdfText(*document, PdfFace::sans, bodySize, placeX, baseline + static_cast<double>(i) * lineHeight,
                    placeLines[i]);
    }
    blockEnds(top + height);
}

// A table's pieces kept: its headings, and each cell's texts, a line end or
// a fact starting a paragraph of the cell.
void PdfReportRenderer::Pages::tablePiece(const DocumentPiece& piece) {
    PendingTable& kept = *table;
    auto cellText = [&kept](std::string_view text) {
        if (!kept.inRow) {
            kept.rows.emplace_back();
            kept.inRow = true;
        }
        if (!kept.inCell) {
            kept.rows.back().emplace_back();
            kept.inCell = true;
            kept.paragraphEnded = true;
        }
        PendingTable::Cell& cell = kept.rows.back().back();
        if (kept.paragraphEnded || cell.empty()) {
            cell.emplace_back();
            kept.paragraphEnded = false;
        }
        cell.back() += text;
    };
    switch (piece.kind) {
    case PieceKind::tableStart: ++innerTables; break;
    case PieceKind::tableEnd:
        if (innerTables > 0) {
            --innerTables;
            break;
        }
        drawTable();
        break;
    case PieceKind::tableColumn:
        if (innerTables == 0) kept.headings.push_back(utf8Of(piece.text));
        break;
    case PieceKind::rowStart:
        if (innerTables > 0) break;
        kept.rows.emplace_back();
        kept.inRow = true;
        kept.inCell = false;
        break;
    case PieceKind::cell:
        if (innerTables > 0) break;
        if (!kept.inRow) {
            kept.rows.emplace_back();
            kept.inRow = true;
        }
        kept.rows.back().emplace_back();
        kept.inCell = true;
        kept.paragraphEnded = true;
        break;
    case PieceKind::rowEnd:
        if (innerTables > 0) break;
        kept.inRow = false;
        kept.inCell = false;
        break;
    case PieceKind::lineEnd:
    case PieceKind::condensedOffLine: kept.paragraphEnded = true; break;
    case PieceKind::sectionStart:
        kept.paragraphEnded = true;
        cellText(utf8Of(piece.text));
        kept.paragraphEnded = true;
        break;
    case PieceKind::fact: {
        std::string text = utf8Of(piece.text);
        for (std::string_view part : {piece.date, piece.place}) {
            if (part.empty()) continue;
            text += text.empty() ? "" : " ";
            text += utf8Of(part);
        }
        kept.paragraphEnded = true;
        cellText(text);
        kept.paragraphEnded = true;
        break;
    }
    case PieceKind::drawing:
        if (piece.drawing != nullptr) drawingsInTable.push_back(*piece.drawing);
        break;
    default:
        if (hasText(piece.kind)) {
            std::string text;
            appendCp437AsUtf8WithCapitals(text, piece.text, piece.capitalsFrom, piece.capitalsTo);
            cellText(text);
        }
        break;
    }
}

// A row's cells, each a column's width, their lines from top; returns the row's bottom.
double PdfReportRenderer::Pages::drawRow(const std::vector<std::vector<std::string>>& cells,
                                         const std::vector<double>& widths, double top, double height, PdfFace face) {
    double x = grid.leftMargin;
    const double baseline = baselineIn(top + cellPadding, tableLine, face, bodySize);
    for (std::size_t column = 0; column < widths.size(); ++column) {
        drawPdfRectangle(*document, x, top, widths[column], height, ruleWidth);
        if (column < cells.size()) {
            for (std::size_t i = 0; i < cells[column].size(); ++i) {
                drawPdfText(*document, face, bodySize, x + cellPadding, baseline + static_cast<double>(i) * tableLine,
                            cells[column][i]);
            }
        }
        x += widths[column];
    }
    pageHasText = true;
    return top + height;
}

// The columns as wide as their widest texts while the table fits the line,
// else the line shared out: a column narrower than its share keeps its
// width, the others share the rest alike.
std::vector<double> PdfReportRenderer::Pages::columnWidths(const PendingTable& kept, std::size_t columns) {
    std::vector<double> natural(columns, 2 * cellPadding + width(PdfFace::sans, bodySize, "MM"));
    for (std::size_t c = 0; c < kept.headings.size(); ++c) {
        natural[c] = std::max(natural[c], 2 * cellPadding + width(PdfFace::sansBold, bodySize, kept.headings[c]));
    }
    for (const auto& row : kept.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            for (const std::string& paragraph : row[c]) {
                natural[c] = std::max(natural[c], 2 * cellPadding + width(PdfFace::sans, bodySize, paragraph));
            }
        }
    }
    double total = 0;
    for (double w : natural) total += w;
    if (total <= textWidth()) return natural;
    std::vector<double> widths = natural;
    std::vector<bool> fixed(columns, false);
    double room = textWidth();
    std::size_t open = columns;
    for (bool changed = true; changed && open > 0;) {
        changed = false;
        const double share = room / static_cast<double>(open);
        for (std::size_t c = 0; c < columns; ++c) {
            if (!fixed[c] && natural[c] <= share) {
                fixed[c] = true;
                room -= natural[c];
                --open;
                changed = true;
            }
        }
    }
    for (std::size_t c = 0; c < columns; ++c) {
        if (!fixed[c]) widths[c] = room / static_cast<double>(open);
    }
    return widths;
}

// Each cell's paragraphs broken into the lines its column holds.
PdfReportRenderer::Pages::RowLines PdfReportRenderer::Pages::rowLines(const std::vector<PendingTable::Cell>& cells,
                                                                      const std::vector<double>& widths, PdfFace face) {
    RowLines row;
    for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
        std::vector<std::string> cellLines;
        for (const std::string& paragraph : cells[c]) {
            for (std::string& part : wrapped(face, bodySize, paragraph, widths[c] - 2 * cellPadding)) {
                cellLines.push_back(std::move(part));
            }
        }
        row.push_back(std::move(cellLines));
    }
    return row;
}

namespace {

std::size_t mostLines(const std::vector<std::vector<std::string>>& cells) {
    std::size_t most = 0;
    for (const auto& cell : cells) most = std::max(most, cell.size());
    return most;
}

double rowHeightOf(std::size_t lines) {
    return static_cast<double>(std::max<std::size_t>(1, lines)) * tableLine + 2 * cellPadding;
}

// The lines from first to last (past the end: to the end) of each cell.
std::vector<std::vector<std::string>> rowPart(const std::vector<std::vector<std::string>>& cells, std::size_t first,
                                              std::size_t last) {
    std::vector<std::vector<std::string>> part;
    for (const auto& cell : cells) {
        part.emplace_back(cell.begin() + static_cast<std::ptrdiff_t>(std::min(first, cell.size())),
                          cell.begin() + static_cast<std::ptrdiff_t>(std::min(last, cell.size())));
    }
    return part;
}

}  // namespace

// The heading row on every page the table reaches, and with the first row; a
// row that does not fit the page on the next, and one taller than a page in
// parts, as many of its lines on each page as it holds.
void PdfReportRenderer::Pages::drawTable() {
    std::unique_ptr<PendingTable> kept = std::move(table);
    std::size_t columns = kept->headings.size();
    for (const auto& row : kept->rows) columns = std::max(columns, row.size());
    if (columns > 0) {
        const std::vector<double> widths = columnWidths(*kept, columns);
        std::vector<PendingTable::Cell> headingCells;
        for (const std::string& heading : kept->headings) headingCells.push_back({heading});
        const RowLines headings = rowLines(headingCells, widths, PdfFace::sansBold);
        const bool hasHeadings = std::any_of(kept->headings.begin(), kept->headings.end(),
                                             [](const std::string& heading) { return !heading.empty(); });
        const double headingHeight = hasHeadings ? rowHeightOf(mostLines(headings)) : 0;
        const double fullPage = pageBottom() - pageTop() - headingHeight;
        double y = blockTop();
        auto onNewPage = [&] {
            y = newPage();
            if (hasHeadings) y = drawRow(headings, widths, y, headingHeight, PdfFace::sansBold);
        };
        const double firstHeight =
            kept->rows.empty() ? 0 : rowHeightOf(mostLines(rowLines(kept->rows[0], widths, PdfFace::sans)));
        if (y + headingHeight + std::min(firstHeight, fullPage) > pageBottom() && y > pageTop()) y = newPage();
        if (hasHeadings) y = drawRow(headings, widths, y, headingHeight, PdfFace::sansBold);
        for (const std::vector<PendingTable::Cell>& row : kept->rows) {
            const RowLines cells = rowLines(row, widths, PdfFace::sans);
            const std::size_t lines = mostLines(cells);
            if (y + rowHeightOf(lines) > pageBottom() && rowHeightOf(lines) <= fullPage) onNewPage();
            for (std::size_t from = 0;;) {
                auto room = static_cast<std::size_t>(
                    std::max(0.0, std::floor((pageBottom() - y - 2 * cellPadding) / tableLine + 1e-6)));
                // A page too short for a line holds one all the same.
                if (room == 0 && y <= pageTop() + headingHeight + 1e-6) room = 1;
                if (lines - from <= room || lines == 0) {
                    y = drawRow(rowPart(cells, from, lines), widths, y, rowHeightOf(lines - from), PdfFace::sans);
                    break;
                }
                if (room > 0) {
                    drawRow(rowPart(cells, from, from + room), widths, y, rowHeightOf(room), PdfFace::sans);
                    from += room;
                }
                onNewPage();
            }
        }
        blockEnds(y);
    }
    std::vector<ChartDrawing> after = std::exchange(drawingsInTable, {});
    for (const ChartDrawing& chart : after) drawing(chart);
}

// The chart's boxes where layoutChart places them, measured in the face they
// are set in, joined by straight lines, under its title. A chart too big for
// the rest of the page goes to the next when it is drawn larger there, and
// is drawn smaller to fit the page where it must: nothing is cut.
void PdfReportRenderer::Pages::drawing(const ChartDrawing& chart) {
    const PdfFontExtents extents = pdfFontExtents(*document, PdfFace::sans, boxSize);
    const double baselineOffset = (boxLine - (extents.ascent + extents.descent)) / 2 + extents.ascent;
    std::vector<std::vector<std::string>> texts;
    texts.reserve(chart.boxes.size());
    for (const DrawnBox& box : chart.boxes) {
        std::vector<std::string> boxLines;
        for (const std::string& text : box.lines) boxLines.push_back(utf8Of(text));
        texts.push_back(std::move(boxLines));
    }
    auto faceOf = [](std::size_t line) { return line == 0 ? PdfFace::sansBold : PdfFace::sans; };
    const ChartLayout layout = layoutChart(
        chart,
        [&](const DrawnBox& box) {
            double widest = 0;
            for (std::size_t i = 0; i < box.lines.size(); ++i) {
                widest = std::max(widest, width(faceOf(i), boxSize, utf8Of(box.lines[i])));
            }
            return BoxSize{widest + 2 * boxPadding,
                           static_cast<double>(std::max<std::size_t>(1, box.lines.size())) * boxLine + 2 * boxPadding};
        },
        generationGap, boxGap);

    const std::string title = utf8Of(chart.title);
    const double titleHeight = title.empty() ? 0 : 2 * lineHeight;
    auto scaleFor = [&](double top, double above) {
        double scale = 1;
        if (layout.width > 0) scale = std::min(scale, textWidth() / layout.width);
        if (layout.height > 0) scale = std::min(scale, (pageBottom() - top - above) / layout.height);
        return std::max(scale, 0.0);
    };
    double top = blockTop();
    double scale = scaleFor(top, titleHeight);
    if (top > pageTop() && scaleFor(pageTop(), titleHeight) > scale) {
        top = newPage();
        scale = scaleFor(top, titleHeight);
    }
    if (!title.empty()) {
        drawPdfText(*document, PdfFace::sansBold, headingSize, grid.leftMargin,
                    baselineIn(top, lineHeight, PdfFace::sansBold, headingSize), title);
        pageHasText = true;
        top += titleHeight;
        // A page too short for the title and the chart: the chart on the next.
        if (scale < 1 && scaleFor(pageTop(), 0) > 2 * scale) {
            top = newPage();
            scale = scaleFor(top, 0);
        }
    }
    const double left = grid.leftMargin + (textWidth() - layout.width * scale) / 2;
    auto placed = [&](const BoxPlace& place) {
        return BoxPlace{left + place.x * scale, top + place.y * scale, place.width * scale, place.height * scale};
    };
    const PdfFontSize scaledSize{boxSize.width * scale, boxSize.height * scale};
    for (std::size_t b = 0; b < layout.places.size() && b < texts.size(); ++b) {
        const BoxPlace box = placed(layout.places[b]);
        drawPdfRectangle(*document, box.x, box.y, box.width, box.height, ruleWidth);
        for (std::size_t i = 0; i < texts[b].size(); ++i) {
            drawPdfText(*document, faceOf(i), scaledSize, box.x + boxPadding * scale,
                        box.y + (boxPadding + static_cast<double>(i) * boxLine + baselineOffset) * scale, texts[b][i]);
        }
    }
    for (const DrawnJoin& join : chart.joins) {
        if (join.from >= layout.places.size() || join.to >= layout.places.size()) continue;
        const BoxPlace from = placed(layout.places[join.from]);
        const BoxPlace to = placed(layout.places[join.to]);
        // From the edge of one box that faces the other to the other's.
        if (to.x >= from.x + from.width) {
            drawPdfLine(*document, from.x + from.width, from.y + from.height / 2, to.x, to.y + to.height / 2,
                        ruleWidth);
        } else if (to.x + to.width <= from.x) {
            drawPdfLine(*document, from.x, from.y + from.height / 2, to.x + to.width, to.y + to.height / 2, ruleWidth);
        } else if (to.y >= from.y + from.height) {
            drawPdfLine(*document, from.x + from.width / 2, from.y + from.height, to.x + to.width / 2, to.y, ruleWidth);
        } else {
            drawPdfLine(*document, from.x + from.width / 2, from.y, to.x + to.width / 2, to.y + to.height, ruleWidth);
        }
    }
    blockEnds(top + layout.height * scale);
}

PdfReportRenderer::PdfReportRenderer(int& lineWidth, ByteDestination& out)
    : PdfReportRenderer(lineWidth, out, localePaperSize(), worksheetPdfTitle) {}

PdfReportRenderer::PdfReportRenderer(int& lineWidth, ByteDestination& out, const PaperSize& paper,
                                     std::string_view title) {
    // While the PDF is being discarded its bytes go nowhere.
    PdfStart start =
        startPdf(paper, title, [this, &out](std::string_view bytes) { return !discarding && out.write(bytes); });
    notStarted = start.failure;
    noPdf = start.notInThisBuild;
    if (start.document != nullptr) pages = std::make_unique<Pages>(start.document, paper, lineWidth);
}

PdfReportRenderer::~PdfReportRenderer() {
    if (!pages) return;
    discarding = true;
    PdfDocument* document = pages->document;
    pages.reset();
    try {
        finishPdf(document);
    } catch (...) {
        // Already on the way out with a failure.
    }
}

void PdfReportRenderer::add(const DocumentPiece& piece) {
    if (pages) pages->add(piece);
}

std::string PdfReportRenderer::finish() {
    if (!pages) return notStarted;
    pages->end();
    PdfDocument* document = pages->document;
    std::string failure = finishPdf(document);
    pages.reset();
    return failure;
}
