/*
 * The tests run the whole interactive program on a small database in a temporary folder and look
 * at what it leaves behind: screen cells, written files and print jobs. A test first queues its
 * keys and mouse events in headless, then calls runUntilWaiting, which returns once the program
 * asks for input beyond the script, and only then reads the screen. Menu, file, printer and
 * refusal cases come first; the ScreenReadBack fixture then scrolls through a worksheet longer
 * than the screen. The event queue, the screen, the recorded print jobs and the working directory
 * are shared by the process, so the fixture sets them up for each test, and a test that runs the
 * program again usually resets headless first.
 */
#include "deleted_refusal.h"
#include "driver/identify.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "fixture_builder.h"
#include "headless.h"
#include "pdf_readback.h"
#include "platform/mousedriver.h"
#include "recorded_printspool.h"
#include "report/worksheet.h"
#include "small_filesystem.h"
#include "test_database.h"
#include "test_files.h"
#include "ui/console.h"
#include "unix_only.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace {

// Rows and columns count from 1, and one byte of the text stands for one cell, so box characters
// are given as single bytes. The text is compared in one piece but the colours cell by cell, so a
// failure names the column that differs.
void expectText(int row, int column, const std::string& text, int foreground, int background) {
    EXPECT_EQ(headless::shownText(row, column, column + static_cast<int>(text.size()) - 1), text) << "row " << row;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        EXPECT_EQ(headless::shownCell(row, column + i).attribute, makeAttribute(foreground, background))
            << "row " << row << " column " << column + i;
    }
}

// RIN 1 is the individual the tests confirm; RIN 2, with sex D, is the one the program must refuse
// as deleted.
const char* const family = R"(
person 1
  surname  Weber
  given    Johann
  sex      M
  note     A note
person 2
  surname  Weber
  given    Gelöscht
  sex      D
)";

// The whole program on a small database in the working directory ("1.  A:").
class OutputTest : public ::testing::Test {
protected:
    // The old working directory is noted before the change, since TearDown has to go back to it.
    // The program finds the database through the working directory, so the fixture is built in the
    // same folder.
    void SetUp() override {
        headless::reset(true);
        recordedspool::reset();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
        buildFixture(folder.path, family);
    }
    // The working directory belongs to the process, so without this the next test would start in
    // this test's folder. TearDown runs before the member folder is destroyed.
    void TearDown() override { std::filesystem::current_path(previous); }

    // Location A:, Know RIN, the RIN, Y: the output menu is next.
    void confirm(const std::string& rin = "1") {
        // Only the RIN is a typed line that ends with Enter; the two menus and the Y/N question
        // each take a single key.
        headless::pushKeys({'1', '1'});
        typeLine(rin);
        headless::pushKey('y');
    }
    void typeLine(const std::string& text) {
        headless::pushText(text);
        headless::pushKey(keys::enter);
    }
    // Runs until the program waits for a key the script did not give.
    void runUntilWaiting() {
        // Running out of scripted input is the expected end: the exception unwinds runProgram and
        // leaves the screen as it stood at the prompt. FAIL returns from this helper alone, so the
        // checks of the calling test still run after it.
        try {
            runProgram();
            FAIL() << "the program ended";
        } catch (const InputExhausted&) {
        }
    }
    bool identifyMenuShown() { return headless::shownText(10, 29, 56) == "Identify Starting Individual"; }
    // The bytes are taken as they are, so a test sees the CR LF line ends. The name is relative to
    // the test's folder.
    std::string fileText(const std::string& name) {
        std::vector<std::uint8_t> bytes = readFile(folder.prefix() + name);
        return std::string(bytes.begin(), bytes.end());
    }
    // The folder as the system spells it (the temporary folder may be a link).
    std::string realFolder() { return std::filesystem::canonical(folder.path).string(); }
    // A path after "Writing to file: ": columns 37 to 80 hold 44 characters,
    // a longer path keeps its end after "...".
    static std::string shownAfterWriting(const std::string& path) {
        // The three dots and the last 41 characters fill the 44 columns exactly: a path of 50
        // characters loses its first 9.
        return path.size() <= 44 ? path : "..." + path.substr(path.size() - 41);
    }

