// The document's structure as lines of text: facts, wrapping, a table's
// aligned columns with a cell wrapped within its column, a drawing of boxes
// and lines, one wider than the width in strips; each text renderer showing
// them on lines of their own, with the names on the screen where it says;
// the kept document's own copy of a drawing.
#include "document/document.h"
#include "headless.h"
#include "output/destination.h"
#include "platform/codepage.h"
#include "render/filetext.h"
#include "render/printerstream.h"
#include "render/screentext.h"
#include "render/textstructure.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The lines of what is written to it, and the names on them by line.
class StructureLines final : public DocumentSink {
public:
    explicit StructureLines(int width) : width(width) {}
    void add(const DocumentPiece& piece) override {
        for (TextLine& line : structure.add(piece, width)) lines.push_back(std::move(line));
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const TextLine& line : lines) all.push_back(line.text);
        return all;
    }

    int width;
    TextStructure structure;
    std::vector<TextLine> lines;
};

// Lines written as the screen shows them, in the code page.
std::vector<std::string> cp437(const std::vector<std::string>& utf8) {
    std::vector<std::string> lines;
    for (const std::string& line : utf8) lines.push_back(utf8ToCp437(line));
    return lines;
}

std::vector<std::string> textsOf(const std::vector<TextLine>& lines) {
    std::vector<std::string> texts;
    for (const TextLine& line : lines) texts.push_back(line.text);
    return texts;
}

DrawnBox box(std::vector<std::string> lines, std::int32_t rin, std::string number, int generation, int order) {
    DrawnBox drawn;
    drawn.lines = std::move(lines);
    drawn.rin = rin;
    drawn.number = std::move(number);
    drawn.generation = generation;
    drawn.order = order;
    return drawn;
}

// Erik between his parents.
ChartDrawing eriksParents() {
    ChartDrawing chart;
    chart.direction = ChartDirection::ancestors;
    chart.boxes = {box({"Erik LINDQVIST", "b. 1821, G\224teborg"}, 1, "1", 0, 0), box({"Nils LINDQVIST"}, 2, "2", 1, 0),
                   box({"Karin BERG", "d. 1850"}, 3, "3", 1, 1)};
    chart.joins = {{0, 1}, {0, 2}};
    return chart;
}

// Four generations of ancestors, each box wider than a quarter of 80
// columns: 15 boxes, 2n and 2n+1 the parents of n.
ChartDrawing wideAncestors() {
    ChartDrawing chart;
    chart.title = "Ancestors of Person 1";
    chart.direction = ChartDirection::ancestors;
    for (int number = 1; number <= 15; ++number) {
        int generation = 0;
        while ((2 << generation) <= number) ++generation;
        chart.boxes.push_back(box({"Person number " + std::to_string(number), "b. 1800, Bremen, Germany"}, number,
                                  std::to_string(number), generation, number - (1 << generation)));
        if (number > 1)
            chart.joins.push_back({static_cast<std::size_t>(number / 2 - 1), static_cast<std::size_t>(number - 1)});
    }
    return chart;
}

TEST(TextStructure, FactsAndWrapping) {
    const struct {
        const char* label;
        const char* date;
        const char* place;
        const char* text;
    } facts[] = {
        {"Birth", "12 Mar 1821", "G\224teborg, Sverige", "Birth 12 Mar 1821, G\224teborg, Sverige"},
        {"Death", "", "Qu\202bec", "Death Qu\202bec"},
        {"Burial", "1889", "", "Burial 1889"},
        {"Marriage", "", "", "Marriage"},
        {"", "1850", "Bremen", "1850, Bremen"},
    };
    for (const auto& fact : facts) EXPECT_EQ(factText(fact.label, fact.date, fact.place), fact.text);

    // At blanks where it can, within a word longer than the width, nothing
    // lost but the blanks it breaks at; a name goes with its characters.
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } wraps[] = {
        {"short", 10, {"short"}},
        {"", 10, {""}},
        {"the cooper's trade", 10, {"the", "cooper's", "trade"}},
        {"a  wide   gap", 4, {"a", "wide", "gap"}},
        {"Hildegardisberg am See", 8, {"Hildegar", "disberg", "am See"}},
        {"exactly ten", 11, {"exactly ten"}},
    };
    for (const auto& wrap : wraps) {
        SCOPED_TRACE(wrap.text);
        EXPECT_EQ(textsOf(wrappedLines(wrap.text, {}, wrap.width)), wrap.lines);
    }
    const std::vector<TextLine> named = wrappedLines("Spouse Marie-Louise C\223T\220 of Qu\202bec", {{7, 17, 4}}, 14);
    ASSERT_EQ(textsOf(named), (std::vector<std::string>{"Spouse", "Marie-Louise", "C\223T\220 of Qu\202bec"}));
    EXPECT_TRUE(named[0].names.empty());
    EXPECT_EQ(named[1].names, (std::vector<LineName>{{0, 12, 4}}));
    EXPECT_EQ(named[2].names, (std::vector<LineName>{{0, 4, 4}}));
}

