// A report as a document and its renderers: one worksheet of a fixture
// rendered by each renderer gives the bytes the program made before there
// were renderers (recorded from it); the document holds the individuals'
// names with their RINs; the safe file writer's ways of going well and
// failing.
#include "database/fileset.h"
#include "document/document.h"
#include "driver/channel.h"
#include "fixture_builder.h"
#include "headless.h"
#include "output/destination.h"
#include "pdf_readback.h"
#include "recorded_printspool.h"
#include "render/filetext.h"
#include "render/pdfreport.h"
#include "render/printerstream.h"
#include "render/screentext.h"
#include "report/worksheet.h"
#include "test_database.h"
#include "test_files.h"
#include "ui/console.h"
#include "unix_only.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

// Erik (RIN 1) with both parents, a wife of long names and places, a
// daughter with a husband and a grandchild, a son whose marriage has no wife
// in it, and two lines of notes.
const char* const family = R"(
person 1
  surname  Lindqvist
  given    Erik, Johan
  sex      M
  birth    12 MAR 1821 | Göteborg, , Västergötland, Sverige
  christening 18 MAR 1821 | Göteborg
  death    3 NOV 1889 | Québec
  id       EJL-1821
  note     Erik learned the cooper's trade in Göteborg.
  note     He sailed for Québec in 1848.
person 2
  surname  Lindqvist
  given    Nils
  sex      M
person 3
  surname  Berg
  given    Karin
  sex      F
person 4
  surname  Côté
  given    Marie-Louise, Angélique
  sex      F
  birth    ABT 1825 | Québec
person 5
  surname  Lindqvist
  given    Anna
  sex      F
  birth    1851 | Québec
person 6
  surname  Lindqvist
  given    Olof
  sex      M
  birth    1853 | Québec
person 7
  surname  Tremblay
  given    Joseph
  sex      M
person 8
  surname  Tremblay
  given    Marie
  sex      F
  birth    1872 | Montréal
marriage 1
  husband  2
  wife     3
  children 1
marriage 2
  husband  1
  wife     4
  married  24 JUN 1849 | Québec-Ville-Bas, Québec-Comté-Est, Bas-Canada-Prov., Amérique-du-Nord
  children 6, 5
marriage 3
  husband  7
  wife     5
  married  1870 | Montréal
  children 8
marriage 4
  husband  6
)";

// Erik's worksheet with its notes, as the program wrote it before.
const std::string fileCp437 =
    "                       Worksheet for Erik Johan LINDQVIST\r\n"
    "RIN:  1            Sex: M                                       ID: EJL-1821\r\n"
    "Birth: 12 Mar 1821 at G\224teborg, ____________, V\204sterg\224tland, Sverige\r\n"
    "\r\n"
    "Father: Nils LINDQVIST\r\n"
    "\r\n"
    "Mother: Karin BERG\r\n"
    "\r\n"
    "Christening: 18 Mar 1821 at G\224teborg, ____________, ____________, ____________\r\n"
    "Death: 3 Nov 1889 at Qu\202bec, ____________, ____________, ____________\r\n"
    "Burial: ___ ____ _____ at ____________, ____________, ____________, ____________\r\n"
    "\r\n"
    "Spouse: Marie-Louise Ang\202lique C\223T\220 marriage date: 24 Jun 1849 at Qu\202bec-Ville-Bas, "
    "Qu\202bec-Comt\202-Est, Bas-Canada-Prov., Am\202rique-du-Nord\r\n"
    "  Child: (F) Anna LINDQVIST ___ ____ 1851 Qu\202bec, ____________, ____________, ____________\r\n"
    "    husband: Joseph TREMBLAY marriage date: ___ ____ 1870 at Montr\202al, ____________, ____________, "
    "____________\r\n"
    "        grandchild: (F) Marie TREMBLAY  ___ ____ 1872 at Montr\202al, ____________, ____________, ____________\r\n"
    "  Child: (M) Olof LINDQVIST ___ ____ 1853 Qu\202bec, ____________, ____________, ____________\r\n"
    "    wife:  marriage date: ___ ____ _____ at ____________, ____________, ____________, ____________\r\n"
    "\r\n"
    "NOTES:\r\n"
    "Erik learned the cooper's trade in G\224teborg.\r\n"
    "He sailed for Qu\202bec in 1848.\r\n";

