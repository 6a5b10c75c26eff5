#include "pdf_readback.h"
#include "render/pdf.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

const std::string crLf = "\r\n";
const std::string condensedOn = "\x0F\x1B\x4E\x04";
const std::string printerEnd = "\x12\x0C\r\n";

// A printer stream rendered into a file of a folder of the test's own.
class PdfRenderingTest : public ::testing::Test {
protected:
    std::string render(const std::string& stream, const PaperSize& paper = a4Paper()) {
        PdfRendering rendering = renderPrinterStreamAsPdf(stream, paper, "Worksheet of Côté");
        EXPECT_EQ(rendering.failure, "");
        writeFile(path, rendering.bytes);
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

std::string numberedLines(int first, int last) {
    std::string lines;
    for (int line = first; line <= last; ++line) lines += "line " + std::to_string(line) + crLf;
    return lines;
}

TEST_F(PdfRenderingTest, TheCodePagesGlyphsAsSearchableTextInTheEmbeddedFont) {
    // Côté, Müller, Åsa in code page 437, and a box of its line glyphs.
    render("C\x93t\x82, M\x81ller, \x8Fsa" + crLf + "\xC9\xCD\xBB \xB0\xB1\xB2 \xE1\xA4" + crLf + "\x01\x7F" + crLf +
           printerEnd);
    EXPECT_EQ(pageLines(1), (std::vector<std::string>{"Côté, Müller, Åsa", "╔═╗ ░▒▓ ßñ", "☺⌂"}));

    std::string fonts = pdfFonts(path);
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+DejaVuSansMono\s.*\syes\s+yes\s+yes)"))) << fonts;
    std::string info = pdfInfo(path);
    EXPECT_NE(info.find("Title:           Worksheet of Côté"), std::string::npos) << info;
}

TEST_F(PdfRenderingTest, ANewPageAtTheFormFeedAndNoneEmptyAfterTheLast) {
    render("first" + crLf + printerEnd + "second" + crLf + printerEnd);
    EXPECT_EQ(pdfPageCount(path), 2);
    EXPECT_EQ(pageLines(1), std::vector<std::string>{"first"});
    EXPECT_EQ(pageLines(2), std::vector<std::string>{"second"});
}

// A4 holds 64 lines between its margins, Letter 60; the skip over the
// perforation leaves its lines blank at the foot of every page.
TEST_F(PdfRenderingTest, ANewPageWhenThePageIsFull) {
    struct Case {
        PaperSize paper;
        std::string skip;
        int linesOnPage;
    };
    for (const Case& test : {Case{a4Paper(), "", 64}, Case{a4Paper(), "\x1BN\x04", 60}, Case{letterPaper(), "", 60},
                             Case{letterPaper(), "\x1BN\x04", 56}}) {
        SCOPED_TRACE(test.paper.name + (test.skip.empty() ? "" : " with the skip"));
        render(test.skip + numberedLines(1, test.linesOnPage) + printerEnd, test.paper);
        EXPECT_EQ(pdfPageCount(path), 1);

        render(test.skip + numberedLines(1, 2 * test.linesOnPage + 1) + printerEnd, test.paper);
        ASSERT_EQ(pdfPageCount(path), 3);
        std::vector<std::string> second = pageLines(2);
        ASSERT_EQ(second.size(), static_cast<std::size_t>(test.linesOnPage));
        EXPECT_EQ(second.front(), "line " + std::to_string(test.linesOnPage + 1));
        EXPECT_EQ(second.back(), "line " + std::to_string(2 * test.linesOnPage));
        EXPECT_EQ(pageLines(3), std::vector<std::string>{"line " + std::to_string(2 * test.linesOnPage + 1)});
    }
}

TEST_F(PdfRenderingTest, ThePaperSize) {
    render("x" + crLf + printerEnd, a4Paper());
    EXPECT_NE(pdfInfo(path).find("Page size:       595 x 842 pts (A4)"), std::string::npos) << pdfInfo(path);
    render("x" + crLf + printerEnd, letterPaper());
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
        render(std::string(80, 'N') + crLf + condensedOn + condensed + crLf + "\x12\x0A" + std::string(80, 'n') + crLf +
                   printerEnd,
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

// A run of worksheets is made into a PDF as it comes: pieces that end
// anywhere, inside a printer code included, make the pages the whole stream
// makes; a writer that fails stops the PDF.
TEST_F(PdfRenderingTest, AStreamInPiecesMakesThePagesOfTheWhole) {
    const std::string stream = "head" + crLf + condensedOn + numberedLines(1, 70) + "\x1BO" + numberedLines(71, 80) +
                               printerEnd + "\x1BN" + std::string(1, '\x06') + "next" + crLf + printerEnd;
    render(stream);
    const std::string whole = pdfLayoutText(path);
    for (std::size_t pieceLength : {1, 2, 3, 7}) {
        SCOPED_TRACE(pieceLength);
        std::string bytes;
        PdfStart start = startPdf(a4Paper(), "pieces", [&bytes](std::string_view made) {
            bytes.append(made);
            return true;
        });
        ASSERT_NE(start.document, nullptr) << start.failure;
        for (std::size_t at = 0; at < stream.size(); at += pieceLength) {
            addToPdf(*start.document, std::string_view(stream).substr(at, pieceLength));
        }
        EXPECT_EQ(finishPdf(start.document), "");
        const std::string piecesPath = folder.prefix() + "pieces.pdf";
        writeFile(piecesPath, bytes);
        EXPECT_EQ(pdfLayoutText(piecesPath), whole);
    }

    int writes = 0;
    PdfStart failing = startPdf(a4Paper(), "failing", [&writes](std::string_view) { return ++writes < 2; });
    ASSERT_NE(failing.document, nullptr);
    addToPdf(*failing.document, stream);
    EXPECT_EQ(finishPdf(failing.document), "the PDF could not be made: error while writing to output stream");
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
