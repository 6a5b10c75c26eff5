#include "output/destination.h"
#include "pdf_readback.h"
#include "platform/codepage.h"
#include "render/pdfreport.h"
#include "render/printerlines.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Report = std::function<void(DocumentSink&)>;

// A report rendered into a file of a folder of the test's own.
class PdfRenderingTest : public ::testing::Test {
protected:
    std::string render(const Report& report, const PaperSize& paper = a4Paper()) {
        MemoryWriter memory;
        int width = printerNormalWidth;
        PdfReportRenderer pdf(width, memory, paper, "Worksheet of Côté");
        EXPECT_EQ(pdf.startFailure(), "");
        report(pdf);
        EXPECT_EQ(pdf.finish(), "");
        writeFile(path, memory.bytes);
        return path;
    }
    // The lines of one page, from its first line of text on.
    std::vector<std::string> pageLines(int page) {
        std::vector<std::string> lines = trimmedLines(pdfLayoutText(path, page, page));
        while (!lines.empty() && (lines.back().empty() || lines.back() == "\f")) lines.pop_back();
        return lines;
    }

    TempDir folder;
    // Initialised from folder, which therefore has to be declared before it.
    std::string path = folder.prefix() + "sheet.pdf";
};

void numberedLines(DocumentSink& report, int first, int last) {
    for (int line = first; line <= last; ++line) report.value("line " + std::to_string(line)).lineEnd();
}

TEST_F(PdfRenderingTest, TheCodePagesGlyphsAsSearchableTextInTheEmbeddedFont) {
    // Côté, Müller, Åsa in code page 437, and a box of its line glyphs.
    render([](DocumentSink& report) {
        report.value("C\x93t\x82, M\x81ller, \x8Fsa").lineEnd();
        report.value("\xC9\xCD\xBB \xB0\xB1\xB2 \xE1\xA4").lineEnd().value("\x01\x7F").lineEnd();
    });
    EXPECT_EQ(pageLines(1), (std::vector<std::string>{"Côté, Müller, Åsa", "╔═╗ ░▒▓ ßñ", "☺⌂"}));

    std::string fonts = pdfFonts(path);
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+DejaVuSansMono\s.*\syes\s+yes\s+yes)"))) << fonts;
    std::string info = pdfInfo(path);
    EXPECT_NE(info.find("Title:           Worksheet of Côté"), std::string::npos) << info;
}

TEST_F(PdfRenderingTest, ANewPageAtTheFormFeedAndNoneEmptyAfterTheLast) {
    render([](DocumentSink& report) { report.value("first").lineEnd().pageBreak().value("second").lineEnd(); });
    EXPECT_EQ(pdfPageCount(path), 2);
    EXPECT_EQ(pageLines(1), std::vector<std::string>{"first"});
    EXPECT_EQ(pageLines(2), std::vector<std::string>{"second"});
}

// A4 holds 64 lines between its margins, Letter 60; the skip over the
// perforation that comes with condensed print leaves its lines blank at the
// foot of every page.
TEST_F(PdfRenderingTest, ANewPageWhenThePageIsFull) {
    struct Case {
        PaperSize paper;
        bool skip;
        int linesOnPage;
    };
    for (const Case& test : {Case{a4Paper(), false, 64}, Case{a4Paper(), true, 60}, Case{letterPaper(), false, 60},
                             Case{letterPaper(), true, 56}}) {
        SCOPED_TRACE(test.paper.name + (test.skip ? " with the skip" : ""));
        auto lines = [&test](int count) {
            return [&test, count](DocumentSink& report) {
                if (test.skip) report.condensedOn();
                numberedLines(report, 1, count);
            };
        };
        render(lines(test.linesOnPage), test.paper);
        EXPECT_EQ(pdfPageCount(path), 1);

        render(lines(2 * test.linesOnPage + 1), test.paper);
        ASSERT_EQ(pdfPageCount(path), 3);
        std::vector<std::string> second = pageLines(2);
        ASSERT_EQ(second.size(), static_cast<std::size_t>(test.linesOnPage));
        EXPECT_EQ(second.front(), "line " + std::to_string(test.linesOnPage + 1));
        EXPECT_EQ(second.back(), "line " + std::to_string(2 * test.linesOnPage));
        EXPECT_EQ(pageLines(3), std::vector<std::string>{"line " + std::to_string(2 * test.linesOnPage + 1)});
    }
}

