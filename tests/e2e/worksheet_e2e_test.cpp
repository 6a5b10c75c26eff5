// One worksheet from the identify menu to its closing prompt, in a real
// terminal: the output menu and its questions, the worksheet in a file (read
// back byte for byte), on the screen, and printed through a CUPS scheduler of
// the test's own whose queue captures the job.
#include "cups_scheduler.h"
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "pdf_readback.h"
#include "small_filesystem.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::answerNotes;
using e2e::coloured;
using e2e::fileBytes;
using e2e::identifyMenuReturns;
using e2e::Screen;
using e2e::screenBecomes;
using e2e::textAppears;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// Erik (RIN 1) has parents, two marriages with children, a grandchild and
// notes longer than one notes record, with accented names and places. Nora
// (RIN 12) has names of 16 characters, so that her heading is 81 characters
// long, and a marriage line of 175. RIN 11 is a deleted record.
constexpr const char* family = R"(
person 1
  surname     Lindqvist
  given       Erik, Johan
  sex         M
  birth       12 MAR 1821 | Göteborg, , Västergötland, Sverige
  christening 18 MAR 1821 | Göteborg
  death       3 NOV 1889 | Malmö
  burial      7 NOV 1889 | Malmö
  id          EJL-1821
  note        Erik learned the cooper's trade in Göteborg and sailed for Québec in 1848,
  note        where he married Marie-Louise Côté; after her death he went home to Malmö
  note        with their two children and married Åsa Ström there.
  note
  note        Sources: the Göteborg church book, the passenger list of 1848, the Malmö
  note        census of 1870 and the family bible, which agrees with the church book.
person 2
  surname  Lindqvist
  given    Anders
  sex      M
person 3
  surname  Öberg
  given    Brita
  sex      F
person 4
  surname  Côté
  given    Marie-Louise
  sex      F
person 5
  surname  Ström
  given    Åsa
  sex      F
person 6
  surname  Lindqvist
  given    Karl
  sex      M
  birth    5 MAY 1851 | Québec
person 7
  surname  Lindqvist
  given    Anna
  sex      F
  birth    1853
person 8
  surname  Lindqvist
  given    Sven
  sex      M
  birth    ABT 1862 | Malmö
person 9
  surname  Berg
  given    Ida
  sex      F
person 10
  surname  Lindqvist
  given    Nils
  sex      M
  birth    2 FEB 1880 | Malmö
person 11
  surname  Lindqvist
  given    Olof
  sex      D
person 12
  surname  Abcdefghijklmnop
  given    Nora-Bcdefghijkl, Cdefghijklmnopqr, Defghijklmnopqrs
  sex      F
person 13
  surname  Zyxwvutsrqponmlk
  given    Yxwvutsrqponmlkj, Xwvutsrqponmlkji, Wvutsrqponmlkjih
  sex      M
marriage 1
  husband  2
  wife     3
  children 1
marriage 2
  husband  1
  wife     4
  married  10 JUN 1850 | Québec
  children 6, 7
marriage 3
  husband  1
  wife     5
  married  ABT 1860 | Malmö
  children 8
marriage 4
  husband  6
  wife     9
  married  1878
  children 10
marriage 5
  husband  13
  wife     12
  married  1 JAN 1900 | Efghijklmnopqrst, Fghijklmnopqrstu, Ghijklmnopqrstuv, Hijklmnopqrstuvw
)";

constexpr int erikRin = 1;
constexpr int deletedRin = 11;
constexpr int noraRin = 12;

const std::vector<std::string> databaseFiles = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"};

// --- The worksheets as the file holds them (code page 437, CR LF) -----------

std::string lines(std::initializer_list<std::string> texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "\r\n";
    return joined;
}

const std::string noPlace = "____________, ____________, ____________, ____________";
const std::string noDate = " ___ ____ _____";
const std::string noParent(27, '_');
const std::string malmo = "Malm\x94, ____________, ____________, ____________";
const std::string quebec = "Qu\x82"
                           "bec, ____________, ____________, ____________";

// The lines split their literals to end a hex escape or to wrap a long line.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const std::string erikNotes = lines({
    "",
    "NOTES:",
    "Erik learned the cooper's trade in G\x94teborg and sailed for Qu\x82"
    "bec in 1848,",
    "where he married Marie-Louise C\x93t\x82; after her death he went home to Malm\x94",
    "with their two children and married \x8F"
    "sa Str\x94m there.",
    "",
    "Sources: the G\x94teborg church book, the passenger list of 1848, the Malm\x94",
    "census of 1870 and the family bible, which agrees with the church book.",
});