// The same 22 lines as fileCp437, but each ends in a line feed alone and the accented letters are
// UTF-8: the ö of Göteborg is one byte, \224, there and two bytes here. The literals hold the
// letters as they stand in this source, so the source must stay UTF-8.
const std::string fileUtf8 =
    "                       Worksheet for Erik Johan LINDQVIST\n"
    "RIN:  1            Sex: M                                       ID: EJL-1821\n"
    "Birth: 12 Mar 1821 at Göteborg, ____________, Västergötland, Sverige\n"
    "\n"
    "Father: Nils LINDQVIST\n"
    "\n"
    "Mother: Karin BERG\n"
    "\n"
    "Christening: 18 Mar 1821 at Göteborg, ____________, ____________, ____________\n"
    "Death: 3 Nov 1889 at Québec, ____________, ____________, ____________\n"
    "Burial: ___ ____ _____ at ____________, ____________, ____________, ____________\n"
    "\n"
    "Spouse: Marie-Louise Angélique CÔTÉ marriage date: 24 Jun 1849 at Québec-Ville-Bas, Québec-Comté-Est, "
    "Bas-Canada-Prov., Amérique-du-Nord\n"
    "  Child: (F) Anna LINDQVIST ___ ____ 1851 Québec, ____________, ____________, ____________\n"
    "    husband: Joseph TREMBLAY marriage date: ___ ____ 1870 at Montréal, ____________, ____________, ____________\n"
    "        grandchild: (F) Marie TREMBLAY  ___ ____ 1872 at Montréal, ____________, ____________, ____________\n"
    "  Child: (M) Olof LINDQVIST ___ ____ 1853 Québec, ____________, ____________, ____________\n"
    "    wife:  marriage date: ___ ____ _____ at ____________, ____________, ____________, ____________\n"
    "\n"
    "NOTES:\n"
    "Erik learned the cooper's trade in Göteborg.\n"
    "He sailed for Québec in 1848.\n";

// Differs from the file in its control bytes and in the line width. The spouse line has 136
// characters and is broken after 135, leaving the "d" on a line of its own. The control bytes
// before "Birth" stand in a literal of their own because a hex escape takes every hex digit that
// follows: "\x04Birth" would be read as \x04B and then "irth". Octal escapes stop after three
// digits, which is why "\202bec" can be written in one piece.
const std::string printerStream =
    "                       Worksheet for Erik Johan LINDQVIST\r\n"
    "RIN:  1            Sex: M                                       ID: EJL-1821\r\n"
    "\x0F\x1B\x4E\x04"
    "Birth: 12 Mar 1821 at G\224teborg, ____________, V\204sterg\224tland, Sverige\r\n"
    "\x12\n"
    "Father: Nils LINDQVIST\r\n"
    "\r\n"
    "Mother: Karin BERG\r\n"
    "\x0F\x1B\x4E\x04\r\n"
    "Christening: 18 Mar 1821 at G\224teborg, ____________, ____________, ____________\r\n"
    "Death: 3 Nov 1889 at Qu\202bec, ____________, ____________, ____________\r\n"
    "Burial: ___ ____ _____ at ____________, ____________, ____________, ____________\r\n"
    "\r\n"
    "Spouse: Marie-Louise Ang\202lique C\223T\220 marriage date: 24 Jun 1849 at Qu\202bec-Ville-Bas, "
    "Qu\202bec-Comt\202-Est, Bas-Canada-Prov., Am\202rique-du-Nor\r\n"
    "d\r\n"
    "  Child: (F) Anna LINDQVIST ___ ____ 1851 Qu\202bec, ____________, ____________, ____________\r\n"
    "    husband: Joseph TREMBLAY marriage date: ___ ____ 1870 at Montr\202al, ____________, ____________, "
    "____________\r\n"
    "        grandchild: (F) Marie TREMBLAY  ___ ____ 1872 at Montr\202al, ____________, ____________, ____________\r\n"
    "  Child: (M) Olof LINDQVIST ___ ____ 1853 Qu\202bec, ____________, ____________, ____________\r\n"
    "    wife:  marriage date: ___ ____ _____ at ____________, ____________, ____________, ____________\r\n"
    "\r\n"
    "NOTES:\r\n"
    "Erik learned the cooper's trade in G\224teborg.\r\n"
    "He sailed for Qu\202bec in 1848.\r\n"
    "\x12\x0C\r\n";

