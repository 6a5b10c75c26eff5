#include "driver/identify.h"
#include "driver/startup.h"
#include "headless.h"
#include "test_files.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

void expectText(int row, int column, const std::string& text, int foreground, int background) {
    EXPECT_EQ(headless::shownText(row, column, column + static_cast<int>(text.size()) - 1), text) << "row " << row;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        EXPECT_EQ(headless::shownCell(row, column + i).attribute, makeAttribute(foreground, background))
            << "row " << row << " column " << column + i;
    }
}

// How a scripted run of the whole program ended: at its end, or waiting for
// a key the script did not give.
struct RunOutcome {
    std::optional<ProgramEnded> ended;
    bool waitingForInput = false;
};

RunOutcome runScripted() {
    RunOutcome outcome;
    try {
        runProgram();
    } catch (const ProgramEnded& ended) {
        outcome.ended = ended;
    } catch (const InputExhausted&) {
        outcome.waitingForInput = true;
    }
    return outcome;
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset(true);
        writeCountHeaders(database.path, 1234, 600);
    }

    // Types the database's location at the "Other" prompt.
    void openDatabase() {
        headless::pushKey('4');
        headless::pushText(database.path);
        headless::pushKey(keys::enter);
    }
    void typeLine(const std::string& text) {
        headless::pushText(text);
        headless::pushKey(keys::enter);
    }
    bool identifyMenuShown() { return headless::shownText(10, 29, 56) == "Identify Starting Individual"; }

    TempDir database;
};

TEST_F(DriverTest, TitleScreen) {
    DriverState state;
    showTitleScreen(state);
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
            Cell cell = headless::shownCell(row, column);
            bool shade = cell.glyph == 0xB2;
            EXPECT_TRUE(shade ? cell.attribute == makeAttribute(7, 0) : attributeForeground(cell.attribute) == 14)
                << row << "," << column;
        }
    }
    EXPECT_EQ(headless::shownText(24), std::string(80, ' '));
    expectText(6, 33, " * Kinscribe * ", 14, 0);
    expectText(7, 31, " *     for     * ", 14, 0);
    expectText(8, 25, " Personal Ancestral File (tm) ", 14, 0);
    expectText(20, 12, "Personal Ancestral File and PAF are registered trademarks", 14, 0);
    expectText(21, 21, "of the Corporation of the President of", 14, 0);
    expectText(22, 16, "The Church of Jesus Christ of Latter-Day Saints", 14, 0);
    EXPECT_EQ(headless::shownText(6, 32, 32), "\xB2");
    EXPECT_EQ(headless::shownText(6, 48, 48), "\xB2");
    EXPECT_EQ(currentColours().foreground, 7);
    EXPECT_EQ(currentColours().background, 0);
    EXPECT_EQ(videoMemory().shownPage, 0);
}

TEST_F(DriverTest, MenuHintIsThirtyFourCharacters) {
    std::string hint = buildMenuHint();
    EXPECT_EQ(hint, std::string(" <Character> ") + "\x18 \x19 \x11\xC4\xD9" + " or use mouse ");
    EXPECT_EQ(hint.size(), 34u);
}

TEST_F(DriverTest, DatabaseLocationChoices) {
    struct Case {
        std::vector<KeyCode> keys;
        std::string typed;
        std::string databaseDir;
    };
    const Case cases[] = {
        {{'1'}, "", "A:"},
        {{'2'}, "", "B:"},
        {{'3'}, "", "C:\\PAF\\DATA\\"},
        {{keys::down, keys::down, keys::enter}, "", "C:\\PAF\\DATA\\"},
        {{'4'}, "D:\\GEN", "D:\\GEN\\"},
        {{'4'}, "D:\\GEN\\", "D:\\GEN\\"},
        {{keys::escape}, "", "\\"},
        {{keys::escape}, "/home/me/gen", "/home/me/gen\\"},
    };
    for (const Case& c : cases) {
        headless::reset(true);
        DriverState state;
        showTitleScreen(state);
        for (KeyCode key : c.keys) headless::pushKey(key);
        if (c.keys.back() == '4' || c.keys.back() == keys::escape) typeLine(c.typed);
        chooseDatabaseLocation(state);
        EXPECT_EQ(state.databaseDir, c.databaseDir) << c.typed;
        EXPECT_EQ(videoMemory().shownPage, 1);
    }
}