// Without the notes: the file ends after the last marriage line.
const std::string erikWithoutNotes = lines({
    std::string(23, ' ') + "Worksheet for Erik Johan LINDQVIST",
    "RIN:  1 " + std::string(11, ' ') + "Sex: M" + std::string(39, ' ') + "ID: EJL-1821",
    "Birth: 12 Mar 1821 at G\x94teborg, ____________, V\x84sterg\x94tland, Sverige",
    "",
    "Father: Anders LINDQVIST",
    "",
    "Mother: Brita \x99"
    "BERG",
    "",
    "Christening: 18 Mar 1821 at G\x94teborg, ____________, ____________, ____________",
    "Death: 3 Nov 1889 at " + malmo,
    "Burial: 7 Nov 1889 at " + malmo,
    "",
    "Spouse: Marie-Louise C\x93T\x90 marriage date: 10 Jun 1850 at " + quebec,
    "  Child: (F) Anna LINDQVIST ___ ____ 1853 " + noPlace,
    "    No marriage",
    "  Child: (M) Karl LINDQVIST 5 May 1851 " + quebec,
    "    wife: Ida BERG marriage date: ___ ____ 1878 at " + noPlace,
    "        grandchild: (M) Nils LINDQVIST  2 Feb 1880 at " + malmo,
    "",
    "Spouse: \x8F"
    "sa STR\x99M marriage date: ABT  ___ ____ 1860 at " +
        malmo,
    "  Child: (M) Sven LINDQVIST ABT  ___ ____ 1862 " + malmo,
    "    No marriage",
});
const std::string erikWorksheet = erikWithoutNotes + erikNotes;

const std::string noraHeading = "Worksheet for Nora-Bcdefghijkl Cdefghijklmnopqr Defghijklmnopqrs ABCDEFGHIJKLMNOP";
const std::string noraWorksheet = lines({
    noraHeading,
    "RIN:  12 " + std::string(10, ' ') + "Sex: F" + std::string(39, ' ') + "ID: ",
    "Birth:" + noDate + " at " + noPlace,
    "",
    "Father: " + noParent,
    "",
    "Mother: " + noParent,
    "",
    "Christening:" + noDate + " at " + noPlace,
    "Death:" + noDate + " at " + noPlace,
    "Burial:" + noDate + " at " + noPlace,
    "",
    "Spouse: Yxwvutsrqponmlkj Xwvutsrqponmlkji Wvutsrqponmlkjih ZYXWVUTSRQPONMLK marriage date: 1 Jan 1900 at "
    "Efghijklmnopqrst, Fghijklmnopqrstu, Ghijklmnopqrstuv, Hijklmnopqrstuvw",
    "",
    "NOTES:",
});
// NOLINTEND(bugprone-suspicious-missing-comma)

const std::string condensedOn = "\x0F\x1B\x4E\x04";

// What the printer gets for a worksheet that the file holds as fileText:
// condensed print before "Birth:", normal print and one line feed in place of
// the empty line after it, condensed print again before the empty line ahead
// of "Christening:", page eject at the end; a line longer than the width in
// force (80 until the run's first condensed print, 135 from then on) goes on
// on the next printed line.
std::string printerBytes(const std::string& fileText, int widthAtStart) {
    std::vector<std::string> pieces = e2e::crLfLines(fileText);
    if (pieces.size() < 9 || pieces[2].rfind("Birth:", 0) != 0 || !pieces[3].empty() || !pieces[7].empty() ||
        pieces[8].rfind("Christening:", 0) != 0) {
        ADD_FAILURE() << "not a worksheet:\n" << fileText;
        return {};
    }
    std::string printed;
    int width = widthAtStart;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i == 2 || i == 7) {
            printed += condensedOn;
            width = 135;
        }
        if (i == 3) {
            printed += "\x12\x0A";
            continue;
        }
        const std::string& line = pieces[i];
        for (std::size_t start = 0; start < line.size(); start += static_cast<std::size_t>(width)) {
            if (start > 0) printed += "\r\n";
            printed += line.substr(start, static_cast<std::size_t>(width));
        }
        if (i + 1 < pieces.size()) printed += "\r\n";
    }
    return printed + "\x12\x0C\r\n";
}

// The glyphs of the code page 437 bytes the family uses.
std::string glyphOf(char byte) {
    static const std::map<unsigned char, std::string> accented = {{0x82, "\u00E9"}, {0x84, "\u00E4"}, {0x8F, "\u00C5"},
                                                                  {0x90, "\u00C9"}, {0x93, "\u00F4"}, {0x94, "\u00F6"},
                                                                  {0x99, "\u00D6"}};
    auto c = static_cast<unsigned char>(byte);
    if (c >= 0x20 && c < 0x7F) return std::string(1, byte);
    auto found = accented.find(c);
    return found != accented.end() ? found->second : "?";
}

// --- Reading the screen ------------------------------------------------------

// The text from (row, column) on, through the end of the screen.
std::string textFrom(const Screen& screen, int row, int column) {
    std::string text = screen.text(row, column, e2e::screenColumns - column + 1);
    for (int next = row + 1; next <= e2e::screenRows; ++next) text += screen.rowText(next);
    return text;
}