TEST_F(PdfRenderingTest, ThePaperSize) {
    const Report x = [](DocumentSink& report) { report.value("x").lineEnd(); };
    render(x, a4Paper());
    EXPECT_NE(pdfInfo(path).find("Page size:       595 x 842 pts (A4)"), std::string::npos) << pdfInfo(path);
    render(x, letterPaper());
    EXPECT_NE(pdfInfo(path).find("Page size:       612 x 792 pts (letter)"), std::string::npos) << pdfInfo(path);
}

// The horizontal extent of each word pdftotext finds on the first page.
std::vector<std::pair<double, double>> wordExtents(const std::string& pdfPath) {
    // A tool that fails or is absent gives no words here, which the caller notices by their
    // number. The path stands in single quotes and so must not contain one.
    std::string boxes = commandOutput("pdftotext -bbox -f 1 -l 1 '" + pdfPath + "' - 2>/dev/null");
    std::vector<std::pair<double, double>> extents;
    std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)")re");
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it) {
        extents.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    }
    return extents;
}

TEST_F(PdfRenderingTest, CondensedPrintPuts135CharactersWhere80NormalOnesGo) {
    std::string condensed;
    for (int i = 0; i < 135; ++i) condensed += static_cast<char>('a' + i % 26);
    for (const PaperSize& paper : {a4Paper(), letterPaper()}) {
        SCOPED_TRACE(paper.name);
        render(
            [&condensed](DocumentSink& report) {
                report.value(std::string(80, 'N')).lineEnd().condensedOn().value(condensed).lineEnd();
                report.condensedOffLine().value(std::string(80, 'n')).lineEnd();
            },
            paper);
        // Normal print again with the paper one line on: an empty line.
        EXPECT_EQ(pageLines(1), (std::vector<std::string>{std::string(80, 'N'), condensed, "", std::string(80, 'n')}));
        std::vector<std::pair<double, double>> words = wordExtents(path);
        ASSERT_EQ(words.size(), 3u);
        for (const auto& [left, right] : words) {
            EXPECT_NEAR(left, words[0].first, 0.5);
            EXPECT_NEAR(right, words[0].second, 0.5);
            EXPECT_GE(left, 17.9);
            EXPECT_LE(right, paper.widthPoints - 17.9);
        }
        // 10 characters an inch where the paper is wide enough for 80 of them.
        if (paper.name == "Letter") {
            EXPECT_NEAR(words[0].second - words[0].first, 576, 0.5);
        }
    }
}

// A destination that takes so many writes and fails the rest.
class FailingWriter final : public ByteDestination {
public:
    explicit FailingWriter(int writes) : writesLeft(writes) {}
    bool write(std::string_view) override { return writesLeft-- > 0; }

private:
    int writesLeft;
};

// A run of worksheets is made into a PDF as it comes: texts in pieces that
// end anywhere make the pages the whole texts make; a writer that fails
// stops the PDF.
TEST_F(PdfRenderingTest, AReportInPiecesMakesThePagesOfTheWhole) {
    auto report = [](std::size_t pieceLength) {
        return [pieceLength](DocumentSink& sink) {
            auto text = [&sink, pieceLength](const std::string& whole) {
                for (std::size_t at = 0; at < whole.size(); at += pieceLength)
                    sink.value(whole.substr(at, pieceLength));
            };
            text("head");
            sink.lineEnd().condensedOn();
            for (int line = 1; line <= 80; ++line) {
                text("line " + std::to_string(line) + " of a text that runs on past the width of a line of the page " +
                     std::string(80, '='));
                sink.lineEnd();
            }
            sink.condensedOffLine().pageBreak();
            text("next");
            sink.lineEnd();
        };
    };
    render(report(1000));
    const std::string whole = pdfLayoutText(path);
    EXPECT_EQ(pdfPageCount(path), 4);
    for (std::size_t pieceLength : {1, 2, 3, 7}) {
        SCOPED_TRACE(pieceLength);
        render(report(pieceLength));
        EXPECT_EQ(pdfLayoutText(path), whole);
    }

    FailingWriter failing(1);
    int width = printerNormalWidth;
    PdfReportRenderer pdf(width, failing, a4Paper(), "failing");
    report(1000)(pdf);
    EXPECT_EQ(pdf.finish(), "the PDF could not be made: error while writing to output stream");
}

// Whether any two words on a page overlap.
bool wordsOverlap(const std::vector<PdfWord>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            if (a.page == b.page && a.xMin < b.xMax - 0.1 && b.xMin < a.xMax - 0.1 && a.yMin < b.yMax - 0.1 &&
                b.yMin < a.yMax - 0.1) {
                ADD_FAILURE() << "\"" << a.text << "\" and \"" << b.text << "\" overlap on page " << a.page;
                return true;
            }
        }
    }
    return false;
}