    TempDir folder;
    std::filesystem::path previous;
};

TEST_F(OutputTest, TheOutputMenu) {
    confirm();
    runUntilWaiting();
    // In code page 437 the bytes C9 and BC are the top left and bottom right corners of a
    // double-line box, so the two corner checks fix the menu to rows 10 to 15 and columns 20 to
    // 58.
    expectText(10, 20, "\xC9", 14, 7);
    EXPECT_EQ(headless::shownText(10, 21, 56), " What is the location of the output?");
    // The item is padded to 35 characters, so the colours 15 on 0 are checked across columns 22 to
    // 56 and not just under the words.
    expectText(11, 22, "1.  Screen" + std::string(25, ' '), 15, 0);
    EXPECT_EQ(headless::shownText(14, 22, 31), "4.  Cancel");
    expectText(15, 58, "\xBC", 14, 7);
    expectText(16, 20, " ", 7, 1);  // over the cleared blue screen
    EXPECT_EQ(videoMemory().shownPage, 1);
}

TEST_F(OutputTest, CancelAndEscReturnToTheIdentifyMenu) {
    for (KeyCode key : {KeyCode{'4'}, keys::escape}) {
        headless::reset(true);
        confirm();
        headless::pushKey(key);
        runUntilWaiting();
        EXPECT_TRUE(identifyMenuShown());
        EXPECT_EQ(headless::highestShownPage(), 1);
    }
    // The four entries are the database's own files, so neither way out of the menu has left an
    // output file.
    EXPECT_EQ(folderEntries(folder.path).size(), 4u);
}

TEST_F(OutputTest, FileWithTheDefaultName) {
    KINSCRIBE_UNIX_ONLY("the name is shown as Unix spells it");
    // Each of the three runs answers one prompt more than the one before, so that every prompt is
    // looked at while the program waits on it.
    confirm();
    headless::pushKey('3');
    runUntilWaiting();
    expectText(18, 15, "Location and name of file: ", 7, 1);

    headless::reset(true);
    confirm();
    headless::pushKey('3');
    // An empty line takes the default name, PRINT.DAT, as the third run shows.
    typeLine("");
    runUntilWaiting();
    expectText(21, 15, "Print Notes? (Y/N) <Y> ", 7, 1);
    // The question for the file name has been cleared from row 18 by the time the notes question
    // stands on row 21.
    EXPECT_EQ(headless::shownText(18), std::string(80, ' '));

    headless::reset(true);
    confirm();
    headless::pushKey('3');
    typeLine("");
    headless::pushKey(keys::enter);
    runUntilWaiting();
    expectText(12, 20, "Writing to file: " + shownAfterWriting(realFolder() + "/PRINT.DAT"), 14, 4);
    expectText(24, 30, "Hit <Enter>", 14, 4);
    std::string written = fileText("PRINT.DAT");
    EXPECT_NE(written.find("Worksheet for Johann WEBER\r\n"), std::string::npos);
    // Enter at the notes question counts as the <Y> it offers, so the notes end the file: 6 + 2
    // characters for the heading and its line end, 6 + 2 for the note, 16 in all.
    EXPECT_EQ(written.substr(written.size() - 16), "NOTES:\r\nA note\r\n");
    EXPECT_EQ(videoMemory().shownPage, 0);
}

