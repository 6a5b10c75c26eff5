#include "output/destination.h"
#include "pdf_readback.h"
#include "render/pdfreport.h"
#include "render/printerlines.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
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

TEST(PaperSizeTest, FromThePapersizeFileElseTheLocalesTerritory) {
    struct Case {
        const char* papersize;
        const char* locale;
        const char* paper;
    };
    for (const Case& test : {Case{"a4\n", "en_US.UTF-8", "A4"}, Case{"# the paper\n  Letter \n", "de_DE", "Letter"},
                             Case{"", "en_US.UTF-8", "Letter"}, Case{"", "fr_CA.UTF-8@x", "Letter"},
                             Case{"", "es_MX", "Letter"}, Case{"legal\n", "en_GB.UTF-8", "A4"},
                             Case{"", "de_DE.UTF-8", "A4"}, Case{"", "C.UTF-8", "A4"}, Case{"", "", "A4"}}) {
        EXPECT_EQ(choosePaperSize(test.papersize, test.locale).name, test.paper)
            << "papersize \"" << test.papersize << "\", locale " << test.locale;
    }
}

}  // namespace
