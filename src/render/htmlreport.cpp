/*
 * Turns report pieces into HTML appended to a string the caller owns. Text outside table cells
 * gathers in line through lineHtml and reaches page at the line's end, when its class is known;
 * structure and the text of an open cell go to page directly. Structure outside a table first ends
 * the waiting line and its block. The last block stays open until finish is called, so that call
 * must follow the last piece. A drawing is laid out first and then written whole as SVG.
 */
#include "render/htmlreport.h"

#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// A drawn chart's measures in the picture's pixels: its text monospaced, so
// that a box's width follows from its longest line.
constexpr double drawnFontSize = 12;
// At 12 pixels this is 7.2 a character, an assumed width: the font the browser picks is not
// measured.
constexpr double drawnCharacterWidth = 0.6 * drawnFontSize;
constexpr double drawnLineHeight = 16;
constexpr double drawnBoxPadding = 6;
constexpr double drawnGenerationGap = 28;
constexpr double drawnBoxGap = 8;
// Round the picture, so that the lines at its edges are whole.
constexpr double drawnMargin = 1;

// A measure as SVG has it: to a tenth, with no ".0".
std::string svgNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string number(text);
    // 43.2 stays "43.2" and 28 comes out as "28"; -0.04 prints as "-0.0", is cut to "-0" and ends
    // as "0".
    if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0) number.resize(number.size() - 2);
    if (number == "-0") number = "0";
    return number;
}

// A box's first line, its number before the name.
std::string firstLine(const DrawnBox& box) {
    // drawChart writes this same text, number, blank and name, as the box's first line; change
    // both together or the width no longer fits.
    std::string lineText = box.number.empty() ? std::string() : box.number + " ";
    if (!box.lines.empty()) lineText += box.lines.front();
    return lineText;
}

// layoutChart calls this for the size of a box. A byte of the code page is one glyph, so lengths
// in bytes count characters: two lines, the longer of 10, give 10 * 7.2 + 12 = 84 wide and 2 * 16
// + 6 = 38 high. A box with no lines is sized as if it had one, which leaves room for its number.
BoxSize drawnBoxSize(const DrawnBox& box) {
    std::size_t longest = firstLine(box).size();
    for (std::size_t i = 1; i < box.lines.size(); ++i) longest = std::max(longest, box.lines[i].size());
    const std::size_t lines = std::max<std::size_t>(box.lines.size(), 1);
    return {static_cast<double>(longest) * drawnCharacterWidth + 2 * drawnBoxPadding,
            static_cast<double>(lines) * drawnLineHeight + drawnBoxPadding};
}

// The path of a join: out of the nearer box's side that faces the farther
// one, across half the gap, along, and into the farther box.
std::string joinPath(const BoxPlace& from, const BoxPlace& to, ChartDirection direction) {
    // Charts other than descendants grow from left to right, so the join leaves at the right side.
    // From a box at 0,0 of 84 by 38 to one at 112,50 that is 22 high, the path is "M84 19 H98 V61
    // H112".
    if (direction != ChartDirection::descendants) {
        const double x1 = from.x + from.width;
        const double y1 = from.y + from.height / 2;
        const double x2 = to.x;
        const double y2 = to.y + to.height / 2;
        const double middle = (x1 + x2) / 2;
        return "M" + svgNumber(x1) + " " + svgNumber(y1) + " H" + svgNumber(middle) + " V" + svgNumber(y2) + " H" +
               svgNumber(x2);
    }
    const double x1 = from.x + from.width / 2;
    const double y1 = from.y + from.height;
    const double x2 = to.x + to.width / 2;
    const double y2 = to.y;
    const double middle = (y1 + y2) / 2;
    return "M" + svgNumber(x1) + " " + svgNumber(y1) + " V" + svgNumber(middle) + " H" + svgNumber(x2) + " V" +
           svgNumber(y2);
}

// The tags of a worksheet's lines, made once: every line is made of them.
HtmlFragment spanOf(const char* spanClass) {
    // The fragment's constructor runs the callback before it returns and keeps just the markup, so
    // the class name need not outlive this call.
    return HtmlFragment([spanClass](HtmlWriter& html) { html.open("span", {{"class", spanClass}}); });
}

struct LineTags {
    HtmlFragment title = spanOf("title");
    HtmlFragment heading = spanOf("heading");
    HtmlFragment label = spanOf("label");
    HtmlFragment name = spanOf("name");
    HtmlFragment pad = spanOf("pad");
    HtmlFragment spanEnd{[](HtmlWriter& html) { html.close("span"); }};
    HtmlFragment lineEnd{[](HtmlWriter& html) { html.close("div").lineEnd(); }};
};

// Made at the first call and constant from then on, so all renderers share one set.
const LineTags& lineTags() {
    static const LineTags tags;
    return tags;
}

