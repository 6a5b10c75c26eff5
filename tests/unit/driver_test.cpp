/*
 * Runs the driver against a headless display and a scripted key queue, then reads the shown cells
 * back. A test resets the headless state, queues its keys and only then starts the program or a
 * single driver call, since nothing can type while that runs. When the queue runs dry the next
 * wait for a key throws InputExhausted, which leaves the screen as it stood for checking. Some
 * tests replay a script with one more key to see the following screen, because a stopped run can't
 * be resumed.
 */
#include "driver/identify.h"
#include "driver/startup.h"
#include "headless.h"
#include "help_screen_lines.h"
#include "platform/fatalerror.h"
#include "test_files.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// Rows and columns count from 1 and the end column is inclusive, hence the -1: 11 characters at
// column 33 are read from 33 to 43. The colours are checked cell by cell, blanks included, so a
// text of spaces tests that a stretch was cleared in the right background.
void expectText(int row, int column, const std::string& text, int foreground, int background) {
    EXPECT_EQ(headless::shownText(row, column, column + static_cast<int>(text.size()) - 1), text) << "row " << row;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        EXPECT_EQ(headless::shownCell(row, column + i).attribute, makeAttribute(foreground, background))
            << "row " << row << " column " << column + i;
    }
}

// How a scripted run of the whole program ended: at its end, or waiting for
// a key the script did not give.
struct RunEnding {
    int exitStatus;
    std::string message;
};

// After runScripted exactly one of the two holds: ended has a value, or waitingForInput is true.
struct RunOutcome {
    std::optional<RunEnding> ended;
    bool waitingForInput = false;
};

// A plain return is recorded as status 0 with an empty message, so it looks the same as a
// FatalError carrying those values. Other exceptions pass through and fail the test.
RunOutcome runScripted() {
    RunOutcome outcome;
    try {
        runProgram();
        outcome.ended = RunEnding{0, ""};
    } catch (const FatalError& ended) {
        outcome.ended = RunEnding{ended.exitStatus, ended.message};
    } catch (const InputExhausted&) {
        outcome.waitingForInput = true;
    }
    return outcome;
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset(true);
        // The tests of RINs rest on 1234: it is the last number accepted and 1235 the first
        // refused.
        writeCountHeaders(database.path, 1234, 600);
    }

    // Types the database's location at the "Other" prompt.
    void openDatabase() {
        // These keys only wait in the queue, so this is called before the run, and further keys
        // must follow in the order the screens ask for them.
        headless::pushKey('4');
        headless::pushText(database.path);
        headless::pushKey(keys::enter);
    }
    void typeLine(const std::string& text) {
        headless::pushText(text);
        headless::pushKey(keys::enter);
    }
    // The heading is 28 characters long, columns 29 to 56. Only the page on show is read, so a
    // menu drawn on a hidden page does not count.
    bool identifyMenuShown() { return headless::shownText(10, 29, 56) == "Identify Starting Individual"; }

    TempDir database;
};

TEST_F(DriverTest, TitleScreen) {
    DriverState state;
    showTitleScreen(state);
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
            Cell cell = headless::shownCell(row, column);
            // 0xB2 is the dark shade of code page 437. Shade cells must be 7 on 0 exactly, while
            // for other cells only the foreground, 14, is fixed and the background is left open.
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
    // The text of row 6 is 15 characters, columns 33 to 47, so 32 and 48 are the cells just
    // outside it and must still be shade.
    EXPECT_EQ(headless::shownText(6, 32, 32), "\xB2");
    EXPECT_EQ(headless::shownText(6, 48, 48), "\xB2");
    // The screen is drawn in 14, yet the current colours afterwards must be 7 on 0, or later
    // output would take the title's colours.
    EXPECT_EQ(currentColours().foreground, 7);
    EXPECT_EQ(currentColours().background, 0);
    EXPECT_EQ(videoMemory().shownPage, 0);
}

TEST_F(DriverTest, MenuHintIsThirtyFourCharacters) {
    std::string hint = buildMenuHint();
    // The size counts bytes, one for each screen cell: 13 for the first part, 7 for the key
    // symbols with their blanks, 14 for the last, 34 in all.
    EXPECT_EQ(hint, std::string(" <Character> ") + "\x18 \x19 \x11\xC4\xD9" + " or use mouse ");
    EXPECT_EQ(hint.size(), 34u);
}