TEST_F(DriverTest, TypedLocationPromptInTheBarColoursThenBlanked) {
    DriverState state;
    showTitleScreen(state);
    headless::pushKey('4');
    headless::pushText("D:\\GEN");
    try {
        chooseDatabaseLocation(state);
        FAIL() << "the prompt did not wait";
    } catch (const InputExhausted&) {
    }
    expectText(18, 25, "Location of PAF database: D:\\GEN", 15, 0);

    headless::reset(true);
    showTitleScreen(state);
    headless::pushKey('4');
    typeLine("D:\\GEN");
    chooseDatabaseLocation(state);
    expectText(18, 25, std::string(56, ' '), 7, 1);
    expectText(19, 1, std::string(24, ' '), 7, 1);
    EXPECT_EQ(headless::shownText(19, 25, 25), "\xB2");
}

TEST_F(DriverTest, RinOutsideTheCountIsRefusedWithTheRangeMessage) {
    for (const char* reply : {"0", "-5", "1235"}) {
        headless::reset(true);
        openDatabase();
        headless::pushKey('1');
        typeLine(reply);
        RunOutcome outcome = runScripted();
        ASSERT_TRUE(outcome.waitingForInput) << reply;
        expectText(20, 1, std::string("Which RIN? ") + reply, 7, 1);
        expectText(18, 1, "RINs must be between 1 and 1234 .  Hit <Enter>", 14, 4);
        EXPECT_EQ(videoMemory().shownPage, 1);
        EXPECT_EQ(currentColours().foreground, 7);
        EXPECT_EQ(currentColours().background, 1);
    }
    // Any key, an arrow too, goes back to the menu with choice 1 under the bar.
    headless::reset(true);
    openDatabase();
    headless::pushKey('1');
    typeLine("1235");
    headless::pushKey(keys::left);
    ASSERT_TRUE(runScripted().waitingForInput);
    EXPECT_TRUE(identifyMenuShown());
    EXPECT_EQ(headless::shownText(18), std::string(80, ' '));
    EXPECT_EQ(headless::shownCell(11, 26).attribute, makeAttribute(15, 0));
}

TEST_F(DriverTest, RinInRangeAsksForConfirmation) {
    for (const char* reply : {"1", "57", "1234"}) {
        headless::reset(true);
        openDatabase();
        headless::pushKey('1');
        typeLine(reply);
        ASSERT_TRUE(runScripted().waitingForInput);
        std::string line = std::string("RIN = ") + reply + "  Is this the individual? (Y/N)";
        expectText(23, 1, line, 14, 4);
    }
    // Other keys are ignored; n answers no and the menu returns.
    headless::reset(true);
    openDatabase();
    headless::pushKey('1');
    typeLine("57");
    headless::pushKeys({'x', keys::up, keys::enter, 'n'});
    ASSERT_TRUE(runScripted().waitingForInput);
    EXPECT_TRUE(identifyMenuShown());
    EXPECT_EQ(headless::pendingEvents(), 0);
}

TEST_F(DriverTest, RinThatIsNotAWholeNumberIsAskedAgain) {
    openDatabase();
    headless::pushKey('1');
    typeLine("1.5");
    typeLine("99999999999");
    ASSERT_TRUE(runScripted().waitingForInput);
    EXPECT_EQ(headless::shownText(20, 1, 14), "Which RIN? 1.5");
    EXPECT_EQ(headless::shownText(21, 1, 15), "Redo from start");
    EXPECT_EQ(headless::shownText(22, 1, 13), "? 99999999999");
    EXPECT_EQ(headless::shownText(23, 1, 15), "Redo from start");
    EXPECT_EQ(headless::shownText(24, 1, 3), "?  ");
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorColumn(), 3);
}