// The words of the texts, each to be found in the PDF.
void expectEveryWord(const std::vector<PdfWord>& words, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        std::istringstream parts(text);
        for (std::string part; parts >> part;) {
            EXPECT_TRUE(
                std::any_of(words.begin(), words.end(), [&part](const PdfWord& word) { return word.text == part; }))
                << "no word " << part;
        }
    }
}

// Ancestors of a person to the generations asked for: box n is ancestor
// number n + 1, joined to its child.
ChartDrawing ancestorsChart(int generations) {
    ChartDrawing chart;
    chart.title = "Ancestors of Erik Lindqvist";
    const int people = (1 << generations) - 1;
    for (int number = 1; number <= people; ++number) {
        int generation = 0;
        while ((2 << generation) <= number) ++generation;
        DrawnBox box;
        box.lines = {"Person" + std::to_string(number) + " LINDQVIST", "b. 18" + std::to_string(number % 100),
                     "G\x94teborg"};
        box.number = std::to_string(number);
        box.generation = generation;
        box.order = number - (1 << generation);
        chart.boxes.push_back(box);
        if (number > 1)
            chart.joins.push_back({static_cast<std::size_t>(number / 2 - 1), static_cast<std::size_t>(number - 1)});
    }
    return chart;
}

const std::string longNote = "Erik learned the cooperage trade in G\x94teborg and sailed for Qu\x82"
                             "bec in 1848, where he kept a cooperage "
                             "near the wharves for forty years and wrote to his brother every spring.";

// A section's heading, facts, a table and a chart, each drawn: every text
// found in the PDF in DejaVu Sans and its bold, embedded; a cell's text
// broken within its column; no two texts on top of each other.
TEST_F(PdfRenderingTest, TheStructureOfAPage) {
    render([](DocumentSink& report) {
        report.title("Family of Erik").lineEnd();
        report.sectionStart("The family of Erik Johan LINDQVIST");
        report.fact("Birth", "12 Mar 1821", "G\x94teborg, V\x84sterg\x94tland, Sverige");
        report.fact("Death", "3 Nov 1889", "");
        report.tableStart(3).tableColumn("Name").tableColumn("Born").tableColumn("Notes");
        report.rowStart()
            .cell()
            .name("Anna LINDQVIST", 5)
            .cell()
            .fact("", "1851",
                  "Qu\x82"
                  "bec")
            .cell()
            .value(longNote);
        report.rowEnd();
        report.rowStart().cell().name("Olof LINDQVIST", 6).cell().value("1853").cell().value("Married twice").lineEnd();
        report.value("No children").rowEnd().tableEnd();
        report.drawing(ancestorsChart(3));
        report.sectionEnd();
    });
    const std::vector<PdfWord> words = pdfWords(path);
    expectEveryWord(words, {"Family of Erik", "The family of Erik Johan LINDQVIST", "Birth 12 Mar 1821",
                            "Göteborg, Västergötland, Sverige", "Death 3 Nov 1889", "Name Born Notes",
                            "Anna LINDQVIST 1851 Québec", cp437ToUtf8(longNote), "Olof LINDQVIST 1853 Married twice",
                            "No children", "Ancestors of Erik Lindqvist", "Person1 Person7 LINDQVIST b. 187"});
    EXPECT_FALSE(wordsOverlap(words));

    std::string fonts = pdfFonts(path);
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+DejaVuSans\s.*\syes\s+yes\s+yes)"))) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+DejaVuSans-Bold\s.*\syes\s+yes\s+yes)"))) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+DejaVuSansMono\s)"))) << fonts;

    // The note on several lines of its row, within its column: from the
    // heading's left to the page's margin.
    auto named = [&words](const char* text) {
        return std::find_if(words.begin(), words.end(), [text](const PdfWord& word) { return word.text == text; });
    };
    auto notes = named("Notes");
    auto nextRow = named("Olof");
    ASSERT_NE(notes, words.end());
    ASSERT_NE(nextRow, words.end());
    std::vector<double> noteLines;
    for (const PdfWord& word : words) {
        if (word.yMin <= notes->yMax || word.yMin >= nextRow->yMin || word.xMin < notes->xMin - 20) continue;
        EXPECT_GE(word.xMin, notes->xMin - 0.5) << word.text;
        EXPECT_LE(word.xMax, a4Paper().widthPoints - 17.9) << word.text;
        if (std::find(noteLines.begin(), noteLines.end(), word.yMin) == noteLines.end()) noteLines.push_back(word.yMin);
    }
    EXPECT_GE(noteLines.size(), 2u);
}