// The screen breaks lines at 80 columns, in the middle of a word if need be: the spouse line is
// cut after "Ville-B". Six of the 22 lines are too long, which makes 28 rows. A row that starts
// with a blank after a break keeps it, while trailing blanks are gone because screenText removes
// them. The letters are code page 437 bytes, as in the file.
const std::vector<std::string> screenRows = {
    "                       Worksheet for Erik Johan LINDQVIST",
    "RIN:  1            Sex: M                                       ID: EJL-1821",
    "Birth: 12 Mar 1821 at G\224teborg, ____________, V\204sterg\224tland, Sverige",
    "",
    "Father: Nils LINDQVIST",
    "",
    "Mother: Karin BERG",
    "",
    "Christening: 18 Mar 1821 at G\224teborg, ____________, ____________, ____________",
    "Death: 3 Nov 1889 at Qu\202bec, ____________, ____________, ____________",
    "Burial: ___ ____ _____ at ____________, ____________, ____________, ____________",
    "",
    "Spouse: Marie-Louise Ang\202lique C\223T\220 marriage date: 24 Jun 1849 at Qu\202bec-Ville-B",
    "as, Qu\202bec-Comt\202-Est, Bas-Canada-Prov., Am\202rique-du-Nord",
    "  Child: (F) Anna LINDQVIST ___ ____ 1851 Qu\202bec, ____________, ____________, __",
    "__________",
    "    husband: Joseph TREMBLAY marriage date: ___ ____ 1870 at Montr\202al, _________",
    "___, ____________, ____________",
    "        grandchild: (F) Marie TREMBLAY  ___ ____ 1872 at Montr\202al, ____________,",
    " ____________, ____________",
    "  Child: (M) Olof LINDQVIST ___ ____ 1853 Qu\202bec, ____________, ____________, __",
    "__________",
    "    wife:  marriage date: ___ ____ _____ at ____________, ____________, ________",
    "____, ____________",
    "",
    "NOTES:",
    "Erik learned the cooper's trade in G\224teborg.",
    "He sailed for Qu\202bec in 1848.",
};

// Gives each test a folder of its own with the family's database in it, and one way to compose
// Erik's worksheet, so that a test has just its sink to choose.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless screen is not part of this object, so it is put back before each test;
        // otherwise a test could read what an earlier one left.
        headless::reset();
        buildFixture(folder.path, family);
    }
    // Every output compared in these tests comes from this one call, for RIN 1. The sink may be a
    // renderer, a channel's document or a kept ReportDocument, so a difference between two outputs
    // lies in the rendering and not in what was composed.
    void compose(DocumentSink& sink) { composeWorksheetIn(folder.prefix(), 1, true, sink); }

    // path names the directory itself, while prefix() is put straight in front of a file name, as
    // in prefix() + "out.txt".
    TempDir folder;
    DatabaseCounts counts;
};