TEST_F(DriverTest, DatabaseLocationChoices) {
    struct Case {
        std::vector<KeyCode> keys;
        std::string typed;
        std::string databaseDir;
    };
    // A typed location gets a closing backslash unless it has one, even after a path with forward
    // slashes, and an empty reply becomes a lone backslash. The drives A: and B: get none. Two
    // downs from the first entry reach the third, the same as pressing 3.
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
        // Both 4 and Esc lead to the prompt, so the last key decides whether a line is typed. With
        // an empty text typeLine still presses Enter, which the bare Esc case needs.
        if (c.keys.back() == '4' || c.keys.back() == keys::escape) typeLine(c.typed);
        EXPECT_EQ(askDatabaseLocation(state), c.databaseDir) << c.typed;
        EXPECT_EQ(videoMemory().shownPage, 1);
    }
}

TEST_F(DriverTest, TypedLocationPromptInTheBarColoursThenBlanked) {
    DriverState state;
    showTitleScreen(state);
    headless::pushKey('4');
    // No Enter follows, so the call stops inside the prompt with the text still on the screen.
    headless::pushText("D:\\GEN");
    try {
        askDatabaseLocation(state);
        FAIL() << "the prompt did not wait";
    } catch (const InputExhausted&) {
    }
    expectText(18, 25, "Location of PAF database: D:\\GEN", 15, 0);

    headless::reset(true);
    showTitleScreen(state);
    headless::pushKey('4');
    typeLine("D:\\GEN");
    askDatabaseLocation(state);
    // The blanked stretch is one run of 80 cells that wraps: columns 25 to 80 of row 18 are 56
    // cells, columns 1 to 24 of row 19 the other 24. Column 25 of row 19 must still show the
    // title's shade.
    expectText(18, 25, std::string(56, ' '), 7, 1);
    expectText(19, 1, std::string(24, ' '), 7, 1);
    EXPECT_EQ(headless::shownText(19, 25, 25), "\xB2");
}

TEST_F(DriverTest, RinOutsideTheCountIsRefusedWithTheRangeMessage) {
    // Zero, a negative number and one more than the count: whole numbers that fail at either end
    // of the range.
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
        // The message is drawn in 14 on 4, but the colours in force must be back at 7 on 1 while
        // it waits.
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
    // Both ends of the range, 1 and 1234, are accepted. The number is shown without padding.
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
    // No key left over shows that the prompt itself consumed x, the arrow and Enter, and did not
    // leave them for the menu.
    EXPECT_EQ(headless::pendingEvents(), 0);
}

TEST_F(DriverTest, RinThatIsNotAWholeNumberIsAskedAgain) {
    openDatabase();
    headless::pushKey('1');
    typeLine("1.5");
    // Eleven digits, more than a 32-bit integer can hold, are treated like a fraction: asked
    // again, with no range message.
    typeLine("99999999999");
    ASSERT_TRUE(runScripted().waitingForInput);
    EXPECT_EQ(headless::shownText(20, 1, 14), "Which RIN? 1.5");
    EXPECT_EQ(headless::shownText(21, 1, 15), "Redo from start");
    EXPECT_EQ(headless::shownText(22, 1, 13), "? 99999999999");
    EXPECT_EQ(headless::shownText(23, 1, 15), "Redo from start");
    // Each refused reply uses two rows, the reply and the notice, so two of them move the prompt
    // from row 20 to 24. The third cell is blank because the cursor waits there.
    EXPECT_EQ(headless::shownText(24, 1, 3), "?  ");
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorColumn(), 3);
}

TEST_F(DriverTest, HelpScreen) {
    openDatabase();
    headless::pushKey('3');
    ASSERT_TRUE(runScripted().waitingForInput);
    // This must stop the test on a mismatch, as the loop indexes 22 lines. A line may have at most
    // 80 characters, or the unsigned 80 - line.size() would wrap round.
    ASSERT_EQ(helpScreenLines.size(), 22u);
    for (int row = 1; row <= 22; ++row) {
        const std::string& line = helpScreenLines[static_cast<std::size_t>(row - 1)];
        EXPECT_EQ(headless::shownText(row), line + std::string(80 - line.size(), ' ')) << row;
        EXPECT_EQ(headless::shownCell(row, 80).attribute, makeAttribute(7, 1)) << row;
    }
    EXPECT_EQ(headless::shownText(23), std::string(80, ' '));
    expectText(24, 33, "Hit <Enter>", 14, 4);

    headless::reset(true);
    openDatabase();
    // F1 stands for any key: the message names Enter, but another key leaves the screen too.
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
    // One long script through many screens. Every key has to meet the screen it is meant for: one
    // too many or too few puts the rest out of step, and the run may then stop waiting instead of
    // ending.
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
    // This is the highest page shown at any time in the run, so a brief rise in the middle is
    // caught although the last page looks right.
    EXPECT_EQ(headless::highestShownPage(), 1);
}

// The cells of the shown page, to compare a screen with one shown before.
std::vector<Cell> shownPageCells() {
    // A copy, so that the screen can still be compared after a reset and another run have changed
    // the video memory.
    const auto& page = videoMemory().pages[static_cast<std::size_t>(videoMemory().shownPage)];
    return std::vector<Cell>(page.begin(), page.end());
}