const HtmlFragment& lineStart(const char* lineClass) {
    static const std::array<std::pair<std::string_view, HtmlFragment>, 4> starts = [] {
        const auto of = [](const char* name) {
            return std::pair<std::string_view, HtmlFragment>(name, HtmlFragment([name](HtmlWriter& html) {
                                                                 html.open("div", {{"class", name}});
                                                             }));
        };
        return std::array<std::pair<std::string_view, HtmlFragment>, 4>{of("line"), of("line title"),
                                                                        of("line heading"), of("line notes")};
    }();
    // The names are compared by their characters, not by address. A class missing from the table
    // falls back to the plain "line", so a new line class in add needs an entry here too.
    for (const auto& [name, fragment] : starts) {
        if (name == lineClass) return fragment;
    }
    return starts[0].second;
}

}  // namespace

// The target is kept by reference and must outlive the renderer. The link function must hold a
// callable, since it is called for each shown name with a record number other than zero.
HtmlReportRenderer::HtmlReportRenderer(HtmlLayout htmlLayout, HtmlLinkOf links, std::string& target)
    : layout(htmlLayout), linkOf(std::move(links)), page(target) {}

void HtmlReportRenderer::openBlock() {
    // endLine asks for a block at every line; the first line after a finish opens one, the others
    // return here.
    if (blockOpen) return;
    // A line end straight after <pre> is not part of it: the first line may be blank.
    if (layout == HtmlLayout::chart) {
        page.open("pre", {{"class", "chart"}}).lineEnd();
    } else {
        page.open("div", {{"class", "sheet"}}).lineEnd();
    }
    blockOpen = true;
}

void HtmlReportRenderer::endLine() {
    openBlock();
    // The line's pieces went through the writer as they came.
    std::string& out = page.target();
    if (layout == HtmlLayout::chart) {
        out += line;
        page.lineEnd();
    } else {
        page.fragment(lineStart(lineClass));
        // The line was escaped on its way through lineHtml, so it is appended raw; escaping it
        // again would show the character references as text.
        out += line;
        page.fragment(lineTags().lineEnd);
    }
    line.clear();
    // The class belongs to one line, so the next starts plain again, back at column 1.
    lineClass = plainLine;
    nextColumn = 1;
}

void HtmlReportRenderer::pad(int blanks) {
    // A column stop that is already reached asks for no blanks and leaves no empty span.
    if (blanks <= 0) return;
    nextColumn += blanks;
    if (layout == HtmlLayout::chart) {
        line.append(static_cast<std::size_t>(blanks), ' ');
        return;
    }
    // Between two texts one blank stays where a narrow screen drops the rest;
    // the rest are no-break spaces, which hold their width as blanks do and
    // make no span that reads as empty.
    const bool between = !line.empty();
    // Five blanks after a text become one ordinary blank and a span of four no-break spaces; at
    // the start of a line all five go into the span.
    if (between) lineHtml.text(" ");
    if (between && blanks == 1) return;
    lineHtml.fragment(lineTags().pad);
    static const std::string noBreakSpaces = [] {
        std::string spaces;
        for (int i = 0; i < 80; ++i) spaces += "\u00A0";
        return spaces;
    }();
    // A no-break space is two bytes in UTF-8, so the cuts below are counted in whole characters.
    // Wider gaps take several rounds: 200 spaces go out as 80, 80 and 40.
    constexpr std::size_t spaceBytes = sizeof "\u00A0" - 1;
    for (std::size_t left = static_cast<std::size_t>(blanks - (between ? 1 : 0)); left > 0;) {
        const std::size_t now = std::min(left, noBreakSpaces.size() / spaceBytes);
        lineHtml.text(std::string_view(noBreakSpaces).substr(0, now * spaceBytes));
        left -= now;
    }
    lineHtml.fragment(lineTags().spanEnd);
}

void HtmlReportRenderer::writeName(HtmlWriter& html, const DocumentPiece& piece) {
    // Record number 0 means no lookup. Without an address the name becomes a span instead of a
    // link. The column is left to the caller, because a name in a table cell does not count
    // towards one.
    const std::string address = piece.rin != 0 ? linkOf(piece.rin) : std::string();
    if (address.empty()) {
        html.fragment(lineTags().name)
            .cp437(piece.text, piece.capitalsFrom, piece.capitalsTo)
            .fragment(lineTags().spanEnd);
    } else {
        html.open("a", {{"href", address}}).cp437(piece.text, piece.capitalsFrom, piece.capitalsTo).close("a");
    }
}