// The rows of the screen, the scrolled-off ones first, without their
// trailing blanks, down to the last row written.
std::vector<std::string> screenText(const std::deque<ScreenRow>& scrolledOff) {
    std::vector<std::string> rows;
    auto add = [&rows](std::string row) {
        // For a row of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps round to
        // 0, so the whole row is erased and an empty row is added.
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    };
    // These rows left the top of the screen first, so they must come before the rows still shown.
    // The cast keeps each glyph as its single code page 437 byte.
    for (const ScreenRow& row : scrolledOff) {
        std::string text;
        for (const Cell& cell : row) text += static_cast<char>(cell.glyph);
        add(text);
    }
    // Rows count from 1, and the cursor is taken to stand on the row below the last one written,
    // so its own row is left out: with the cursor on row 5, rows 1 to 4 are read.
    for (int row = 1; row < cursorRow(); ++row) add(headless::shownText(row));
    return rows;
}

// Expected and actual rows both become one text with a line per row, so a mismatch is shown as a
// difference of lines, and an empty row still counts.
std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

TEST_F(DocumentTest, EachRendererGivesTheBytesOfBefore) {
    // Each way of rendering is a function run inside the loop below, so whatever it sets up, such
    // as a cleared screen or an emptied queue, is done just before its own output is made. Two
    // pairs overlap on purpose: the printer and the print queue must give the same bytes, and the
    // two files the same lines in different encodings.
    const struct {
        const char* format;
        std::function<std::string()> render;
        std::string expected;
    } formats[] = {
        {"screen",
         [this] {
             // screenText reads from row 1 down to the cursor, so rows left from before would be
             // taken for part of the worksheet.
             clearScreen();
             ScreenTextRenderer screen;
             compose(screen);
             screen.finish();
             // The rows that scrolled away are kept in the renderer, so they are read while it
             // still exists and after it has finished.
             return joined(screenText(screen.scrolledOff));
         },
         joined(screenRows)},
        {"file, code page 437",
         [this] {
             // This case goes the program's way, through a channel to a file on disk, while the
             // UTF-8 case below uses the renderer directly on memory.
             ChannelOpening file = openFileChannel(folder.prefix() + "out.txt", "OUT.TXT");
             compose(reportDocument(*file.channel));
             // The report is finished before the file is read back, and an empty text means that
             // it went well. Reading bytes rather than text lines keeps the carriage returns in
             // the comparison.
             EXPECT_EQ(finishReport(*file.channel), "");
             std::vector<std::uint8_t> bytes = readFile(folder.prefix() + "out.txt");
             return std::string(bytes.begin(), bytes.end());
         },
         fileCp437},
        {"file, UTF-8",
         [this] {
             MemoryWriter memory;
             FileTextRenderer text(TextEncoding::utf8, memory);
             // No finish is needed here: once compose returns, the text is complete in memory.
             compose(text);
             return memory.bytes;
         },
         fileUtf8},
        {"printer",
         [this] {
             // The width and the writer are declared ahead of the renderer, so they outlive it.
             int width = printerNormalWidth;
             MemoryWriter memory;
             PrinterStreamRenderer printer(width, memory);
             compose(printer);
             // The printer's renderer, unlike the file's, has to be finished before its bytes are
             // compared.
             printer.finish();
             return memory.bytes;
         },
         printerStream},
        {"print queue",
         [this] {
             // The recorded jobs are shared beyond this test, so they are cleared first; job 0 is
             // then the one printed here.
             recordedspool::reset();
             int width = printerNormalWidth;
             std::unique_ptr<ReportChannel> printer = openPrinterChannel(width);
             compose(reportDocument(*printer));
             EXPECT_EQ(finishReport(*printer), "");
             // at(0) throws if nothing was printed, so a missing job fails the test instead of
             // reading past the end of the list.
             return recordedspool::printedJobs().at(0);
         },
         printerStream},
    };
    for (const auto& [format, render, expected] : formats) {
        // The expectation is the same line for every format, so the trace is what tells which one
        // failed; the loop goes on to the others after a failure.
        SCOPED_TRACE(format);
        EXPECT_EQ(render(), expected);
    }
}