// A table longer than a page goes on on the next, its heading row on each
// page; a chart too big for a page is drawn smaller on a page of its own:
// nothing past the page's margins, nothing on top of anything else.
TEST_F(PdfRenderingTest, ATableAndAChartLargerThanAPage) {
    const int rows = 90;
    const ChartDrawing chart = ancestorsChart(6);
    render([&](DocumentSink& report) {
        report.value("Before the table").lineEnd();
        report.tableStart(2).tableColumn("Name").tableColumn("Note");
        for (int row = 1; row <= rows; ++row) {
            report.rowStart().cell().name("Child" + std::to_string(row), row).cell();
            report.value(row % 10 == 0 ? longNote : "short").rowEnd();
        }
        // A row taller than a page.
        report.rowStart().cell().name("Tall", 0).cell();
        for (int line = 1; line <= 100; ++line) report.value("Line" + std::to_string(line)).lineEnd();
        report.rowEnd().tableEnd().drawing(chart);
    });
    const std::vector<PdfWord> words = pdfWords(path);
    const int pages = pdfPageCount(path);
    ASSERT_GE(pages, 3);
    for (int page = 1; page < pages; ++page) {
        EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                [page](const PdfWord& word) { return word.page == page && word.text == "Name"; }))
            << "page " << page;
    }
    for (int row = 1; row <= rows; ++row) expectEveryWord(words, {"Child" + std::to_string(row)});
    for (int line = 1; line <= 100; ++line) expectEveryWord(words, {"Line" + std::to_string(line)});
    for (const DrawnBox& box : chart.boxes) expectEveryWord(words, {cp437ToUtf8(box.lines[0])});
    for (const PdfWord& word : words) {
        EXPECT_GE(word.xMin, 17.9) << word.text;
        EXPECT_LE(word.xMax, a4Paper().widthPoints - 17.9) << word.text;
        EXPECT_GE(word.yMin, 34) << word.text;
        EXPECT_LE(word.yMax, a4Paper().heightPoints - 34) << word.text;
    }
    // The chart on its own page, with no table row on it.
    for (const PdfWord& word : words) {
        if (word.text == "Person1") {
            EXPECT_EQ(word.page, pages);
        }
        if (word.text.starts_with("Child") || word.text.starts_with("Line")) {
            EXPECT_LT(word.page, pages);
        }
    }
    EXPECT_FALSE(wordsOverlap(words));
}

// A page too short for a table's row, a fact or a chart holds what it can
// and the rest goes on: the PDF ends, with every text in it.
TEST_F(PdfRenderingTest, APageTooShortForTheStructure) {
    PaperSize strip = a4Paper();
    strip.heightPoints = 100;
    render(
        [](DocumentSink& report) {
            report.sectionStart("Heading").fact("Birth", "1821", "G\x94teborg, V\x84sterg\x94tland, Sverige");
            report.tableStart(1).tableColumn("Notes").rowStart().cell();
            for (int line = 1; line <= 5; ++line) report.value("Line" + std::to_string(line)).lineEnd();
            report.rowEnd().tableEnd().drawing(ancestorsChart(2)).sectionEnd();
        },
        strip);
    const std::vector<PdfWord> words = pdfWords(path);
    expectEveryWord(words, {"Heading", "Birth 1821 Göteborg, Västergötland, Sverige", "Notes", "Line1 Line5",
                            "Person1 Person3 LINDQVIST"});
    EXPECT_FALSE(wordsOverlap(words));
}

TEST(PaperSizeTest, FromThePapersizeFileElseTheLocalesTerritory) {
    struct Case {
        const char* papersize;
        const char* locale;
        const char* paper;
    };
    // A known name in the file wins over the locale, and a comment line or blanks around the name
    // do no harm. An unknown name such as "legal" counts as none. The territory is found with or
    // without a codeset or modifier: US, CA and MX give Letter, the others here and a locale
    // without a territory give A4.
    for (const Case& test : {Case{"a4\n", "en_US.UTF-8", "A4"}, Case{"# the paper\n  Letter \n", "de_DE", "Letter"},
                             Case{"", "en_US.UTF-8", "Letter"}, Case{"", "fr_CA.UTF-8@x", "Letter"},
                             Case{"", "es_MX", "Letter"}, Case{"legal\n", "en_GB.UTF-8", "A4"},
                             Case{"", "de_DE.UTF-8", "A4"}, Case{"", "C.UTF-8", "A4"}, Case{"", "", "A4"}}) {
        EXPECT_EQ(choosePaperSize(test.papersize, test.locale).name, test.paper)
            << "papersize \"" << test.papersize << "\", locale " << test.locale;
    }
}

}  // namespace