TEST_F(OutputTest, TheFileIsShownByTheNameItWasWrittenUnder) {
    KINSCRIBE_UNIX_ONLY("the name is shown as Unix spells it, in the case of the disk");
    // The path below the folder is already 48 characters long, 62 with the file name, so it passes
    // the 44 columns wherever the temporary folder lies.
    const std::string deep = "a-folder-with-a-long-name/and-one-more-inside-it";
    std::filesystem::create_directory(folder.prefix() + "Out");
    std::filesystem::create_directories(folder.prefix() + deep);
    writeFile(folder.prefix() + "Sheet.Txt", std::string("old"));
    const struct {
        const char* typed;
        bool exists;
        std::string writtenAs;  // in the folder
    } cases[] = {
        // Typed in lower case: the folder as it is on disk, the new file as typed.
        {"out\\sheet.txt", false, "Out/sheet.txt"},
        {"SHEET.TXT", true, "Sheet.Txt"},
        {"A-FOLDER-WITH-A-LONG-NAME\\AND-ONE-MORE-INSIDE-IT\\worksheet.txt", false, deep + "/worksheet.txt"},
    };
    // The long path has to stay the last case, because the checks after the loop read the screen
    // its run left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        headless::reset(true);
        confirm();
        headless::pushKey('3');
        typeLine(c.typed);
        // The overwrite question comes only for a file that exists; a 'y' queued without it would
        // be taken as the answer about the notes.
        if (c.exists) headless::pushKey('y');
        headless::pushKey('n');
        runUntilWaiting();
        expectText(12, 20, "Writing to file: " + shownAfterWriting(realFolder() + "/" + c.writtenAs), 14, 4);
        // A path that ran past column 80 would go on here, so the blank row shows that it was cut
        // and not wrapped.
        EXPECT_EQ(headless::shownText(13), std::string(80, ' '));
        std::string written = fileText(c.writtenAs);
        EXPECT_NE(written.find("Worksheet for"), std::string::npos);
        EXPECT_EQ(written.find("NOTES:"), std::string::npos);
    }
    // The long one is cut at the front, its end on column 80.
    EXPECT_EQ(headless::shownText(12, 37, 39), "...");
    EXPECT_EQ(headless::shownText(12, 67, 80), "/worksheet.txt");
}

TEST_F(OutputTest, AnExistingFileIsOverwrittenOnlyAfterY) {
    struct Case {
        KeyCode answer;
        bool overwritten;
    };
    // Only Y, in either case, overwrites. Any other key here counts as no, even one that is no
    // character, such as Down.
    for (const Case& c :
         {Case{'Y', true}, Case{'y', true}, Case{'n', false}, Case{keys::escape, false}, Case{keys::down, false}}) {
        headless::reset(true);
        // The old content is written anew for each case, since an earlier Y has replaced it.
        writeFile(folder.prefix() + "PRINT.DAT", std::string("keep me"));
        confirm();
        headless::pushKey('3');
        typeLine("");
        runUntilWaiting();
        expectText(18, 15, "PRINT.DAT already exists.  Overwrite it? (Y/N) ", 7, 1);

        headless::reset(true);
        confirm();
        headless::pushKey('3');
        typeLine("");
        headless::pushKey(c.answer);
        // After a yes the program goes on to the notes question and the closing prompt; 'n' and
        // 'x' answer these, so that both outcomes end at the identify menu and can be checked
        // alike.
        if (c.overwritten) headless::pushKeys({'n', 'x'});
        runUntilWaiting();
        EXPECT_TRUE(identifyMenuShown()) << c.answer;
        EXPECT_EQ(fileText("PRINT.DAT") != "keep me", c.overwritten) << c.answer;
        EXPECT_EQ(headless::highestShownPage(), 1);
    }
}

TEST_F(OutputTest, TheNotesQuestionEchoesItsKeyInTheColoursOfItsPath) {
    struct Case {
        KeyCode output;
        KeyCode answer;
        char echo;
        int foreground, background;
    };
    // The question takes any key and echoes it as one character: Enter as a carriage return, a
    // function key as a zero byte. The screen and printer choices show it in 15 on 0, the file
    // choice in 7 on 1.
    const Case cases[] = {
        {'1', 'n', 'n', 15, 0}, {'1', 'Y', 'Y', 15, 0},      {'2', keys::enter, '\r', 15, 0},
        {'3', 'q', 'q', 7, 1},  {'3', keys::f1, '\0', 7, 1},
    };
    for (const Case& c : cases) {
        headless::reset(true);
        // A sheet.txt left by the previous file case would bring up the overwrite question, which
        // would take the key meant for the notes.
        std::filesystem::remove(folder.prefix() + "sheet.txt");
        confirm();
        headless::pushKey(c.output);
        if (c.output == '3') typeLine("sheet.txt");
        headless::pushKey(c.answer);
        runUntilWaiting();
        // At "Hit <Enter>" the question still stands on the closed menu's page.
        EXPECT_EQ(headless::shownText(24, 30, 40), "Hit <Enter>");
        // The prompt is 23 characters from column 15, so the echo stands in column 38. Adding a
        // char to the string keeps a zero byte too, so the F1 case still compares 24 characters.
        EXPECT_EQ(headless::pageText(1, 21, 15, 38), std::string("Print Notes? (Y/N) <Y> ") + c.echo);
        EXPECT_EQ(videoCell(1, 21, 38).attribute, makeAttribute(c.foreground, c.background));
    }
}