// The rows a worksheet takes on the screen, written from the top of a cleared
// screen: 80 columns a row, a line that fills its last row to column 80
// taking no row more, and last the empty row the cursor ends on.
std::vector<std::vector<std::string>> worksheetRows(const std::string& fileText) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : e2e::crLfLines(fileText)) {
        std::vector<std::string> glyphs;
        for (char byte : line) glyphs.push_back(glyphOf(byte));
        std::size_t start = 0;
        do {
            std::size_t end = std::min(start + e2e::screenColumns, glyphs.size());
            rows.emplace_back(glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                              glyphs.begin() + static_cast<std::ptrdiff_t>(end));
            start = end;
        } while (start < glyphs.size());
    }
    return rows;
}

// The worksheet's rows from first on, in 15 on 0, on rows 1 to 23, and the
// closing prompt on row 24 from column 30 in 14 on 4 (over the cursor's empty
// row when the stop shows the worksheet's end), the read-back's keys named
// before it and after it.
Screen worksheetView(const std::vector<std::vector<std::string>>& rows, std::size_t first) {
    const std::size_t last = std::min(rows.size(), first + 23);
    Screen screen;
    for (std::size_t r = first; r < last; ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            e2e::Cell& cell = screen.at(static_cast<int>(r - first) + 1, static_cast<int>(c) + 1);
            cell.glyph = rows[r][c];
            cell.foreground = 15;
        }
    }
    // Row 24: the prompt, and the keys of the read-back beside it in the
    // worksheet's colours.
    auto put = [&screen](int column, const std::string& text, int foreground, int background) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            e2e::Cell& cell = screen.at(24, column + static_cast<int>(i));
            cell.glyph = std::string(1, text[i]);
            cell.foreground = foreground;
            cell.background = background;
        }
    };
    put(1, "P/D/W - view  O - output", 15, 0);
    put(30, "Hit <Enter>", 14, 4);
    put(43, "Tab - next name", 15, 0);
    return screen;
}

// The screen a worksheet leaves: its last 24 rows (rows 1 to 24 scroll).
Screen screenAfterWorksheet(const std::string& fileText) {
    std::vector<std::vector<std::string>> rows = worksheetRows(fileText);
    return worksheetView(rows, rows.size() > 24 ? rows.size() - 24 : 0);
}

// --- Files -------------------------------------------------------------------

// Every file and folder under the directory, as relative paths.
std::set<std::string> listing(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        names.insert(fs::relative(entry.path(), directory).string());
    }
    return names;
}

// --- The program on the family -------------------------------------------------

// The family built into a folder of its own, the program started there on
// "1.  A:" and waiting in the identify menu.
class WorksheetRun : public testing::Test, public e2e::ProgramRun {
protected:
    void SetUp() override { buildFixture(folder.path().string(), family); }

    // The individual confirmed and an output picked in the output menu.
    AssertionResult pickOutput(int rin, const std::string& choiceKey) {
        if (auto menu = e2e::toOutputMenu(*session, rin); !menu) return menu;
        session->pressKeys({choiceKey});
        return AssertionSuccess();
    }

    // File, the name typed (Enter alone for an empty one), up to the next question.
    AssertionResult nameFile(int rin, const std::string& typed) {
        if (auto menu = e2e::toOutputMenu(*session, rin); !menu) return menu;
        return e2e::nameFile(*session, typed);
    }

    // A worksheet in a file, from the identify menu back to it; writtenAs is
    // the file it lands in, relative to the folder.
    AssertionResult writeToFile(int rin, const std::string& typed, const std::string& notesKey,
                                const std::string& writtenAs, const std::string& closingKey = "Enter") {
        return e2e::worksheetToFile(*session, folder.path(), rin, typed, notesKey, writtenAs, closingKey);
    }

    // A message of failure from row 23 on, in 14 on 4, that mentions each of
    // the texts and ends in the only "Hit <Enter>" on the screen: the closing
    // prompt of a worksheet that went out is not there. Any key then returns.
    AssertionResult failureReported(const std::vector<std::string>& mentioned) {
        auto prompts = [](const Screen& screen) {
            std::string text = textFrom(screen, 23, 1);
            int count = 0;
            for (std::size_t at = text.find("Hit <Enter>"); at != std::string::npos;
                 at = text.find("Hit <Enter>", at + 1)) {
                ++count;
            }
            return count;
        };
        auto shown = e2e::screenShows(
            *session, [&](const Screen& screen) { return prompts(screen) > 0; }, "a message from row 23 on");
        if (!shown) return shown;
        const Screen screen = session->lastScreen();
        if (prompts(screen) != 1) {
            return AssertionFailure() << "a closing prompt beside the message:\n" << screen.dump();
        }
        if (screen.at(23, 1).foreground != 14 || screen.at(23, 1).background != 4) {
            return AssertionFailure() << "the message is not in 14 on 4:\n" << screen.dump();
        }
        std::string message = textFrom(screen, 23, 1);
        for (const std::string& text : mentioned) {
            if (message.find(text) == std::string::npos) {
                return AssertionFailure() << "the message does not say '" << text << "':\n" << screen.dump();
            }
        }
        session->pressKeys({"F1"});
        return identifyMenuReturns(*session);
    }
};