void HtmlReportRenderer::add(const DocumentPiece& piece) {
    // This rests on the order of the enumeration: kinds from sectionStart on are structure. A new
    // kind must be placed on the right side of it.
    if (piece.kind >= PieceKind::sectionStart) {
        structure(piece);
        return;
    }
    // Cells have no columns or line classes, so nextColumn and lineClass stay untouched here, and
    // a line end becomes a <br> instead of ending a worksheet line.
    if (cellOpen) {
        // A cell's text goes into the cell as it comes.
        switch (piece.kind) {
        case PieceKind::label: page.open("span", {{"class", "label"}}).cp437(piece.text).close("span"); break;
        case PieceKind::name:
            if (!piece.text.empty()) writeName(page, piece);
            break;
        case PieceKind::lineEnd: page.open("br"); break;
        default:
            if (hasText(piece.kind)) page.cp437(piece.text);
            break;
        }
        return;
    }
    const auto text = [this, &piece] {
        lineHtml.cp437(piece.text);
        // Counted in characters of the code page, not in markup: an & adds five characters to the
        // line but moves the column by one.
        nextColumn += static_cast<int>(piece.text.size());
    };
    const auto inSpan = [this, &text](const HtmlFragment& start) {
        lineHtml.fragment(start);
        text();
        lineHtml.fragment(lineTags().spanEnd);
    };
    switch (piece.kind) {
    case PieceKind::title:
        // A title takes the line's class whatever came before it, while a heading or a notes line
        // takes it only from a plain line.
        lineClass = "line title";
        inSpan(lineTags().title);
        break;
    case PieceKind::heading:
        // This compares addresses, which works because a plain line's class is set from plainLine
        // and nowhere from another literal.
        if (lineClass == plainLine) lineClass = "line heading";
        inSpan(lineTags().heading);
        break;
    case PieceKind::label: inSpan(lineTags().label); break;
    case PieceKind::value: text(); break;
    case PieceKind::notesLine:
        if (lineClass == plainLine) lineClass = "line notes";
        text();
        break;
    case PieceKind::name:
        // A name with no text (no one, a record shown by its links alone) is
        // no element: an empty link leads nowhere one can see.
        if (piece.text.empty()) break;
        writeName(lineHtml, piece);
        nextColumn += static_cast<int>(piece.text.size());
        break;
    case PieceKind::column:
        // A stop already passed goes to the next line; endLine sets the column back to 1, so the
        // blanks must be worked out after it.
        if (nextColumn > piece.column) endLine();
        pad(piece.column - nextColumn);
        break;
    case PieceKind::lineEnd:
    case PieceKind::condensedOffLine: endLine(); break;
    case PieceKind::pageBreak:
        if (!line.empty()) endLine();
        // The next line opens a new block. A second break straight after writes nothing, since no
        // block is open.
        finish();
        break;
    default: break;  // condensed print: the page has no such thing
    }
}

void HtmlReportRenderer::closeCell() {
    // A cell has no end piece of its own: the next cell, row start, row end or table end closes
    // it, and a call with none open does nothing.
    if (!cellOpen) return;
    page.close("td");
    cellOpen = false;
}

void HtmlReportRenderer::structure(const DocumentPiece& piece) {
    // The lines before a piece of structure end where it begins.
    if (!inTable) finish();
    switch (piece.kind) {
    case PieceKind::sectionStart:
        page.open("section").lineEnd();
        page.open("h2").cp437(piece.text).close("h2").lineEnd();
        break;
    case PieceKind::sectionEnd: page.close("section").lineEnd(); break;
    case PieceKind::tableStart:
        // Set after the finish above, so lines waiting before the table are written ahead of it.
        // The heading row opens at once and takes column headings until the first row starts.
        inTable = true;
        tableHead = true;
        page.open("table").lineEnd().open("thead").open("tr");
        break;
    case PieceKind::tableColumn:
        if (tableHead) page.open("th", {{"scope", "col"}}).cp437(piece.text).close("th");
        break;
    case PieceKind::rowStart:
        closeCell();
        // The first row ends the headings and opens the body; later rows find tableHead false and
        // just open themselves.
        if (tableHead) {
            page.close("tr").close("thead").lineEnd().open("tbody").lineEnd();
            tableHead = false;
        }
        page.open("tr");
        break;
    case PieceKind::cell:
        closeCell();
        page.open("td");
        cellOpen = true;
        break;
    case PieceKind::rowEnd:
        closeCell();
        page.close("tr").lineEnd();
        break;
    case PieceKind::tableEnd:
        closeCell();
        // A table without rows never opened a body, so its heading is closed instead.
        if (tableHead) {
            page.close("tr").close("thead").lineEnd();
        } else {
            page.close("tbody").lineEnd();
        }
        page.close("table").lineEnd();
        inTable = false;
        tableHead = false;
        break;
    case PieceKind::fact:
        // Inside a cell the fact needs no paragraph, as the cell already holds it. An empty date
        // or place leaves out its span and the blank before it.
        if (!cellOpen) page.open("p", {{"class", "fact"}});
        page.open("span", {{"class", "label"}}).cp437(piece.text).close("span");
        if (!piece.date.empty()) page.text(" ").open("span", {{"class", "date"}}).cp437(piece.date).close("span");
        if (!piece.place.empty()) page.text(" ").open("span", {{"class", "place"}}).cp437(piece.place).close("span");
        if (!cellOpen) page.close("p").lineEnd();
        break;
    case PieceKind::drawing:
        if (piece.drawing != nullptr) drawChart(*piece.drawing);
        break;
    default: break;
    }
}