TEST_F(OutputTest, TheScreenWorksheetIsBrightWhiteOnBlack) {
    confirm();
    headless::pushKeys({'1', 'N'});
    runUntilWaiting();
    EXPECT_EQ(videoMemory().shownPage, 0);
    bool found = false;
    // The row of this line depends on the worksheet's layout, so it is looked for and only its
    // start in column 1 is fixed.
    for (int row = 1; row <= 24; ++row) {
        if (headless::shownText(row, 1, 13) == "Father: _____") {
            found = true;
            EXPECT_EQ(headless::shownCell(row, 1).attribute, makeAttribute(15, 0));
        }
    }
    EXPECT_TRUE(found);
    expectText(24, 30, "Hit <Enter>", 14, 4);
    EXPECT_EQ(headless::shownCell(25, 1).attribute, makeAttribute(15, 0));
}

TEST_F(OutputTest, ThePrinterGetsOneJob) {
    confirm();
    headless::pushKeys({'2', keys::enter});
    runUntilWaiting();
    // This has to be an ASSERT: the next line takes the first job, which need not exist if the
    // check fails.
    ASSERT_EQ(recordedspool::printedJobs().size(), 1u);
    const std::string& job = recordedspool::printedJobs()[0];
    // The literal is split because a hexadecimal escape takes in every hex digit that follows: the
    // B of "Birth" would otherwise become part of the escape before it.
    EXPECT_NE(job.find("\x0F\x1B\x4E\x04"
                       "Birth:"),
              std::string::npos);
    EXPECT_EQ(job.substr(job.size() - 4), "\x12\x0C\r\n");
    expectText(24, 30, "Hit <Enter>", 14, 4);
}

TEST_F(OutputTest, APrinterThatFailsIsReportedAndNothingIsClaimed) {
    recordedspool::failNextJob("no default printer");
    confirm();
    headless::pushKeys({'2', keys::enter});
    runUntilWaiting();
    expectText(23, 1, "Not printed: no default printer.  Hit <Enter>", 14, 4);
    // Row 24 is where a finished report shows its closing prompt, so it must stay blank after a
    // failure.
    EXPECT_EQ(headless::shownText(24), std::string(80, ' '));

    recordedspool::failNextJob("no default printer");
    headless::reset(true);
    confirm();
    // F1 stands for any key at the message: the program goes back to the identify menu and does
    // not end.
    headless::pushKeys({'2', keys::enter, keys::f1});
    runUntilWaiting();
    EXPECT_TRUE(identifyMenuShown());
}

TEST_F(OutputTest, FilesThatCannotBeWrittenAreReported) {
    KINSCRIBE_UNIX_ONLY("files made unwritable by their mode bits");
    confirm();
    headless::pushKey('3');
    // The folder does not exist, so there is no file to ask about and one answer, for the notes,
    // is enough. The failure comes on creating the file, before "Writing to file" is shown on row
    // 12, and the message keeps the name as it was typed.
    typeLine("NOWHERE\\OUT.TXT");
    headless::pushKey('n');
    runUntilWaiting();
    expectText(23, 1, "Cannot create NOWHERE\\OUT.TXT: No such file or directory.  Hit <Enter>", 14, 4);
    EXPECT_EQ(headless::shownText(12), std::string(80, ' '));
    EXPECT_EQ(headless::shownText(24), std::string(80, ' '));

    headless::reset(true);
    confirm();
    headless::pushKey('3');
    // On Linux this device can be opened but refuses each write for lack of space, which gives
    // "Cannot write" instead of "Cannot create". It exists, so the overwrite question has to be
    // answered first.
    typeLine("/dev/full");
    headless::pushKeys({'y', 'n'});
    runUntilWaiting();
    expectText(23, 1, "Cannot write /dev/full: No space left on device.  Hit <Enter>", 14, 4);
}