// --- The file ------------------------------------------------------------------

using FileOutput = WorksheetRun;

TEST_F(FileOutput, NamesAreTakenTheDosWayAndTheFileHoldsTheWorksheet) {
    fs::create_directory(folder.path() / "sub");
    ASSERT_TRUE(startAtIdentifyMenu());
    const struct {
        const char* typed;
        const char* writtenAs;  // relative to the working directory
        const char* closingKey;
    } cases[] = {
        {"", "PRINT.DAT", "Enter"},
        {"worksheet.txt", "worksheet.txt", "F1"},
        {"SUB\\OUT.TXT", "sub/OUT.TXT", "q"},
    };
    std::set<std::string> expected = listing(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(writeToFile(erikRin, c.typed, "Enter", c.writtenAs, c.closingKey));
        // Code page 437 as stored, CR LF, no control byte of the printer.
        EXPECT_EQ(fileBytes(folder.path() / c.writtenAs), erikWorksheet);
        expected.insert(c.writtenAs);
    }
    EXPECT_EQ(listing(folder.path()), expected) << "a file under another name or in another folder";
}

// A name ending in .pdf gets the PDF of what the printer would get, read
// back with pdftotext: Nora's heading broken at 80 each time, since a PDF
// file leaves the run's printer width as it was; Erik's accented names, his
// wife's surname in Unicode capitals.
TEST_F(FileOutput, APdfFileReadsBackAsThePrintedWorksheet) {
    ASSERT_TRUE(startAtIdentifyMenu());
    const struct {
        int rin;
        const char* typed;
        const std::string& fileText;
    } cases[] = {
        {noraRin, "nora.pdf", noraWorksheet},
        {noraRin, "NORA2.PDF", noraWorksheet},
        {erikRin, "erik.Pdf", erikWorksheet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(writeToFile(c.rin, c.typed, "Enter", c.typed));
        std::string pdf = (folder.path() / c.typed).string();
        EXPECT_EQ(fileBytes(pdf).substr(0, 5), "%PDF-");
        EXPECT_EQ(collapsedBlanks(pdfTextLines(pdf)),
                  collapsedBlanks(inUnicodeCapitals(printedLines(printerBytes(c.fileText, 80)))));
    }
    std::string erikText = pdfLayoutText((folder.path() / "erik.Pdf").string());
    for (const char* name : {"Côté", "Åsa Ström", "Göteborg"})
        EXPECT_NE(erikText.find(name), std::string::npos) << name;
}

TEST_F(FileOutput, AnExistingFileIsRewrittenOnlyAfterY) {
    ASSERT_TRUE(startAtIdentifyMenu());
    const struct {
        const char* typed;
        const char* file;
        const char* key;
    } cases[] = {
        {"old.txt", "old.txt", "Y"},    {"", "PRINT.DAT", "n"},      {"old.txt", "old.txt", "Escape"},
        {"OLD.TXT", "old.txt", "Left"}, {"old.txt", "old.txt", "y"},
    };
    const std::string oldContents = "kept\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.key);
        fs::path file = folder.path() / c.file;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << oldContents;
        std::string named = *c.typed != '\0' ? c.typed : "PRINT.DAT";
        ASSERT_TRUE(nameFile(erikRin, c.typed));
        ASSERT_TRUE(textAppears(*session, 18, 15, named + " already exists.  Overwrite it? (Y/N) "));
        session->pressKeys({c.key});
        bool yes = std::string(c.key) == "Y" || std::string(c.key) == "y";
        if (yes) {
            ASSERT_TRUE(answerNotes(*session, "Enter", 7, 1));
            ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
            session->pressKeys({"Enter"});
        }
        // A refusal goes back to the identify menu, not to the output menu.
        ASSERT_TRUE(identifyMenuReturns(*session));
        EXPECT_EQ(fileBytes(file), yes ? erikWorksheet : oldContents);
    }
}

TEST_F(FileOutput, TheDatabaseFilesAreNeverWritten) {
    ASSERT_TRUE(startAtIdentifyMenu());
    std::map<std::string, std::string> database;
    for (const std::string& name : databaseFiles) database[name] = fileBytes(folder.path() / name);
    const std::set<std::string> before = listing(folder.path());
    const std::string absolute = folder.path().string() + "/notes2.dat";
    for (const std::string& typed :
         {std::string("indiv2.dat"), std::string("MARR2.DAT"), std::string("A:name2.dat"), absolute}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(nameFile(erikRin, typed));
        ASSERT_TRUE(failureReported({typed}));
        EXPECT_EQ(listing(folder.path()), before);
        for (const auto& [name, bytes] : database) EXPECT_EQ(fileBytes(folder.path() / name), bytes) << name;
    }
}