// The PDF puts the printer's lines where the printer puts them: every word
// of two worksheets, a page break between them, on the page and at the place
// the PDF of the printer's stream had it (recorded from it, with
// KINSCRIBE_UPDATE_GOLDEN set written there again), in the monospace font.
TEST_F(DocumentTest, ThePdfIsThatOfThePrintersStream) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    MemoryWriter memory;
    int width = printerNormalWidth;
    PdfReportRenderer pdf(width, memory);
    // A renderer that could not start would make everything after it meaningless, so the test
    // stops here with the reason.
    ASSERT_EQ(pdf.startFailure(), "");
    compose(pdf);
    // The same worksheet is composed twice with a break between, so the second copy shows that
    // positions start again on a new page.
    pdf.pageBreak();
    compose(pdf);
    ASSERT_EQ(pdf.finish(), "");
    const std::string path = folder.prefix() + "erik.pdf";
    // pdfWords and the other readers take a path, so the finished bytes are first written to a
    // file in the test's folder.
    writeFile(path, memory.bytes);
    const std::vector<PdfWord> words = pdfWords(path);

    const std::string golden = std::string(KINSCRIBE_GOLDEN_DIR) + "/worksheet_erik_pdf_words.txt";
    // With the variable set, the recorded words are replaced by those of this run and then read
    // back, so such a run compares the PDF with itself. The changed file has to be looked over
    // before it is kept.
    if (std::getenv("KINSCRIBE_UPDATE_GOLDEN") != nullptr) writeFile(golden, pdfWordsText(words));
    const std::vector<std::uint8_t> bytes = readFile(golden);
    const std::vector<PdfWord> before = pdfWordsOfText(std::string(bytes.begin(), bytes.end()));
    // The loop counts over the new words but also indexes the recorded ones, so unequal lengths
    // must end the test here.
    ASSERT_EQ(words.size(), before.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(before[i].text);
        EXPECT_EQ(words[i].page, before[i].page);
        EXPECT_EQ(words[i].text, before[i].text);
        // Page and text must match exactly, while the four edges of a word may differ by up to
        // 0.01, which allows for small rounding differences in the coordinates.
        EXPECT_NEAR(words[i].xMin, before[i].xMin, 0.01);
        EXPECT_NEAR(words[i].yMin, before[i].yMin, 0.01);
        EXPECT_NEAR(words[i].xMax, before[i].xMax, 0.01);
        EXPECT_NEAR(words[i].yMax, before[i].yMax, 0.01);
    }
    EXPECT_EQ(pdfPageCount(path), 2);
    // The blank after the name is part of the search: it keeps a longer name that begins the same
    // way, such as a bold variant, from passing for this font.
    EXPECT_NE(pdfFonts(path).find("DejaVuSansMono "), std::string::npos) << pdfFonts(path);
}

// Every name of the worksheet is a name piece with its individual's RIN; the
// wife that Olof's marriage lacks is a name of none.
TEST_F(DocumentTest, TheNamesCarryTheirRins) {
    // Here the sink keeps the pieces instead of rendering them, so the test can look at their
    // kinds and RINs, which the rendered text no longer shows.
    ReportDocument document;
    compose(document);
    std::vector<std::pair<std::string, std::int32_t>> names;
    std::vector<std::string> headings;
    // Pieces are taken in the order they were composed, so the lists below check the order on the
    // worksheet too.
    for (const ReportDocument::Piece& piece : document.pieces) {
        if (piece.kind == PieceKind::name) names.emplace_back(piece.text, piece.rin);
        if (piece.kind == PieceKind::title || piece.kind == PieceKind::heading) headings.push_back(piece.text);
    }
    // The order is that of the worksheet: Anna's husband and daughter come before her brother
    // Olof, and Anna herself comes before him although the fixture lists the children as 6, 5. The
    // names are held in code page 437. The missing wife is an empty name with RIN 0, which stands
    // for nobody.
    EXPECT_EQ(names, (std::vector<std::pair<std::string, std::int32_t>>{
                         {"Erik Johan LINDQVIST", 1},
                         {"Nils LINDQVIST", 2},
                         {"Karin BERG", 3},
                         {"Marie-Louise Ang\202lique C\223T\220", 4},
                         {"Anna LINDQVIST", 5},
                         {"Joseph TREMBLAY", 7},
                         {"Marie TREMBLAY", 8},
                         {"Olof LINDQVIST", 6},
                         {"", 0},
                     }));
    // The title ends in a blank because the name after it is a piece of its own, the first in the
    // list above.
    EXPECT_EQ(headings, (std::vector<std::string>{"Worksheet for ", "NOTES:"}));

    // Rendered afterwards, the kept document is the worksheet.
    MemoryWriter memory;
    FileTextRenderer text(TextEncoding::cp437, memory);
    // Rendering from the kept pieces must give the same bytes as composing straight into the
    // file's renderer, so the document has to hold everything a renderer needs.
    document.renderTo(text);
    EXPECT_EQ(memory.bytes, fileCp437);
}

