#include "driver/identify.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "fixture_builder.h"
#include "headless.h"
#include "recorded_printspool.h"
#include "test_files.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

void expectText(int row, int column, const std::string& text, int foreground, int background) {
    EXPECT_EQ(headless::shownText(row, column, column + static_cast<int>(text.size()) - 1), text) << "row " << row;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        EXPECT_EQ(headless::shownCell(row, column + i).attribute, makeAttribute(foreground, background))
            << "row " << row << " column " << column + i;
    }
}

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
    void SetUp() override {
        headless::reset(true);
        recordedspool::reset();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
        buildFixture(folder.path, family);
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    // Location A:, Know RIN, the RIN, Y: the output menu is next.
    void confirm(const std::string& rin = "1") {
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
        try {
            runProgram();
            FAIL() << "the program ended";
        } catch (const InputExhausted&) {
        }
    }
    bool identifyMenuShown() { return headless::shownText(10, 29, 56) == "Identify Starting Individual"; }
    std::string fileText(const std::string& name) {
        std::vector<std::uint8_t> bytes = readFile(folder.prefix() + name);
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir folder;
    std::filesystem::path previous;
};

TEST_F(OutputTest, TheOutputMenu) {
    confirm();
    runUntilWaiting();
    expectText(10, 20, "\xC9", 14, 7);
    EXPECT_EQ(headless::shownText(10, 21, 56), " What is the location of the output?");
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
    EXPECT_EQ(folderEntries(folder.path).size(), 4u);
}

TEST_F(OutputTest, FileWithTheDefaultName) {
    confirm();
    headless::pushKey('3');
    runUntilWaiting();
    expectText(18, 15, "Location and name of file: ", 7, 1);

    headless::reset(true);
    confirm();
    headless::pushKey('3');
    typeLine("");
    runUntilWaiting();
    expectText(21, 15, "Print Notes? (Y/N) <Y> ", 7, 1);
    EXPECT_EQ(headless::shownText(18), std::string(80, ' '));

    headless::reset(true);
    confirm();
    headless::pushKey('3');
    typeLine("");
    headless::pushKey(keys::enter);
    runUntilWaiting();
    expectText(12, 20, "Writing to file: PRINT.DAT", 14, 4);
    expectText(24, 30, "Hit <Enter>", 14, 4);
    std::string written = fileText("PRINT.DAT");
    EXPECT_NE(written.find("Worksheet for Johann WEBER\r\n"), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 16), "NOTES:\r\nA note\r\n");
    EXPECT_EQ(videoMemory().shownPage, 0);
}

TEST_F(OutputTest, ALowerCaseNameIsShownUpperCasedAndNotesCanBeLeftOut) {
    std::filesystem::create_directory(folder.prefix() + "Out");
    confirm();
    headless::pushKey('3');
    typeLine("out\\sheet.txt");
    headless::pushKey('n');
    runUntilWaiting();
    EXPECT_EQ(headless::shownText(12, 20, 49), "Writing to file: OUT\\SHEET.TXT");
    std::string written = fileText("Out/sheet.txt");
    EXPECT_NE(written.find("Worksheet for"), std::string::npos);
    EXPECT_EQ(written.find("NOTES:"), std::string::npos);
}

TEST_F(OutputTest, AnExistingFileIsOverwrittenOnlyAfterY) {
    struct Case {
        KeyCode answer;
        bool overwritten;
    };
    for (const Case& c : {Case{'Y', true}, Case{'y', true}, Case{'n', false}, Case{keys::escape, false},
                          Case{keys::down, false}}) {
        headless::reset(true);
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
    const Case cases[] = {
        {'1', 'n', 'n', 15, 0}, {'1', 'Y', 'Y', 15, 0}, {'2', keys::enter, '\r', 15, 0},
        {'3', 'q', 'q', 7, 1},  {'3', keys::f1, '\0', 7, 1},
    };
    for (const Case& c : cases) {
        headless::reset(true);
        std::filesystem::remove(folder.prefix() + "sheet.txt");
        confirm();
        headless::pushKey(c.output);
        if (c.output == '3') typeLine("sheet.txt");
        headless::pushKey(c.answer);
        runUntilWaiting();
        // At "Hit <Enter>" the question still stands on the closed menu's page.
        EXPECT_EQ(headless::shownText(24, 30, 40), "Hit <Enter>");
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
    ASSERT_EQ(recordedspool::printedJobs().size(), 1u);
    const std::string& job = recordedspool::printedJobs()[0];
    EXPECT_NE(job.find("\x0F\x1B\x4E\x04" "Birth:"), std::string::npos);
    EXPECT_EQ(job.substr(job.size() - 4), "\x12\x0C\r\n");
    expectText(24, 30, "Hit <Enter>", 14, 4);
}

TEST_F(OutputTest, APrinterThatFailsIsReportedAndNothingIsClaimed) {
    recordedspool::failNextJob("no default printer");
    confirm();
    headless::pushKeys({'2', keys::enter});
    runUntilWaiting();
    expectText(23, 1, "Not printed: no default printer.  Hit <Enter>", 14, 4);
    EXPECT_EQ(headless::shownText(24), std::string(80, ' '));

    recordedspool::failNextJob("no default printer");
    headless::reset(true);
    confirm();
    headless::pushKeys({'2', keys::enter, keys::f1});
    runUntilWaiting();
    EXPECT_TRUE(identifyMenuShown());
}

TEST_F(OutputTest, FilesThatCannotBeWrittenAreReported) {
    confirm();
    headless::pushKey('3');
    typeLine("NOWHERE\\OUT.TXT");
    headless::pushKey('n');
    runUntilWaiting();
    expectText(23, 1, "Cannot create NOWHERE\\OUT.TXT: No such file or directory.  Hit <Enter>", 14, 4);
    EXPECT_EQ(headless::shownText(12), std::string(80, ' '));
    EXPECT_EQ(headless::shownText(24), std::string(80, ' '));

    headless::reset(true);
    confirm();
    headless::pushKey('3');
    typeLine("/dev/full");
    headless::pushKeys({'y', 'n'});
    runUntilWaiting();
    expectText(23, 1, "Cannot write /dev/full: No space left on device.  Hit <Enter>", 14, 4);
}

TEST_F(OutputTest, TheDatabaseFilesAreNeverWritten) {
    std::vector<std::uint8_t> before = readFile(folder.prefix() + "INDIV2.DAT");
    for (const char* name : {"indiv2.dat", "A:MARR2.DAT", "NAME2.DAT", "./notes2.DAT"}) {
        headless::reset(true);
        confirm();
        headless::pushKey('3');
        typeLine(name);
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
    expectText(23, 1, "Individual record is deleted.  Hit <Enter>", 14, 4);
    EXPECT_EQ(headless::shownText(3, 59, 59), "D");

    headless::reset(true);
    confirm("2");
    headless::pushKey(keys::up);
    runUntilWaiting();
    EXPECT_TRUE(identifyMenuShown());
}

TEST_F(OutputTest, TheConfirmedIndividualIsShownOnTheForm) {
    headless::pushKeys({'1', '1'});
    typeLine("1");
    runUntilWaiting();
    EXPECT_EQ(headless::shownText(1, 31, 47), "Individual Search");
    expectText(3, 10, "Weber", 7, 1);
    expectText(3, 36, "Johann", 7, 1);
    expectText(23, 1, "RIN = 1  Is this the individual? (Y/N)", 14, 4);
}

} // namespace