TEST_F(FileOutput, AFileThatCannotBeCreatedIsReportedWithItsReason) {
    fs::create_directory(folder.path() / "sub");
    ASSERT_TRUE(startAtIdentifyMenu());
    const std::set<std::string> before = listing(folder.path());
    const struct {
        const char* typed;
        bool exists;  // a folder counts as an existing file: the overwrite question comes first
        const char* reason;
    } cases[] = {
        {"NOWHERE\\OUT.TXT", false, "No such file or directory"},
        {"sub", true, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(nameFile(erikRin, c.typed));
        if (c.exists) {
            ASSERT_TRUE(textAppears(*session, 18, 15, std::string(c.typed) + " already exists.  Overwrite it? (Y/N) "));
            session->pressKeys({"Y"});
        }
        ASSERT_TRUE(answerNotes(*session, "Enter", 7, 1));
        ASSERT_TRUE(failureReported({c.typed, c.reason}));
        EXPECT_EQ(listing(folder.path()), before);
    }
}

// Overwriting a file on a full disk: the old file stays whole and nothing is
// left beside it.
TEST_F(FileOutput, AFileOnAFullDiskIsReportedAndTheOldOneKept) {
    const fs::path full = folder.path() / "full";
    fs::create_directory(full);
    SmallFileSystem disk(full.string());
    if (!disk.mounted) GTEST_SKIP() << disk.why;
    std::ofstream(full / "old.txt", std::ios::binary) << "kept\r\n";
    disk.fill("filler");
    ASSERT_TRUE(startAtIdentifyMenu());
    ASSERT_TRUE(nameFile(erikRin, "full\\old.txt"));
    ASSERT_TRUE(textAppears(*session, 18, 15, "full\\old.txt already exists.  Overwrite it? (Y/N) "));
    session->pressKeys({"Y"});
    ASSERT_TRUE(answerNotes(*session, "Enter", 7, 1));
    ASSERT_TRUE(failureReported({"Cannot write full\\old.txt: No space left on device"}));
    EXPECT_EQ(fileBytes(full / "old.txt"), "kept\r\n");
    EXPECT_EQ(listing(full), (std::set<std::string>{"filler", "old.txt"}));
}

// Past a file-size limit (ulimit -f) the write fails and is said, as on a full
// disk, instead of the program ending without a word.
TEST_F(FileOutput, AFileSizeLimitIsReportedAndTheOldOneKept) {
    const fs::path limited = folder.path() / "limited.sh";
    std::ofstream(limited) << "#!/bin/sh\nulimit -f 1\nexec " KINSCRIBE_BINARY " \"$@\"\n";
    fs::permissions(limited, fs::perms::owner_all);
    std::ofstream(folder.path() / "old.txt", std::ios::binary) << "kept\r\n";
    e2e::SessionOptions options;
    options.program = limited.string();
    ASSERT_TRUE(startAtIdentifyMenu(options));
    ASSERT_TRUE(nameFile(erikRin, "old.txt"));
    ASSERT_TRUE(textAppears(*session, 18, 15, "old.txt already exists.  Overwrite it? (Y/N) "));
    session->pressKeys({"Y"});
    ASSERT_TRUE(answerNotes(*session, "Enter", 7, 1));
    ASSERT_TRUE(failureReported({"Cannot write old.txt: File too large"}));
    EXPECT_EQ(fileBytes(folder.path() / "old.txt"), "kept\r\n");
    EXPECT_EQ(listing(folder.path()).count("old.txt"), 1u);
    for (const std::string& name : listing(folder.path())) EXPECT_EQ(name.find(".kinscribe-"), std::string::npos);
}

// --- The questions -----------------------------------------------------------

using OutputQuestions = WorksheetRun;

TEST_F(OutputQuestions, OnlyNAtTheNotesQuestionLeavesTheNotesOut) {
    ASSERT_TRUE(startAtIdentifyMenu());
    const struct {
        const char* key;
        const char* file;
        bool notes;
    } cases[] = {
        {"Enter", "enter.txt", true}, {"y", "y.txt", true},  {"Y", "yy.txt", true},
        {"x", "x.txt", true},         {"n", "n.txt", false}, {"N", "nn.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(writeToFile(erikRin, c.file, c.key, c.file));
        EXPECT_EQ(fileBytes(folder.path() / c.file), c.notes ? erikWorksheet : erikWithoutNotes);
    }
}

TEST_F(OutputQuestions, CancelAndEscapeInTheOutputMenuWriteNothing) {
    ASSERT_TRUE(startAtIdentifyMenu());
    const std::set<std::string> before = listing(folder.path());
    for (const char* key : {"4", "Escape"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(pickOutput(erikRin, key));
        ASSERT_TRUE(identifyMenuReturns(*session));
    }
    EXPECT_EQ(listing(folder.path()), before);
}

TEST_F(OutputQuestions, ADeletedIndividualIsRefusedBeforeTheOutputMenu) {
    ASSERT_TRUE(startAtIdentifyMenu());
    const std::set<std::string> before = listing(folder.path());
    ASSERT_TRUE(e2e::confirmRin(*session, deletedRin));
    ASSERT_TRUE(e2e::deletedIndividualRefused(*session, "Left"));
    EXPECT_EQ(listing(folder.path()), before);
}

// --- The screen ------------------------------------------------------------------

using ScreenOutput = WorksheetRun;

TEST_F(ScreenOutput, OnTheScreenInBrightWhiteOnBlackWithItsLastLinesLeft) {
    ASSERT_TRUE(startAtIdentifyMenu());
    const struct {
        const char* name;
        int rin;
        const char* notesKey;
        std::string fileText;
    } cases[] = {
        // 37 rows and the cursor's: the first 14 scroll away.
        {"longer than the screen", erikRin, "Enter", erikWorksheet},
        {"without notes", erikRin, "N", erikWithoutNotes},
        // Lines of 81, 85, exactly 80 and 175 characters; 20 rows.
        {"long lines", noraRin, "y", noraWorksheet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pickOutput(c.rin, "1"));
        ASSERT_TRUE(answerNotes(*session, c.notesKey, 15, 0));
        ASSERT_TRUE(screenBecomes(*session, screenAfterWorksheet(c.fileText)));
        session->pressKeys({"Enter"});
        ASSERT_TRUE(identifyMenuReturns(*session));
    }
}

// Ruth (RIN 1) with fifteen children, the eldest married with three children
// of his own, and a page of notes: more than three screenfuls.
std::string largeFamily() {
    std::string text = "person 1\n  surname Hartmann\n  given Ruth\n  sex F\n  birth 1790 | Zug\n";
    for (int line = 1; line <= 16; ++line) {
        text += "  note Note line " + std::to_string(line) + " about Ruth and her family in Zug.\n";
    }
    text += "person 2\n  surname Keller\n  given Jakob\n  sex M\n";
    text += "person 40\n  surname Frei\n  given Lina\n  sex F\n";
    std::string children, grandchildren;
    for (int rin = 3; rin <= 20; ++rin) {
        text += "person " + std::to_string(rin) + "\n  surname Keller\n  given Kind" + std::to_string(rin) +
                "\n  sex M\n  birth " + std::to_string(1800 + rin) + " | Zug\n";
        std::string& list = rin <= 17 ? children : grandchildren;
        list += (list.empty() ? "" : ", ") + std::to_string(rin);
    }
    text += "marriage 1\n  husband 2\n  wife 1\n  married 1812 | Zug\n  children " + children + "\n";
    text += "marriage 2\n  husband 3\n  wife 40\n  children " + grandchildren + "\n";
    return text;
}

class LongScreenWorksheet : public WorksheetRun {
protected:
    void SetUp() override { buildFixture(folder.path().string(), largeFamily()); }
};

TEST_F(LongScreenWorksheet, IsReadBackWithThePageKeysAndHome) {
    ASSERT_TRUE(startAtIdentifyMenu());
    // The file is what the screen must show, a row for every 80 characters.
    ASSERT_TRUE(writeToFile(1, "ruth.txt", "Enter", "ruth.txt"));
    const std::vector<std::vector<std::string>> rows = worksheetRows(fileBytes(folder.path() / "ruth.txt"));
    ASSERT_GT(rows.size(), 24u + 2 * 22u);
    const std::size_t stop = rows.size() - 24;

    ASSERT_TRUE(pickOutput(1, "1"));
    ASSERT_TRUE(answerNotes(*session, "Enter", 15, 0));
    ASSERT_TRUE(screenBecomes(*session, worksheetView(rows, stop)));
    // A key, or a wheel notch (three rows) with the pointer kept on one cell.
    const struct {
        const char* key;
        std::size_t first;
    } steps[] = {
        {"PageUp", stop - 22}, {"PageUp", stop - 44},  {"Home", 0},
        {"Down", 1},           {"PageDown", 23},       {"End", stop},
        {"Up", stop - 1},      {"wheel up", stop - 4}, {"wheel down", stop - 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        const std::string key = step.key;
        if (key.rfind("wheel", 0) == 0) {
            session->mouseWheel(12, 40, key == "wheel down");
        } else {
            session->pressKeys({key});
        }
        ASSERT_TRUE(screenBecomes(*session, worksheetView(rows, step.first)));
    }
    session->pressKeys({"Home"});
    ASSERT_TRUE(textAppears(*session, 1, 27, "Worksheet for Ruth HARTMANN"));
    session->pressKeys({"x"});
    ASSERT_TRUE(identifyMenuReturns(*session));
}

// --- The printer -----------------------------------------------------------------

// A scheduler of the test's own with a default raw queue that captures its
// jobs, and the program started as its client.
class Printing : public WorksheetRun {
protected:
    void SetUp() override {
        if (std::optional<std::string> reason = e2e::CupsScheduler::unavailableReason()) {
            GTEST_SKIP() << "no private CUPS scheduler: " << *reason;
        }
        WorksheetRun::SetUp();
        scheduler.emplace();
        ASSERT_TRUE(startAtIdentifyMenu({.environment = scheduler->clientEnvironment()}));
    }

    // Printer, the notes question, and the closing prompt once the job is
    // sent, under the queue's name.
    AssertionResult print(int rin, const std::string& queue = "capture") {
        if (auto picked = pickOutput(rin, "2"); !picked) return picked;
        if (auto answered = answerNotes(*session, "Enter", 15, 0); !answered) return answered;
        if (auto sent = sentTo(queue); !sent) return sent;
        session->pressKeys({"Enter"});
        return identifyMenuReturns(*session);
    }

    // The closing prompt after a job the queue took: its name on the message
    // row and "Hit <Enter>" below it, in the highlight colours, on a screen
    // that shows nothing else.
    AssertionResult sentTo(const std::string& queue) {
        if (auto closing = textAppears(*session, 24, 30, "Hit <Enter>"); !closing) return closing;
        const Screen& screen = session->lastScreen();
        if (auto prompt = coloured(screen, 24, 30, "Hit <Enter>", 14, 4); !prompt) return prompt;
        const std::string note = "Sent to the print queue " + queue;
        if (auto said = coloured(screen, 23, 1, note, 14, 4); !said) return said;
        for (int row = 1; row <= 25; ++row) {
            const std::string shown = row == 23 ? note : row == 24 ? std::string(29, ' ') + "Hit <Enter>" : "";
            if (screen.rowText(row).find_last_not_of(' ') != (shown.empty() ? std::string::npos : shown.size() - 1))
                return AssertionFailure() << "row " << row << " is '" << screen.rowText(row) << "'";
        }
        return AssertionSuccess();
    }

    std::optional<e2e::CupsScheduler> scheduler;
};

TEST_F(Printing, JobsReachTheDefaultQueueWithThePrintersCodes) {
    // The file worksheets of the same run are what the printer must get, codes apart.
    ASSERT_TRUE(writeToFile(noraRin, "nora.txt", "Enter", "nora.txt"));
    ASSERT_TRUE(writeToFile(erikRin, "erik.txt", "Enter", "erik.txt"));
    const std::string noraFile = fileBytes(folder.path() / "nora.txt");
    const std::string erikFile = fileBytes(folder.path() / "erik.txt");
    EXPECT_EQ(noraFile, noraWorksheet);
    EXPECT_EQ(erikFile, erikWorksheet);

    std::vector<std::string> printedJobs;
    std::size_t capturedSoFar = 0;
    const struct {
        const char* name;
        int rin;
        const std::string& fileText;
        int widthAtStart;
    } jobs[] = {
        // The run's first condensed print comes after the heading: 80 for it.
        {"first worksheet of the run", noraRin, noraFile, 80},
        {"second worksheet of the run", noraRin, noraFile, 135},
        {"notes over two records", erikRin, erikFile, 135},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.name);
        ASSERT_TRUE(print(job.rin));
        std::optional<std::string> captured = scheduler->waitForJobs(static_cast<int>(printedJobs.size()) + 1);
        ASSERT_TRUE(captured.has_value()) << "the job did not reach the queue\n" << scheduler->diagnostics();
        printedJobs.push_back(captured->substr(capturedSoFar));
        capturedSoFar = captured->size();
        EXPECT_EQ(printedJobs.back(), printerBytes(job.fileText, job.widthAtStart));
    }

    // Spelled out for the heading: broken at 80 in the first job only.
    const std::string brokenHeading = noraHeading.substr(0, 80) + "\r\n" + noraHeading.substr(80) + "\r\nRIN:";
    const std::string wholeHeading = noraHeading + "\r\nRIN:";
    EXPECT_EQ(printedJobs[0].substr(0, brokenHeading.size()), brokenHeading);
    EXPECT_EQ(printedJobs[1].substr(0, wholeHeading.size()), wholeHeading);
}

// O after a worksheet on the screen prints it too, and says to which queue;
// any key then shows the worksheet again.
TEST_F(Printing, PrintingFromTheScreenSaysWhichQueueTookTheJob) {
    ASSERT_TRUE(pickOutput(noraRin, "1"));
    ASSERT_TRUE(answerNotes(*session, "Enter", 15, 0));
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    session->pressKeys({"O", "2"});
    ASSERT_TRUE(answerNotes(*session, "Enter", 15, 0));
    ASSERT_TRUE(sentTo("capture"));
    ASSERT_TRUE(scheduler->waitForJobs(1).has_value()) << "the job did not reach the queue\n"
                                                       << scheduler->diagnostics();
    session->pressKeys({"Enter", "Home"});
    ASSERT_TRUE(textAppears(*session, 1, 1, noraHeading.substr(0, 80)));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(identifyMenuReturns(*session));
}

TEST_F(Printing, AQueueThatCannotTakeTheJobIsReported) {
    const struct {
        const char* name;
        std::vector<std::string> command;
    } cases[] = {
        {"jobs refused", {"cupsreject", "capture"}},
        {"no default queue", {"lpadmin", "-x", "capture"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::ProcessResult changed = scheduler->administer(c.command);
        ASSERT_EQ(changed.status, 0) << changed.errors;
        ASSERT_TRUE(pickOutput(erikRin, "2"));
        ASSERT_TRUE(answerNotes(*session, "Enter", 15, 0));
        ASSERT_TRUE(failureReported({"Not printed"}));
    }
    EXPECT_FALSE(scheduler->waitForJobs(1, 0ms).has_value()) << "a job reached the queue";
}

// A queue with a driver gets the worksheet as a PDF, whose text is the
// printer stream's, while the raw queue beside it still gets the stream.
TEST_F(Printing, AQueueWithADriverGetsThePdfOfTheStream) {
    if (!e2e::CupsScheduler::driverPpd()) GTEST_SKIP() << "no generic PDF printer PPD (Debian package cups-filters)";
    ASSERT_TRUE(writeToFile(noraRin, "nora.txt", "Enter", "nora.txt"));
    const std::string noraFile = fileBytes(folder.path() / "nora.txt");
    scheduler->addDefaultQueueWithDriver();
    ASSERT_TRUE(print(noraRin, "withdriver"));
    std::optional<std::string> document = scheduler->waitForDriverJobs(1);
    ASSERT_TRUE(document.has_value()) << "the job did not reach the queue\n" << scheduler->diagnostics();
    // The printer's driver may wrap the PDF in its job language (PJL).
    const std::size_t pdfStart = document->find("%PDF-");
    ASSERT_NE(pdfStart, std::string::npos) << "no PDF in the job\n" << scheduler->diagnostics();
    const fs::path pdf = folder.path() / "printed.pdf";
    std::ofstream(pdf, std::ios::binary) << document->substr(pdfStart);
    EXPECT_EQ(collapsedBlanks(pdfTextLines(pdf.string())), collapsedBlanks(printedLines(printerBytes(noraFile, 80))));
    EXPECT_FALSE(scheduler->waitForJobs(1, 0ms).has_value()) << "the raw queue got the job too";
}

using NoPrintService = WorksheetRun;

TEST_F(NoPrintService, WithoutAPrintServiceThePrinterPathSaysSo) {
    // Nothing listens on that socket; no client configuration or home of the
    // machine's can name another server.
    fs::path service = folder.path() / "no-service";
    fs::create_directory(service);
    ASSERT_TRUE(
        startAtIdentifyMenu({.environment = {"CUPS_SERVER=" + (service / "cups.sock").string(),
                                             "CUPS_SERVERROOT=" + service.string(), "HOME=" + service.string()}}));
    ASSERT_TRUE(pickOutput(erikRin, "2"));
    ASSERT_TRUE(answerNotes(*session, "y", 15, 0));
    ASSERT_TRUE(failureReported({"Not printed"}));
}

// --- The modules ------------------------------------------------------------------

// The program copied alone into a tree of its own (bin/kinscribe): printing
// and a PDF say which module could not be loaded and the program goes on,
// an existing PDF file left as it was; once the PDF module is in the tree's
// place for modules, the next PDF is made.
using Modules = WorksheetRun;

TEST_F(Modules, AMissingModuleIsReportedAndTheProgramGoesOn) {
    const fs::path tree = folder.path() / "tree";
    fs::create_directories(tree / "bin");
    const fs::path program = tree / "bin" / "kinscribe";
    fs::copy_file(KINSCRIBE_BINARY, program);
    ASSERT_TRUE(startAtIdentifyMenu({.program = program.string()}));
    const std::string missing = "cannot be loaded: cannot open shared object file: No such file or directory";

    ASSERT_TRUE(pickOutput(erikRin, "2"));
    ASSERT_TRUE(answerNotes(*session, "Enter", 15, 0));
    ASSERT_TRUE(failureReported({"Not printed: the print module kinscribe-cups.so " + missing}));

    std::ofstream(folder.path() / "erik.pdf") << "the old file";
    const std::set<std::string> before = listing(folder.path());
    ASSERT_TRUE(nameFile(erikRin, "erik.pdf"));
    ASSERT_TRUE(textAppears(*session, 18, 15, "erik.pdf already exists.  Overwrite it? (Y/N) "));
    session->pressKeys({"Y"});
    ASSERT_TRUE(answerNotes(*session, "Enter", 7, 1));
    ASSERT_TRUE(failureReported({"Cannot write erik.pdf: the PDF module kinscribe-pdf.so " + missing}));
    EXPECT_EQ(fileBytes(folder.path() / "erik.pdf"), "the old file");
    EXPECT_EQ(listing(folder.path()), before);

    const fs::path modules = (tree / "bin" / KINSCRIBE_MODULE_DIR_FROM_BIN).lexically_normal();
    fs::create_directories(modules);
    fs::copy_file(KINSCRIBE_PDF_MODULE, modules / "kinscribe-pdf.so");
    ASSERT_TRUE(nameFile(erikRin, "erik2.pdf"));
    ASSERT_TRUE(answerNotes(*session, "Enter", 7, 1));
    ASSERT_TRUE(e2e::fileWritten(*session, folder.path(), "erik2.pdf"));
    EXPECT_EQ(fileBytes(folder.path() / "erik2.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