// A section's heading and a fact on lines of their own; a table's columns
// as wide as their widest cell until the width, then the long cell wrapped
// in its column, a name wrapped in its own, a fact with no date in a cell.
TEST(TextStructure, ATableAlignsItsColumnsAndWrapsWhatDoesNotFit) {
    StructureLines out(42);
    out.sectionStart("Children").fact("Death", "", "Qu\202bec");
    out.tableStart(3).tableColumn("Name").tableColumn("Born").tableColumn("Notes");
    out.rowStart().cell().name("Anna LINDQVIST", 5).cell().value("1851");
    out.cell().value("She kept the farm at Qu\202bec after her father died there").rowEnd();
    out.rowStart().cell().name("Olof LINDQVIST", 6).cell().fact("b.", "", "Qu\202bec").rowEnd();
    out.rowStart().cell().label("wife ").name("Marie-Louise Ang\202lique C\223T\220", 4).lineEnd();
    out.cell().fact("b.", "ABT 1825", "").fact("d.", "1890", "").rowEnd();
    EXPECT_TRUE(out.lines.size() == 2) << "the table is kept until its end";
    out.tableEnd().sectionEnd();
    EXPECT_EQ(out.texts(), cp437({
                               "Children",
                               "Death Québec",
                               "Name            Born         Notes",
                               "──────────────  ───────────  ─────────────",
                               "Anna LINDQVIST  1851         She kept the",
                               "                             farm at",
                               "                             Québec after",
                               "                             her father",
                               "                             died there",
                               "Olof LINDQVIST  b. Québec",
                               "wife            b. ABT 1825",
                               "Marie-Louise    d. 1890",
                               "Angélique CôTÉ",
                           }));
    std::vector<std::pair<std::size_t, LineName>> names;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        for (const LineName& name : out.lines[i].names) names.emplace_back(i, name);
    }
    EXPECT_EQ(names, (std::vector<std::pair<std::size_t, LineName>>{
                         {4, {0, 14, 5}}, {9, {0, 14, 6}}, {11, {0, 12, 4}}, {12, {0, 14, 4}}}));
}

TEST(TextStructure, ADrawingIsBoxesJoinedByLines) {
    const std::vector<TextLine> ancestors = drawingLines(eriksParents(), 80);
    EXPECT_EQ(textsOf(ancestors), cp437({
                                      "                       ┌2─────────────┐",
                                      "┌1────────────────┐  ┌─┤Nils LINDQVIST│",
                                      "│Erik LINDQVIST   ├──┤ └──────────────┘",
                                      "│b. 1821, Göteborg│  │",
                                      "└─────────────────┘  │ ┌3─────────┐",
                                      "                     └─┤Karin BERG│",
                                      "                       │d. 1850   │",
                                      "                       └──────────┘",
                                  }));
    EXPECT_EQ(ancestors[1].names, (std::vector<LineName>{{24, 14, 2}}));
    EXPECT_EQ(ancestors[2].names, (std::vector<LineName>{{1, 14, 1}}));
    EXPECT_EQ(ancestors[5].names, (std::vector<LineName>{{24, 10, 3}}));

    // A parent over three children, the middle one under it; a box of no
    // RIN holds no name.
    ChartDrawing family;
    family.direction = ChartDirection::descendants;
    family.boxes = {box({"Erik LINDQVIST"}, 1, "1", 0, 0), box({"Anna"}, 5, "1.1", 1, 0), box({"Olof"}, 6, "1.2", 1, 1),
                    box({"Per", "b. 1855"}, 0, "", 1, 2)};
    family.joins = {{0, 1}, {0, 2}, {0, 3}};
    const std::vector<TextLine> descendants = drawingLines(family, 80);
    EXPECT_EQ(textsOf(descendants), cp437({
                                        "   ┌1─────────────┐",
                                        "   │Erik LINDQVIST│",
                                        "   └──────┬───────┘",
                                        "          │",
                                        "  ┌───────┼─────────┐",
                                        "  │       │         │",
                                        "┌1.1─┐  ┌1.2─┐  ┌───┴───┐",
                                        "│Anna│  │Olof│  │Per    │",
                                        "└────┘  └────┘  │b. 1855│",
                                        "                └───────┘",
                                    }));
    EXPECT_EQ(descendants[1].names, (std::vector<LineName>{{4, 14, 1}}));
    EXPECT_EQ(descendants[7].names, (std::vector<LineName>{{1, 4, 5}, {9, 4, 6}}));
}