void HtmlReportRenderer::drawChart(const ChartDrawing& chart) {
    // Places are matched to boxes by index, here and in the joins.
    const ChartLayout placed = layoutChart(chart, drawnBoxSize, drawnGenerationGap, drawnBoxGap);
    // Shifts positions by the margin; widths and heights go through svgNumber alone.
    const auto at = [](double value) { return svgNumber(value + drawnMargin); };
    // The picture's size in whole pixels, as HTML has a width and a height.
    const std::string width = svgNumber(std::ceil(placed.width + 2 * drawnMargin));
    const std::string height = svgNumber(std::ceil(placed.height + 2 * drawnMargin));
    const std::string title = cp437GlyphsAsUtf8(chart.title);
    page.open("figure", {{"class", "drawing"}}).lineEnd();
    if (!title.empty()) page.element("figcaption", title).lineEnd();
    page.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                      {"width", width},
                      {"height", height},
                      {"viewBox", "0 0 " + width + " " + height},
                      {"style", "font: " + svgNumber(drawnFontSize) + "px monospace"}})
        .lineEnd();
    // SVG paints in document order, so the joins come first and the filled boxes lie over them.
    for (const DrawnJoin& join : chart.joins) {
        // A join to a box that has no place is left out.
        if (join.from >= placed.places.size() || join.to >= placed.places.size()) continue;
        // Copies, because the margin is added to them: changing the places themselves would shift
        // a box again for each of its joins.
        BoxPlace from = placed.places[join.from];
        BoxPlace to = placed.places[join.to];
        for (BoxPlace* place : {&from, &to}) {
            place->x += drawnMargin;
            place->y += drawnMargin;
        }
        page.open("path",
                  {{"class", "join"}, {"d", joinPath(from, to, chart.direction)}, {"fill", "none"}, {"stroke", "#555"}})
            .close("path")
            .lineEnd();
    }
    for (std::size_t i = 0; i < chart.boxes.size() && i < placed.places.size(); ++i) {
        const DrawnBox& box = chart.boxes[i];
        const BoxPlace& place = placed.places[i];
        page.open("g", {{"class", "box"}});
        page.open("rect", {{"x", at(place.x)},
                           {"y", at(place.y)},
                           {"width", svgNumber(place.width)},
                           {"height", svgNumber(place.height)},
                           {"fill", "#fff"},
                           {"stroke", "#555"}})
            .close("rect");
        const std::string x = at(place.x + drawnBoxPadding);
        // At least one round, as in drawnBoxSize, so that a box with no lines still shows its
        // number.
        for (std::size_t l = 0; l < std::max<std::size_t>(box.lines.size(), 1); ++l) {
            // The y of SVG text is its baseline: in a box placed at 0 and 38 high, two lines stand
            // at 17 and 33, margin included.
            const std::string y = at(place.y + static_cast<double>(l + 1) * drawnLineHeight);
            page.open("text", {{"x", x}, {"y", y}});
            if (l == 0) {
                if (!box.number.empty()) page.cp437(box.number).text(" ");
                // The check for lines also guards front() in the link below. The number stays
                // outside the link, and the capitals are counted from the start of the name, not
                // of the number.
                const std::string address = box.rin != 0 && !box.lines.empty() ? linkOf(box.rin) : std::string();
                if (address.empty()) {
                    if (!box.lines.empty()) page.cp437(box.lines.front(), box.capitalsFrom, box.capitalsTo);
                } else {
                    page.open("a", {{"href", address}})
                        .cp437(box.lines.front(), box.capitalsFrom, box.capitalsTo)
                        .close("a");
                }
            } else {
                page.cp437(box.lines[l]);
            }
            page.close("text");
        }
        page.close("g").lineEnd();
    }
    page.close("svg").lineEnd().close("figure").lineEnd();
}

void HtmlReportRenderer::finish() {
    // Comes before the test of blockOpen, since ending a waiting line may itself open the block. A
    // repeated call finds no line and no block and writes nothing.
    if (!line.empty()) endLine();
    if (!blockOpen) return;
    page.close(layout == HtmlLayout::chart ? "pre" : "div").lineEnd();
    blockOpen = false;
}