// An existing file the worksheet could not replace keeps its bytes, and no
// temporary file is left beside it.
TEST_F(OutputTest, AFileNotWrittenWholeLeavesTheOldOne) {
    std::filesystem::create_directory(folder.prefix() + "full");
    SmallFileSystem disk(folder.prefix() + "full");
    // Where the small file system cannot be mounted, the test is skipped with the reason and not
    // failed.
    if (!disk.mounted) GTEST_SKIP() << disk.why;
    // The old file has to be written before the disk is filled, while there is still room for it.
    writeFile(folder.prefix() + "full/old.txt", std::string("kept\r\n"));
    disk.fill("filler");
    confirm();
    headless::pushKey('3');
    typeLine("FULL\\OLD.TXT");
    headless::pushKeys({'y', 'n'});
    runUntilWaiting();
    expectText(23, 1, "Cannot write FULL\\OLD.TXT: No space left on device.  Hit <Enter>", 14, 4);
    EXPECT_EQ(fileText("full/old.txt"), "kept\r\n");
    EXPECT_EQ(folderEntries(folder.prefix() + "full"), (std::vector<std::string>{"filler", "old.txt"}));
}

TEST_F(OutputTest, ASymbolicLinkIsNotWrittenThrough) {
    KINSCRIBE_UNIX_ONLY("symbolic links");
    writeFile(folder.prefix() + "real.txt", std::string("kept\r\n"));
    // The link's target is relative, so it is resolved from the folder that holds the link.
    std::filesystem::create_symlink("real.txt", folder.prefix() + "link.txt");
    confirm();
    headless::pushKey('3');
    typeLine("link.txt");
    // The link counts as an existing file, so both questions are asked before the refusal appears.
    headless::pushKeys({'y', 'n'});
    runUntilWaiting();
    expectText(23, 1, "Cannot create link.txt: it is a symbolic link.  Hit <Enter>", 14, 4);
    EXPECT_EQ(fileText("real.txt"), "kept\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.prefix() + "link.txt"));
}

// A name ending in .pdf, in any case, gets the PDF of the printer's stream;
// any other name the text as before.
TEST_F(OutputTest, APdfFileHoldsThePrintedWorksheet) {
    KINSCRIBE_UNIX_ONLY("the PDF comes from cairo");
    int printerWidth = printerNormalWidth;
    MemoryWriter job;
    PrinterStreamRenderer printer(printerWidth, job);
    // The expected lines come from composing the same worksheet straight into the printer's
    // renderer, in memory. The true matches the 'y' that each run below gives to the notes
    // question.
    composeWorksheetIn(folder.prefix(), 1, true, printer);
    printer.finish();
    std::vector<std::string> printed = printedLines(job.bytes);
    // Without a lower bound, two empty results would compare equal and the test would pass on
    // nothing.
    ASSERT_GT(printed.size(), 5u);

    for (const char* name : {"sheet.pdf", "SHEET2.PDF"}) {
        SCOPED_TRACE(name);
        headless::reset(true);
        confirm();
        headless::pushKey('3');
        typeLine(name);
        headless::pushKey('y');
        runUntilWaiting();
        expectText(12, 20, "Writing to file: " + shownAfterWriting(realFolder() + "/" + name), 14, 4);
        expectText(24, 30, "Hit <Enter>", 14, 4);
        EXPECT_EQ(fileText(name).substr(0, 5), "%PDF-");
        // Runs of blanks are collapsed on both sides, so the words and their lines are compared
        // but not the spacing.
        EXPECT_EQ(collapsedBlanks(pdfTextLines(folder.prefix() + name)), collapsedBlanks(printed));
    }

    headless::reset(true);
    confirm();
    headless::pushKey('3');
    typeLine("x.txt");
    headless::pushKey('y');
    runUntilWaiting();
    ChannelOpening text = openFileChannel(folder.prefix() + "expected.txt", "expected.txt");
    ASSERT_TRUE(text.channel);
    composeWorksheetIn(folder.prefix(), 1, true, reportDocument(*text.channel));
    // The channel has to be finished before its file is read back for the comparison; an empty
    // string means it reported no error.
    ASSERT_EQ(finishReport(*text.channel), "");
    EXPECT_EQ(fileText("x.txt"), fileText("expected.txt"));
}

TEST_F(OutputTest, TheDatabaseFilesAreNeverWritten) {
    std::vector<std::uint8_t> before = readFile(folder.prefix() + "INDIV2.DAT");
    // The same kind of file is named in lower case, with a drive, plainly and through "./", so a
    // bare comparison of names would not catch them all.
    for (const char* name : {"indiv2.dat", "A:MARR2.DAT", "NAME2.DAT", "./notes2.DAT"}) {
        headless::reset(true);
        confirm();
        headless::pushKey('3');
        typeLine(name);
        // No further key is queued: the refusal comes straight after the name, before any question
        // about overwriting or notes.
        runUntilWaiting();
        EXPECT_EQ(headless::shownText(23, 1, static_cast<int>(std::string(name).size())), name);
        EXPECT_NE(headless::shownText(23).find("is a file of the database"), std::string::npos) << name;
    }
    EXPECT_EQ(readFile(folder.prefix() + "INDIV2.DAT"), before);
    EXPECT_TRUE(namesDatabaseFile("A:", folder.path + "/Indiv2.Dat"));
    EXPECT_FALSE(namesDatabaseFile("A:", "INDIV3.DAT"));
}

TEST_F(OutputTest, ADeletedIndividualIsRefused) {
    confirm("2");
    runUntilWaiting();
    EXPECT_TRUE(deletedIndividualRefused());

    headless::reset(true);
    confirm("2");
    headless::pushKey(keys::up);
    runUntilWaiting();
    EXPECT_TRUE(identifyMenuShown());
}

TEST_F(OutputTest, TheConfirmedIndividualIsShownOnTheForm) {
    // These are the keys of confirm without its final 'y', so the program stops at the question
    // itself.
    headless::pushKeys({'1', '1'});
    typeLine("1");
    runUntilWaiting();
    EXPECT_EQ(headless::shownText(1, 31, 47), "Individual Search");
    expectText(3, 10, "Weber", 7, 1);
    expectText(3, 36, "Johann", 7, 1);
    expectText(23, 1, "RIN = 1  Is this the individual? (Y/N)", 14, 4);
}

// --- Reading a screen worksheet back -------------------------------------------

// Hans (RIN 1) with twelve children, each on two screen rows and a row of
// "No marriage", and fourteen lines of notes: nearly three screenfuls.
std::string longFamily() {
    std::string description = "person 1\n surname Lang\n given Hans\n sex M\n birth 1800 | Basel\n";
    for (int line = 1; line <= 14; ++line) description += " note Line " + std::to_string(line) + " of the notes\n";
    description += "person 2\n surname Roth\n given Vreni\n sex F\n";
    std::string children;
    // RINs 3 to 14 are the twelve children, born 1823 to 1834, and the marriage lists them in that
    // order.
    for (int rin = 3; rin <= 14; ++rin) {
        description += "person " + std::to_string(rin) + "\n surname Lang\n given Kind" + std::to_string(rin) +
                       "\n sex M\n birth " + std::to_string(1820 + rin) + " | Basel\n";
        children += (children.empty() ? "" : ", ") + std::to_string(rin);
    }
    return description + "marriage 1\n husband 1\n wife 2\n children " + children + "\n";
}

// The worksheet is also written through the file channel, and its lines, cut to the screen's
// width, are the expected content of every view; a view is then described by the index of its top
// row alone.
class ScreenReadBack : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        // This replaces the small family that the base SetUp has just written to the same folder.
        buildFixture(folder.path, longFamily());
        rows = worksheetRows();
        // With more than 45 rows the stop's top is at least 23, so one Page Up from the end and
        // one Page Down from the start each move the full 22 rows without running into a limit.
        ASSERT_GT(rows.size(), 23u + 22u);
        stopTop = static_cast<int>(rows.size()) - 23;
    }

    // The worksheet as the file channel writes it, cut into the screen's
    // rows of 80 columns.
    std::vector<std::string> worksheetRows() {
        TempDir scratch;
        ChannelOpening file = openFileChannel(scratch.prefix() + "sheet.txt", "sheet.txt");
        EXPECT_TRUE(file.channel);
        composeWorksheetIn(folder.prefix(), 1, true, reportDocument(*file.channel));
        EXPECT_EQ(finishReport(*file.channel), "");
        std::vector<std::uint8_t> bytes = readFile(scratch.prefix() + "sheet.txt");
        std::string text(bytes.begin(), bytes.end());
        std::vector<std::string> cut;
        // Text after the last CR LF would be left out; a line counts only with its line end.
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = text.substr(start, end - start);
            std::size_t from = 0;
            // The body runs at least once, so an empty line still gives one row. A line of 100
            // characters gives rows of 80 and 20, one of exactly 80 a single row.
            do {
                cut.push_back(line.substr(from, 80));
                from += 80;
            } while (from < line.size());
        }
        return cut;
    }

    // The screen worksheet of Hans with its notes, up to its closing prompt.
    void toTheClosingPrompt() {
        confirm();
        headless::pushKeys({'1', keys::enter});
    }

    // Rows 1 to 23 show the worksheet's rows from top on, in 15 on 0; row 24
    // the closing prompt with the read-back's keys beside it, row 25 blank, as
    // at the stop.
    void expectView(int top) {
        // Screen rows count from 1 and the vector from 0, so screen row 1 shows rows[top]. The top
        // may be at most stopTop, or the last rows would lie outside the vector.
        for (int row = 1; row <= 23; ++row) {
            std::string text = rows[static_cast<std::size_t>(top + row - 1)];
            EXPECT_EQ(headless::shownText(row), text + std::string(80 - text.size(), ' ')) << "row " << row;
            // Wrong cells are counted, so a badly coloured row gives one failure and not up to 80.
            int otherColours = 0;
            for (int column = 1; column <= 80; ++column) {
                otherColours += headless::shownCell(row, column).attribute != makeAttribute(15, 0);
            }
            EXPECT_EQ(otherColours, 0) << "cells not in 15 on 0 on row " << row;
        }
        // The three pieces are 29, 11 and 40 characters long and so cover all 80 columns of the
        // row.
        expectText(24, 1, "P/D/W - view  O - output     ", 15, 0);
        expectText(24, 30, "Hit <Enter>", 14, 4);
        expectText(24, 41, "  Tab - next name" + std::string(23, ' '), 15, 0);
        expectText(25, 1, std::string(80, ' '), 15, 0);
    }

    std::vector<std::string> rows;
    // Index in rows of the first row still on the screen at the closing prompt, where the last 23
    // rows are shown.
    int stopTop = 0;
};