// Wider than the width, the drawing comes in strips one below the other,
// cut between the generations: no line longer than the width, every box's
// text whole on one line, every name where its line says.
TEST(TextStructure, AWideDrawingWrapsIntoStripsAndLosesNothing) {
    const ChartDrawing chart = wideAncestors();
    for (int width : {80, 60, 135}) {
        SCOPED_TRACE(width);
        const std::vector<TextLine> lines = drawingLines(chart, width);
        EXPECT_EQ(lines.front().text, "Ancestors of Person 1");
        std::vector<std::int32_t> named;
        for (const TextLine& line : lines) {
            EXPECT_LE(static_cast<int>(line.text.size()), width) << line.text;
            for (const LineName& name : line.names) {
                EXPECT_EQ(
                    line.text.substr(static_cast<std::size_t>(name.column), static_cast<std::size_t>(name.length)),
                    "Person number " + std::to_string(name.rin));
                named.push_back(name.rin);
            }
        }
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        for (const DrawnBox& drawn : chart.boxes) {
            const bool whole = std::any_of(lines.begin(), lines.end(), [&](const TextLine& line) {
                return line.text.find(drawn.lines[1]) != std::string::npos;
            });
            EXPECT_TRUE(whole) << drawn.lines[0];
        }
    }
    // A box line longer than the width wraps within its box.
    ChartDrawing one;
    one.boxes = {box({std::string(100, 'n')}, 7, "", 0, 0)};
    const std::vector<TextLine> lines = drawingLines(one, 40);
    ASSERT_EQ(lines.size(), 5U);
    for (const TextLine& line : lines) EXPECT_EQ(line.text.size(), 40U);
    EXPECT_EQ(lines[1].names, (std::vector<LineName>{{1, 38, 7}}));
    EXPECT_EQ(lines[3].names, (std::vector<LineName>{{1, 24, 7}}));
}

// Every structural piece of the renderers' test: a title the section's
// heading ends the line of, a fact with no date, a table whose notes wrap,
// a drawing wider than 80 columns.
void composeStructure(DocumentSink& sink) {
    sink.title("Family of Erik").sectionStart("Erik Johan LINDQVIST");
    sink.fact("Birth", "12 Mar 1821", "G\224teborg").fact("Death", "", "Qu\202bec");
    sink.tableStart(2).tableColumn("Child").tableColumn("Notes");
    sink.rowStart().cell().name("Anna LINDQVIST", 5).cell();
    sink.value("She kept the farm at Qu\202bec after her father died there in the winter of 1889, and her husband")
        .rowEnd();
    sink.rowStart().cell().name("Olof LINDQVIST", 6).cell().rowEnd().tableEnd();
    sink.drawing(wideAncestors()).sectionEnd();
    sink.label("Done.").lineEnd();
}

std::vector<std::string> structureLines() {
    StructureLines out(80);
    out.title("").add(pieceOf(PieceKind::lineEnd));
    composeStructure(out);
    std::vector<std::string> lines = {"Family of Erik"};
    for (const TextLine& line : out.lines) lines.push_back(line.text);
    lines.emplace_back("Done.");
    return lines;
}

