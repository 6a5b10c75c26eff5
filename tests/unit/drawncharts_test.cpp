// The drawn charts: the boxes the composers make, set in type and placed so
// that no two overlap and no text leaves its box, every text there whole;
// and the SVG made of them.
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "fixture_builder.h"
#include "long_chart.h"
#include "pdf_readback.h"
#include "render/chartset.h"
#include "render/fanchart.h"
#include "render/filetext.h"
#include "render/pdf.h"
#include "render/pdfchart.h"
#include "render/svgchart.h"
#include "report/descendants.h"
#include "report/drawncharts.h"
#include "test_files.h"
#include "unix_only.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>

namespace {

class DrawnChartsTest : public ::testing::Test {
protected:
    void build(const FixtureDescription& description) {
        writeFixtureFiles(folder.path, buildFixtureFiles(description));
        counts = OpenedDatabase::forTheProgram(folder.prefix()).counts();
    }
    template <typename Draw>
    ChartDrawing drawn(Draw draw) {
        const DirectorySource source(folder.prefix());
        FamilyNavigator family(source, counts);
        return draw(family);
    }
    TempDir folder;
    DatabaseCounts counts;
};

// The words of a text, one blank between each two.
std::string wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::string words;
    for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
    return words;
}

bool overlap(const BoxPlace& a, const BoxPlace& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Every box clear of every other, every line of a box within it, and the
// box's texts all there, in order: broken only at blanks where every word
// fits the box.
void expectSetWell(const ChartDrawing& chart, const SetChart& set, bool wordsFit = true) {
    ASSERT_EQ(set.boxes.size(), chart.boxes.size());
    const std::vector<BoxPlace>& places = set.layout.places;
    for (std::size_t a = 0; a < places.size(); ++a) {
        for (std::size_t b = a + 1; b < places.size(); ++b) {
            ASSERT_FALSE(overlap(places[a], places[b])) << "boxes " << a << " and " << b;
        }
        std::string shown;
        for (const SetLine& line : set.boxes[a]) {
            EXPECT_LE(line.width, places[a].width - 2 * set.style.padding + 1e-9) << line.text;
            EXPECT_LE(line.width, set.style.widestText + 1e-9) << line.text;
            EXPECT_GT(line.baseline, 0);
            EXPECT_LE(line.baseline, places[a].height - set.style.padding) << line.text;
            shown += line.text + " ";
        }
        std::string texts = firstChartLine(chart.boxes[a]);
        for (std::size_t l = 1; l < chart.boxes[a].lines.size(); ++l) texts += " " + chart.boxes[a].lines[l];
        if (wordsFit) {
            EXPECT_EQ(wordsOf(shown), wordsOf(texts));
        }
        EXPECT_EQ(withoutBlanks(shown), withoutBlanks(texts));
    }
}

TEST_F(DrawnChartsTest, LongTextsEightGenerationsACollapseAndALineThatComesBackAreSetClear) {
    build(longChartFamily());
    const ChartDrawing up = drawn([](FamilyNavigator& family) { return drawnPedigree(family, 1, 8); });
    // 2^9 - 1 places, less the two that the collapse points back from.
    EXPECT_GT(up.boxes.size(), 400U);
    std::size_t seeAgain = 0;
    for (const DrawnBox& box : up.boxes) {
        if (box.lines.size() == 2 && box.lines[1].starts_with("see ")) ++seeAgain;
    }
    EXPECT_EQ(seeAgain, 2U) << "80 and 81 stand again as the parents of 48";
    expectSetWell(up, setChart(up, ChartStyle{}));

    const ChartDrawing down = drawn([](FamilyNavigator& family) { return drawnDescendants(family, 1, 100); });
    bool comesBack = false;
    for (const DrawnBox& box : down.boxes) {
        for (const std::string& line : box.lines) comesBack = comesBack || line.starts_with("(comes back to 1");
    }
    EXPECT_TRUE(comesBack);
    expectSetWell(down, setChart(down, ChartStyle{}));
    // In a box narrower than a word the word is broken; nothing is cut.
    expectSetWell(down, setChart(down, ChartStyle{.widestText = 40}), false);
}

TEST_F(DrawnChartsTest, TheSvgHoldsEveryTextAsTextAndLinksEachBox) {
    build(longChartFamily());
    const ChartDrawing up = drawn([](FamilyNavigator& family) { return drawnPedigree(family, 1, 3); });
    const std::string svg = svgChart(up, [](std::int32_t rin) { return "people/" + std::to_string(rin) + ".html"; });
    EXPECT_TRUE(
        svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_NE(svg.find("font-family=\"DejaVu Sans, sans-serif\""), std::string::npos);
    EXPECT_EQ(svg.find("<path d=\"M", svg.find("class=\"box\"")), std::string::npos) << "no text drawn as paths";
    const SetChart set = setChart(up, ChartStyle{});
    for (const auto& lines : set.boxes) {
        for (const SetLine& line : lines)
            EXPECT_NE(svg.find(">" + line.text + "</text>"), std::string::npos) << line.text;
    }
    for (const DrawnBox& box : up.boxes) {
        EXPECT_NE(svg.find("<a href=\"people/" + std::to_string(box.rin) + ".html\""), std::string::npos);
    }
    EXPECT_EQ(svgChart(up).find("<a "), std::string::npos) << "no links where none are given";
}

// Pages of five generations on landscape paper, the edge boxes continued;
// every page headed and numbered, the face embedded, every text there whole.
TEST_F(DrawnChartsTest, ThePdfRunsOnOverPagesEachHeadedAndNumbered) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    build(longChartFamily());
    const ChartDrawing up = drawn([](FamilyNavigator& family) { return drawnPedigree(family, 1, 8); });
    for (const PaperSize& paper : {a4Paper(), letterPaper()}) {
        MemoryWriter out;
        const ChartPdfResult made = writeChartPdf(up, paper, "longfamily", out);
        ASSERT_EQ(made.failure, "");
        const std::string path = folder.path + "/chart.pdf";
        writeFile(path, out.bytes);
        // Five generations a page: the first, and one for each of the 16
        // ancestors at its right edge.
        ASSERT_EQ(pdfPageCount(path), 17);
        const std::string size = paper.name == "A4" ? "842 x 595" : "792 x 612";
        EXPECT_NE(pdfInfo(path).find("Page size:       " + size), std::string::npos) << pdfInfo(path);
        EXPECT_TRUE(std::regex_search(pdfFonts(path), std::regex("DejaVuSans +TrueType +WinAnsi +yes")))
            << pdfFonts(path);
        std::string pages;
        for (int page = 1; page <= 17; ++page) {
            // In reading order, not laid out: a box's lines one after another.
            const std::string text = commandOutput("pdftotext -f " + std::to_string(page) + " -l " +
                                                   std::to_string(page) + " " + path + " -");
            EXPECT_NE(text.find("Pedigree of Maximilianus Bartholomaeus Konstantin1 OBERHOLLENZL1"), std::string::npos);
            EXPECT_NE(text.find("Database: longfamily"), std::string::npos);
            EXPECT_NE(text.find("Page " + std::to_string(page) + " of 17"), std::string::npos) << page;
            pages += text + " ";
        }
        const std::string words = wordsOf(pages);
        for (const DrawnBox& box : up.boxes) {
            for (const std::string& line : box.lines) EXPECT_NE(words.find(wordsOf(line)), std::string::npos) << line;
        }
        EXPECT_NE(words.find("(continued on page 2)"), std::string::npos);
        EXPECT_NE(words.find("(from page 1)"), std::string::npos);
        // Each of the 16 continued boxes links to its page, and back.
        std::size_t links = 0;
        for (std::size_t at = out.bytes.find("/Subtype /Link"); at != std::string::npos;
             at = out.bytes.find("/Subtype /Link", at + 1)) {
            ++links;
        }
        EXPECT_EQ(links, 32U);
    }
}

// Every line of every sector inside it: the corners of the line's box (its
// baseline, the ascent above and the descent below) within the sector's
// radii and angles; the outer rings in smaller type.
TEST_F(DrawnChartsTest, TheFansNamesStayInsideTheirSectors) {
    build(longChartFamily());
    const ChartDrawing chart = drawn([](FamilyNavigator& family) { return drawnFan(family, 1, 8); });
    EXPECT_EQ(chart.direction, ChartDirection::fan);
    const SetFan fan = setFan(chart);
    ASSERT_EQ(fan.sectors.size(), chart.boxes.size());
    const ChartFont& font = chartFont();
    std::vector<double> largestOf(9, 0);
    for (const FanSector& sector : fan.sectors) {
        const int generation = chart.boxes[sector.box].generation;
        EXPECT_TRUE(sector.fits) << firstChartLine(chart.boxes[sector.box]);
        largestOf[static_cast<std::size_t>(generation)] =
            std::max(largestOf[static_cast<std::size_t>(generation)], sector.fontSize);
        std::string shown;
        for (const FanLine& line : sector.lines) {
            shown += line.text + " ";
            const double dx = std::cos(line.angle);
            const double dy = -std::sin(line.angle);  // the page's y down
            // Up from the baseline, on the page.
            const double ux = dy;
            const double uy = -dx;
            for (const double along : {0.0, line.width}) {
                for (const double up : {font.ascent * sector.fontSize, -font.descent * sector.fontSize}) {
                    const double x = line.x + dx * along + ux * up - fan.cx;
                    const double y = fan.cy - (line.y + dy * along + uy * up);
                    const double radius = std::hypot(x, y);
                    EXPECT_LE(radius, sector.outerRadius + 1e-6) << line.text;
                    EXPECT_GE(radius, sector.innerRadius - 1e-6) << line.text;
                    const double angle = std::atan2(y, x);
                    EXPECT_LE(angle, sector.startAngle + 1e-6) << line.text;
                    EXPECT_GE(angle, sector.endAngle - 1e-6) << line.text;
                }
            }
        }
        std::string texts = firstChartLine(chart.boxes[sector.box]);
        for (std::size_t l = 1; l < chart.boxes[sector.box].lines.size(); ++l)
            texts += " " + chart.boxes[sector.box].lines[l];
        // Broken only at blanks where the face is measured; where it is
        // estimated (no DejaVu Sans to read, as under Windows) a surname in
        // capitals, estimated wide, may be broken within itself.
        if (font.measured) {
            EXPECT_EQ(wordsOf(shown), wordsOf(texts));
        }
        EXPECT_EQ(withoutBlanks(shown), withoutBlanks(texts));
    }
    for (std::size_t g = 2; g <= 8; ++g) EXPECT_LE(largestOf[g], largestOf[g - 1]) << g;
    EXPECT_LT(largestOf[8], largestOf[1]);

    const std::string svg = svgChart(chart);
    EXPECT_NE(svg.find("Fan chart of Maximilianus Bartholomaeus Konstantin1 OBERHOLLENZL1"), std::string::npos);
}

TEST_F(DrawnChartsTest, TheFanIsOnePageOfItsPdf) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    build(longChartFamily());
    const ChartDrawing chart = drawn([](FamilyNavigator& family) { return drawnFan(family, 1, 8); });
    MemoryWriter out;
    ASSERT_EQ(writeChartPdf(chart, a4Paper(), "longfamily", out).failure, "");
    const std::string path = folder.path + "/fan.pdf";
    writeFile(path, out.bytes);
    EXPECT_EQ(pdfPageCount(path), 1);
    const std::string text = wordsOf(commandOutput("pdftotext " + path + " -"));
    for (const char* shown : {"Fan chart of Maximilianus", "Database: longfamily", "Page 1 of 1",
                              "255 Maximilianus Bartholomaeus", "OBERHOLLENZL511"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
}

// Surnames the code page has no capital of every letter for: "CôTÉ" and
// "GâTINEAU" as stored in capitals; no other ô or â.
const char* const frenchFamily = R"(
person 1
  surname  Côté
  given    Jean
  sex      M
  birth    1880 | Québec
person 2
  surname  Côté
  given    Pierre
  sex      M
person 3
  surname  Gâtineau
  given    Marie
  sex      F
marriage 1
  husband  2
  wife     3
  married  1879 | Québec
  children 1
)";

// A surname in capitals is drawn in Unicode capitals in every drawn chart,
// in its boxes, its title and the fan's legend, as SVG text and as the PDF's
// text; each line measured as it is drawn.
TEST_F(DrawnChartsTest, SurnamesAreDrawnInUnicodeCapitals) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    build(parseFixtureDescription(frenchFamily));
    struct Case {
        const char* kind;
        ChartDrawing (*draw)(FamilyNavigator&, std::int32_t, int);
        std::int32_t rin;
        std::vector<std::string> shown;
        // How many of them pdftotext reads as they stand, the first: the fan's turned lines it reads scattered.
        std::size_t levelInPdf;
    };
    const std::vector<Case> cases{
        {"pedigree",
         drawnPedigree,
         1,
         {"Pedigree of Jean CÔTÉ", "1 Jean CÔTÉ", "2 Pierre CÔTÉ", "3 Marie GÂTINEAU"},
         4},
        {"descendants",
         drawnDescendants,
         2,
         {"Descendants of Pierre CÔTÉ", "1 Pierre CÔTÉ", "+ Marie GÂTINEAU", "1.1 Jean CÔTÉ"},
         4},
        {"fan", drawnFan, 1, {"Fan chart of Jean CÔTÉ", "1 Jean CÔTÉ", "2 Pierre CÔTÉ", "3 Marie GÂTINEAU"}, 2},
    };
    for (const Case& chartCase : cases) {
        const ChartDrawing chart =
            drawn([&](FamilyNavigator& family) { return chartCase.draw(family, chartCase.rin, 3); });
        const std::string svg = svgChart(chart);
        MemoryWriter out;
        ASSERT_EQ(writeChartPdf(chart, a4Paper(), "french", out).failure, "") << chartCase.kind;
        const std::string path = folder.path + "/" + chartCase.kind + ".pdf";
        writeFile(path, out.bytes);
        const std::string pdfText = wordsOf(commandOutput("pdftotext " + path + " -"));
        for (std::size_t at = 0; at < chartCase.shown.size(); ++at) {
            const std::string& shown = chartCase.shown[at];
            EXPECT_NE(svg.find(">" + shown + "</text>"), std::string::npos) << chartCase.kind << ": " << shown;
            if (at < chartCase.levelInPdf) {
                EXPECT_NE(pdfText.find(shown), std::string::npos) << chartCase.kind << ": " << shown << "\n" << pdfText;
            }
        }
        for (const char* smallLetter : {"ô", "â"}) {
            EXPECT_EQ(svg.find(smallLetter), std::string::npos) << chartCase.kind;
            EXPECT_EQ(pdfText.find(smallLetter), std::string::npos) << chartCase.kind << "\n" << pdfText;
        }
        EXPECT_NE(pdfText.find("Â"), std::string::npos) << chartCase.kind << "\n" << pdfText;
    }
    // The width a line is set to is the width of the text drawn, Ô and Â
    // with their capitals' advances.
    const ChartDrawing chart = drawn([](FamilyNavigator& family) { return drawnDescendants(family, 2, 3); });
    const SetChart set = setChart(chart, ChartStyle{});
    for (const auto& lines : set.boxes) {
        for (const SetLine& line : lines) {
            const PdfFaceMetrics drawnWidth =
                measurePdfFace(line.bold ? PdfFace::sansBold : PdfFace::sans, {line.text});
            ASSERT_EQ(drawnWidth.advances.size(), 1U);
            EXPECT_NEAR(line.width, drawnWidth.advances[0] * set.style.fontSize, 1e-6) << line.text;
        }
    }
    // The text charts keep the code page's letters.
    const DirectorySource source(folder.prefix());
    FamilyNavigator family(source, counts);
    MemoryWriter text;
    FileTextRenderer file(TextEncoding::cp437, text);
    composeDescendants(family, 2, 3, file);
    EXPECT_NE(text.bytes.find("Jean C\x93T\x90"), std::string::npos) << text.bytes;
}

}  // namespace