TEST_F(ScreenReadBack, KeysAndTheWheelMoveThroughTheWholeWorksheet) {
    EXPECT_NE(rows[0].find("Worksheet for Hans LANG"), std::string::npos);
    // A key, or a vertical motion of the mouse (a wheel notch is 18), or a click.
    struct Step {
        // Zero means no key and no motion, so a step normally sets just one of its fields.
        KeyCode key = 0;
        int motion = 0;
        bool click = false;
    };
    // Negative motion moves towards the top. halfUp is half a notch, too little to scroll by
    // itself.
    const Step up{keys::up}, down{keys::down}, pageUp{keys::pageUp}, pageDown{keys::pageDown}, home{keys::home},
        end{keys::end}, wheelUp{0, -mickeysPerWheelNotch}, wheelDown{0, mickeysPerWheelNotch}, halfUp{0, -9},
        click{0, 0, true};
    // A notch moves three rows, so two up and one down end three above the stop. A page moves 22
    // of the 23 rows, so the old top row becomes the new bottom row on Page Up.
    const struct {
        const char* name;
        std::vector<Step> steps;
        int top;
    } cases[] = {
        {"the stop: the worksheet's last rows", {}, stopTop},
        {"Up", {up}, stopTop - 1},
        {"Down stops at the end", {down}, stopTop},
        {"Page Up keeps one row", {pageUp}, stopTop - 22},
        {"Page Up stops at the top", {pageUp, pageUp, pageUp}, 0},
        {"Home: the heading on row 1", {home}, 0},
        {"Up stops at the top", {home, up}, 0},
        {"Down", {home, down}, 1},
        {"Page Down", {home, pageDown}, 22},
        {"End: the view of the stop", {home, down, end}, stopTop},
        {"a wheel notch up", {wheelUp}, stopTop - 3},
        {"two up and one down", {wheelUp, wheelUp, wheelDown}, stopTop - 3},
        {"two halves make a notch", {halfUp, halfUp}, stopTop - 3},
        {"a wheel notch down", {home, wheelDown}, 3},
        {"a click does nothing", {home, click}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset(true);
        toTheClosingPrompt();
        for (const Step& step : c.steps) {
            if (step.key != 0) headless::pushKey(step.key);
            if (step.motion != 0) headless::pushMouseMotion(step.motion);
            if (step.click) {
                headless::pushMouseButtons(true);
                headless::pushMouseButtons(false);
            }
        }
        runUntilWaiting();
        expectView(c.top);
        // Every queued event must have been read, so a motion or click that has no effect was
        // still taken from the queue.
        EXPECT_EQ(headless::pendingEvents(), 0);
    }
}

TEST_F(ScreenReadBack, AnyOtherKeyEndsIt) {
    for (KeyCode key : {keys::enter, KeyCode{'x'}, keys::escape, keys::f1, keys::left}) {
        SCOPED_TRACE(key);
        headless::reset(true);
        toTheClosingPrompt();
        // Page Up comes first, so the ending key is met in a view that has been scrolled and not
        // only at the stop.
        headless::pushKeys({keys::pageUp, key});
        runUntilWaiting();
        EXPECT_TRUE(identifyMenuShown());
        EXPECT_EQ(headless::highestShownPage(), 1);
    }
    // The next screen worksheet is read back on its own rows.
    toTheClosingPrompt();
    headless::pushKey(keys::home);
    runUntilWaiting();
    expectView(0);
}

TEST_F(ScreenReadBack, AWorksheetThatFitsStaysAsItIs) {
    // Johann's worksheet of the small family: nothing scrolled off.
    buildFixture(folder.path, family);
    // Both glyph and attribute of all 2000 cells are taken, so a change of colour alone would also
    // be noticed.
    auto shownScreen = [] {
        std::vector<std::pair<std::uint8_t, std::uint8_t>> cells;
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                cells.emplace_back(headless::shownCell(row, column).glyph, headless::shownCell(row, column).attribute);
            }
        }
        return cells;
    };
    toTheClosingPrompt();
    runUntilWaiting();
    const auto atTheStop = shownScreen();
    EXPECT_EQ(headless::shownText(1, 28, 53), "Worksheet for Johann WEBER");

    headless::reset(true);
    toTheClosingPrompt();
    // None of these may end the reading either: the identify menu would then stand in place of the
    // worksheet and the two screens would differ.
    headless::pushKeys({keys::up, keys::pageUp, keys::home, keys::down});
    headless::pushMouseMotion(-mickeysPerWheelNotch);
    runUntilWaiting();
    EXPECT_EQ(shownScreen(), atTheStop);
}

}  // namespace