TEST_F(DriverTest, HelpScreen) {
    openDatabase();
    headless::pushKey('3');
    ASSERT_TRUE(runScripted().waitingForInput);
    const char* expected[] = {
        "                                 Help Screen",
        "",
        "Kinscribe for Personal Ancestral File (PAF) is a program that will",
        "create a worksheet for an individual which contains the information found in",
        "a PAF database that relates to that person.  The person's parents, spouse(s),",
        "children, their spouse(s), and grandchild are also shown on the screen,",
        "printer, or a file.",
        "",
        "Kinscribe works only with PAF databases containing INDIV2.DAT,",
        "MARR2.DAT, NAME2.DAT and NOTES2.DAT.  Other files of PAF are not used by ",
        "Kinscribe nor are GEDCOM files.",
        "",
        "To use Kinscribe, you must know:",
        "       (1)  Where the PAF database is located (C:\\PAF\\DATA, B:, etc.)",
        "       (2)  The individual's Record Identification Number (RIN) or information",
        "            about the individual to search on just as PAF does to locate",
        "            individuals.",
        "       (3)  Where and what to name the output file, if selected.",
        "Kinscribe only reads and does not write to PAF files. ",
        "",
        "Personal Ancestral File and PAF are registered trademarks of the Corporation",
        "of the President of The Church of Jesus Christ of Latter-Day Saints.",
    };
    for (int row = 1; row <= 22; ++row) {
        std::string line = expected[row - 1];
        EXPECT_EQ(headless::shownText(row), line + std::string(80 - line.size(), ' ')) << row;
        EXPECT_EQ(headless::shownCell(row, 80).attribute, makeAttribute(7, 1)) << row;
    }
    EXPECT_EQ(headless::shownText(23), std::string(80, ' '));
    expectText(24, 33, "Hit <Enter>", 14, 4);

    headless::reset(true);
    openDatabase();
    headless::pushKeys({'3', keys::f1});
    ASSERT_TRUE(runScripted().waitingForInput);
    EXPECT_TRUE(identifyMenuShown());
}

TEST_F(DriverTest, ReturnToSystemAndEscEndTheProgram) {
    for (KeyCode key : {KeyCode{'4'}, keys::escape}) {
        headless::reset(true);
        openDatabase();
        headless::pushKey(key);
        RunOutcome outcome = runScripted();
        ASSERT_TRUE(outcome.ended.has_value());
        EXPECT_EQ(outcome.ended->exitStatus, 0);
        EXPECT_EQ(outcome.ended->message, "");
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(headless::shownText(row), std::string(80, ' '));
    }
}

TEST_F(DriverTest, TheDisplayNeverRisesMoreThanOnePage) {
    openDatabase();
    headless::pushKey('3');
    headless::pushKey('x');
    headless::pushKey('1');
    typeLine("0");
    headless::pushKey('x');
    headless::pushKey('1');
    typeLine("5");
    headless::pushKey('N');
    headless::pushKey('2');
    headless::pushKeys({keys::f2, 'Y'});  // the search form, given up at once
    headless::pushKey('1');
    typeLine("5");
    headless::pushKeys({'y', '1', 'n', 'x'});  // a worksheet on the screen
    headless::pushKeys({'1'});
    typeLine("5");
    headless::pushKeys({'y', keys::escape});  // the output menu cancelled
    headless::pushKey(keys::escape);
    RunOutcome outcome = runScripted();
    ASSERT_TRUE(outcome.ended.has_value());
    EXPECT_EQ(outcome.ended->exitStatus, 0);
    EXPECT_EQ(headless::highestShownPage(), 1);
}

TEST_F(DriverTest, AMissingDatabaseEndsTheRunWithAMessage) {
    TempDir empty;
    headless::pushKey('4');
    typeLine(empty.path);
    RunOutcome outcome = runScripted();
    ASSERT_TRUE(outcome.ended.has_value());
    EXPECT_NE(outcome.ended->exitStatus, 0);
    EXPECT_NE(outcome.ended->message.find("INDIV2.DAT"), std::string::npos);
    EXPECT_NE(outcome.ended->message.find("No such file or directory"), std::string::npos);
    EXPECT_TRUE(folderEntries(empty.path).empty());
}

} // namespace