// Where two screens differ, the first few cells; empty when they agree.
std::string cellsDiffering(const std::vector<Cell>& actual, const std::vector<Cell>& expected) {
    std::string where;
    int shown = 0;
    // Cells are stored row by row, 80 to a row: index 171 is row 3, column 12. The list stops
    // after five differences to keep a failure readable. The expected screen must have at least as
    // many cells as the actual one.
    for (std::size_t i = 0; i < actual.size() && shown < 5; ++i) {
        if (actual[i].glyph != expected[i].glyph || actual[i].attribute != expected[i].attribute) {
            where += " row " + std::to_string(i / 80 + 1) + " column " + std::to_string(i % 80 + 1);
            ++shown;
        }
    }
    return where;
}

// The title screen with the location menu over it, as the program first shows it.
std::vector<Cell> firstLocationMenu() {
    headless::reset(true);
    // With no keys queued the run stops at its first wait. This is EXPECT because ASSERT can't be
    // used in a function that returns a value. The reset means a test must call this before
    // queuing its own keys.
    EXPECT_TRUE(runScripted().waitingForInput);
    return shownPageCells();
}

// The working directory changed for the life of the value.
struct InDirectory {
    explicit InDirectory(const std::string& path) : saved(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    // Runs on an early return from a failed ASSERT too, so later tests do not start in the wrong
    // directory.
    ~InDirectory() { std::filesystem::current_path(saved); }
    std::filesystem::path saved;
};

TEST_F(DriverTest, ALocationWithoutTheDatabaseIsAMessageAndTheMenuAgain) {
    const std::vector<Cell> menu = firstLocationMenu();
    TempDir empty;
    // Relative locations such as nowhere are looked up here, where there is nothing to find.
    // Declared after the folder, it is destroyed first, so the working directory has moved back
    // before the folder's own end.
    InDirectory inEmpty(empty.path);
    struct Case {
        std::vector<KeyCode> keys;
        std::string typed;
        std::string message;
    };
    const Case cases[] = {
        {{'1'}, "", "No INDIV2.DAT in A:.  Hit <Enter>"},
        {{keys::down, keys::enter}, "", "No INDIV2.DAT in B:.  Hit <Enter>"},
        {{'3'}, "", "No INDIV2.DAT in C:\\PAF\\DATA\\.  Hit <Enter>"},
        {{'4'}, "nowhere", "No INDIV2.DAT in nowhere\\.  Hit <Enter>"},
        {{keys::escape}, empty.path + "\\", "No INDIV2.DAT in " + empty.path + "\\.  Hit <Enter>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        headless::reset(true);
        for (KeyCode key : c.keys) headless::pushKey(key);
        if (!c.typed.empty()) typeLine(c.typed);
        ASSERT_TRUE(runScripted().waitingForInput);
        // Row 24, blank on the title screen, holds the message; the rest is
        // the screen as it was, the prompt's row cleared.
        expectText(24, 1, c.message, 14, 4);
        EXPECT_EQ(headless::shownText(24, static_cast<int>(c.message.size()) + 1),
                  std::string(80 - c.message.size(), ' '));
        std::vector<Cell> withMessage = shownPageCells();
        // A sample of rows. Row 18 with the prompt, row 19 that its blanking runs into and row 24
        // with the message are left out, since they may differ from the first menu.
        for (int row : {1, 11, 16, 17, 20, 23}) {
            for (int column = 1; column <= 80; ++column) {
                std::size_t at = static_cast<std::size_t>((row - 1) * 80 + column - 1);
                EXPECT_TRUE(withMessage[at].glyph == menu[at].glyph && withMessage[at].attribute == menu[at].attribute)
                    << "row " << row << " column " << column;
            }
        }

        // Any key: the menu again, over the title screen as it first was.
        headless::reset(true);
        // The run starts from the beginning again, so the same keys are given once more, with one
        // added to dismiss the message.
        for (KeyCode key : c.keys) headless::pushKey(key);
        if (!c.typed.empty()) typeLine(c.typed);
        headless::pushKey(keys::f1);
        ASSERT_TRUE(runScripted().waitingForInput);
        EXPECT_EQ(cellsDiffering(shownPageCells(), menu), "");
        EXPECT_EQ(videoMemory().shownPage, 1);
        EXPECT_EQ(headless::pendingEvents(), 0);
    }

    // Then the right location opens the database, and the display has never
    // risen above the menu's page.
    headless::reset(true);
    // Two refused locations, each with an x to dismiss its message, come before the good one.
    headless::pushKeys({'1', 'x', '3', 'x'});
    openDatabase();
    ASSERT_TRUE(runScripted().waitingForInput);
    EXPECT_TRUE(identifyMenuShown());
    EXPECT_EQ(headless::highestShownPage(), 1);
    // The failed tries must not have created anything in the working directory.
    EXPECT_TRUE(folderEntries(empty.path).empty());
}

TEST_F(DriverTest, TheMessageNamesALongLocationByItsEnd) {
    const std::string location = "/home/someone/genealogy/the-family-of-heinrich-wilhelm-brandt/data\\";
    const std::string message = missingDatabaseMessage(location);
    // The message must fit one row of 80. The fixed words take 17 and 14 characters, which leaves
    // 49 for the location. A longer one keeps its last 46 characters after three dots.
    EXPECT_EQ(message, "No INDIV2.DAT in ...gy/the-family-of-heinrich-wilhelm-brandt/data\\.  Hit <Enter>");
    EXPECT_EQ(message.size(), 80u);
    // Exactly 49 characters is the longest location shown whole, without dots.
    EXPECT_EQ(missingDatabaseMessage(std::string(49, 'x')).size(), 80u);
    EXPECT_EQ(missingDatabaseMessage(std::string(49, 'x')).find("..."), std::string::npos);
}

TEST_F(DriverTest, EscAtThePromptShowsTheMenuAgain) {
    const std::vector<Cell> menu = firstLocationMenu();
    headless::reset(true);
    headless::pushKey('4');
    headless::pushText("D:\\GE");
    headless::pushKey(keys::escape);
    ASSERT_TRUE(runScripted().waitingForInput);
    EXPECT_EQ(cellsDiffering(shownPageCells(), menu), "");

    // Esc at the menu asks again; Esc there gives the menu again.
    headless::reset(true);
    // The keys go prompt, menu, prompt, menu, so the 4 that openDatabase queues next meets the
    // menu.
    headless::pushKeys({'4', keys::escape, keys::escape, keys::escape});
    openDatabase();
    ASSERT_TRUE(runScripted().waitingForInput);
    EXPECT_TRUE(identifyMenuShown());
    EXPECT_EQ(headless::highestShownPage(), 1);
}

// The home directory's variable set for the life of the value, or unset for
// nullptr.
struct HomeDirectory {
    explicit HomeDirectory(const char* home) {
        // The old value is copied before the variable changes, since the pointer from getenv may
        // not outlast that. If there was none, saved stays empty and the destructor unsets the
        // variable again.
        if (const char* old = std::getenv(homeVariable())) saved = old;
        setEnvironment(homeVariable(), home != nullptr ? std::optional<std::string>(home) : std::nullopt);
    }
    ~HomeDirectory() { setEnvironment(homeVariable(), saved); }
    std::optional<std::string> saved;
};

TEST_F(DriverTest, ALocationBeginningWithTildeSlashIsInTheHomeDirectory) {
    TempDir home;
    std::filesystem::create_directory(home.prefix() + "gen");
    // The folder needs its headers here, because chooseDatabaseLocation is expected to accept it
    // at the first try.
    writeCountHeaders(home.prefix() + "gen", 12, 3);
    {
        HomeDirectory inHome(home.path.c_str());
        DriverState state;
        showTitleScreen(state);
        headless::pushKey('4');
        typeLine("~/gen");
        EXPECT_EQ(chooseDatabaseLocation(state), home.path + "/gen\\");
    }
    struct Case {
        const char* home;
        std::string location;
        std::string databaseDir;
    };
    // Only a tilde and forward slash at the very start are replaced, and a home ending in a slash
    // gives no double one. The home's UTF-8 name is turned into the one-byte code page, ü into
    // 0x81. If the home is empty, unset or can't be converted, the location stays as typed.
    const Case cases[] = {
        {"/home/me", "~/gen\\", "/home/me/gen\\"},
        {"/home/me/", "~/gen\\", "/home/me/gen\\"},
        {"/", "~/gen\\", "/gen\\"},
        {"/home/Müller", "~/gen\\", "/home/M\x81ller/gen\\"},
        {"/home/me", "~gen\\", "~gen\\"},
        {"/home/me", "~\\gen\\", "~\\gen\\"},
        {"/home/me", "D:\\~/gen\\", "D:\\~/gen\\"},
        {"", "~/gen\\", "~/gen\\"},
        {nullptr, "~/gen\\", "~/gen\\"},
        {"/home/\u20AC", "~/gen\\", "~/gen\\"},  // a name the code page cannot hold
    };
    for (const Case& c : cases) {
        HomeDirectory inHome(c.home);
        // A null home is replaced by words, since a null char pointer must not be streamed.
        EXPECT_EQ(databaseDirFor(c.location), c.databaseDir) << (c.home ? c.home : "no HOME") << " " << c.location;
    }
}

}  // namespace