// The safe file writer: the file in place whole, or the name keeping what it
// had and nothing left beside it.
TEST(SafeFileWriterTest, WholeOrNotAtAll) {
    TempDir folder;
    // Three full buffers and five bytes more, so data has to leave the buffer while writing goes
    // on and a partly filled buffer is left for the end.
    const std::string bigger(3 * destinationBufferSize + 5, 'x');
    // An unfinished write must leave "old" under the name even when more than a buffer was
    // written. /dev/full is the Linux device on which every write fails for lack of space, so a
    // full disk can be tested without filling one; with three bytes written, the failure is seen
    // when the file is closed. Where a case ends before the contents are read, `after` stays empty
    // and is not compared.
    const struct {
        const char* what;
        std::string path;  // in the folder unless absolute
        std::string bytes;
        bool closed;  // else left unfinished
        std::string createFailure;
        std::string closeFailure;
        std::string after;  // what the name holds after
    } cases[] = {
        {"written", "old.txt", "new\r\n", true, "", "", "new\r\n"},
        {"more than a buffer holds", "old.txt", bigger, true, "", "", bigger},
        {"a new file", "new.txt", "new", true, "", "", "new"},
        {"left unfinished", "old.txt", bigger, false, "", "", "old"},
        {"in no directory", "no/such/out.txt", "", true, missingDirectoryText(), "", ""},
        {"a full disk", "/dev/full", "new", true, "", diskFullText(), ""},
        {"a full disk, unfinished", "/dev/full", bigger, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same folder: old.txt holding "old" and no new.txt, whatever
        // the case before left. Removing a file that is not there is no error.
        writeFile(folder.prefix() + "old.txt", std::string("old"));
        std::filesystem::remove(folder.prefix() + "new.txt");
        // A path that starts with a slash is used as it stands, so that the device is reached; the
        // others go into the temporary folder.
        const std::string path = c.path.front() == '/' ? c.path : folder.prefix() + c.path;
        {
            // The block ends the writer's life before the folder is looked at. The unfinished
            // cases depend on this, since it is the destructor that must give up the write and
            // leave nothing behind.
            SafeFileWriter file;
            ASSERT_EQ(file.create(path), c.createFailure);
            // Without a created file there is nothing to write or close, so the case ends here.
            if (!c.createFailure.empty()) continue;
            file.write(c.bytes);
            if (c.closed) {
                EXPECT_EQ(file.close(), c.closeFailure);
                // The failure stays readable after close and is the same text that close returned,
                // empty when all went well.
                EXPECT_EQ(file.failure(), c.closeFailure);
            }
        }
        // Nothing beside the files but what they were.
        std::vector<std::string> entries = folderEntries(folder.path);
        // old.txt is there in every case and new.txt in one, so two entries are right for that
        // case and one for the others. A working file left beside them would raise the count.
        EXPECT_EQ(entries.size(), c.path == "new.txt" ? 2u : 1u);
        // The device is not read back: reading /dev/full gives zero bytes without end.
        if (c.path.front() == '/') continue;
        std::vector<std::uint8_t> bytes = readFile(path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.after);
    }
}

}  // namespace