TEST(TextStructure, EachTextRendererShowsTheStructureOnLinesOfItsOwn) {
    const std::vector<std::string> lines = structureLines();
    ASSERT_GT(lines.size(), 30U);
    std::string crLf;
    std::string utf8;
    for (const std::string& line : lines) {
        crLf += line + "\r\n";
        appendCp437GlyphsAsUtf8(utf8, line);
        utf8 += "\n";
    }
    {
        MemoryWriter memory;
        FileTextRenderer text(TextEncoding::cp437, memory);
        composeStructure(text);
        EXPECT_EQ(memory.bytes, crLf);
    }
    {
        MemoryWriter memory;
        FileTextRenderer text(TextEncoding::utf8, memory);
        composeStructure(text);
        EXPECT_EQ(memory.bytes, utf8);
    }
    {
        int width = printerNormalWidth;
        MemoryWriter memory;
        PrinterStreamRenderer printer(width, memory);
        composeStructure(printer);
        printer.finish();
        EXPECT_EQ(memory.bytes, crLf + "\x12\x0C\r\n");
    }
    {
        // Condensed, the printer's lines are 135 wide: the drawing in one strip.
        int width = printerNormalWidth;
        MemoryWriter memory;
        PrinterStreamRenderer printer(width, memory);
        printer.condensedOn();
        printer.drawing(wideAncestors());
        StructureLines wide(printerCondensedWidth);
        wide.drawing(wideAncestors());
        std::string expected = "\x0F\x1B\x4E\x04";
        for (const std::string& line : wide.texts()) {
            EXPECT_LE(line.size(), 135U);
            expected += line + "\r\n";
        }
        EXPECT_EQ(memory.bytes, expected);
    }
}

// On the screen the lines are the rows, and each name in a cell or a box
// is recorded where it stands, to be read back as a link.
TEST(TextStructure, TheScreenRecordsTheNamesInCellsAndBoxes) {
    headless::reset();
    clearScreen();
    ScreenTextRenderer screen;
    composeStructure(screen);
    screen.finish();
    std::vector<std::string> rows;
    for (const ScreenRow& row : screen.scrolledOff) {
        std::string text;
        for (const Cell& cell : row) text += static_cast<char>(cell.glyph);
        rows.push_back(text);
    }
    for (int row = 1; row < cursorRow(); ++row) rows.push_back(headless::shownText(row));
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(rows, structureLines());

    std::vector<std::int32_t> rins;
    for (const ReadBackName& name : screen.names) {
        const bool inTable = rins.size() < 2;
        ASSERT_LT(name.row, static_cast<std::int64_t>(rows.size()));
        const std::string shown = rows[static_cast<std::size_t>(name.row)].substr(
            static_cast<std::size_t>(name.column - 1), static_cast<std::size_t>(name.length));
        std::string expected = "Person number " + std::to_string(name.rin);
        if (inTable) expected = name.rin == 5 ? "Anna LINDQVIST" : "Olof LINDQVIST";
        EXPECT_EQ(shown, expected);
        rins.push_back(name.rin);
    }
    EXPECT_EQ(rins.size(), 17U);
    EXPECT_EQ(std::vector<std::int32_t>(rins.begin(), rins.begin() + 2), (std::vector<std::int32_t>{5, 6}));
}

// The kept document holds the structure's pieces with texts and a copy of
// the drawing of its own, and renders as the writing did after the writer's
// texts and drawing are gone.
TEST(TextStructure, TheKeptDocumentCopiesTheDrawing) {
    ReportDocument document;
    {
        ChartDrawing chart = eriksParents();
        std::string place = "Qu\202bec";
        composeStructure(document);
        document.fact("Death", "", place).drawing(chart);
        chart.boxes.clear();
        place = "elsewhere";
    }
    ASSERT_NE(document.pieces.back().drawing, nullptr);
    EXPECT_EQ(*document.pieces.back().drawing, eriksParents());
    StructureLines kept(80);
    document.renderTo(kept);
    StructureLines written(80);
    composeStructure(written);
    written.fact("Death", "", "Qu\202bec").drawing(eriksParents());
    EXPECT_EQ(kept.texts(), written.texts());
    ASSERT_EQ(kept.lines.size(), written.lines.size());
    for (std::size_t i = 0; i < kept.lines.size(); ++i) EXPECT_EQ(kept.lines[i].names, written.lines[i].names) << i;
    EXPECT_EQ(kept.lines[5].names, (std::vector<LineName>{{0, 14, 5}}));
}

}  // namespace
