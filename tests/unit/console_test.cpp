/*
 * Checks the console on a screen held in memory: writing, wrapping and scrolling on 80 columns by
 * 25 rows, colours, pages, and the reading of keys, lines and numbers. A test writes through the
 * console's functions and reads the cells back through the headless helpers. Keys are queued
 * before the call that reads them, because waiting on an empty queue throws. Screen, cursor,
 * colours and queue are shared by all tests, so each starts from a reset, and tests with several
 * independent cases reset again between them.
 */
#include "database/numbertext.h"
#include "headless.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    // Tests that never call locate rely on this to find the cursor at row 1, column 1, with an
    // empty key queue.
    void SetUp() override { headless::reset(); }
};

TEST_F(ConsoleTest, ByteInColumn80LeavesTheCursorWaitingUntilTheNextWrite) {
    locate(18, 1);
    writeText(std::string(80, ' '));
    EXPECT_EQ(cursorRow(), 18);
    // The wrap is still pending after 80 bytes, so this line end moves to row 19. Had the wrap
    // been done at once, it would end on row 20 and leave an empty row.
    writeLine("");
    EXPECT_EQ(cursorRow(), 19);
    EXPECT_EQ(cursorColumn(), 1);

    // The next byte after a full row goes to column 1 of the row below.
    locate(5, 79);
    writeText("abc");
    EXPECT_EQ(headless::shownText(5, 79, 80), "ab");
    EXPECT_EQ(headless::shownText(6, 1, 1), "c");
    EXPECT_EQ(cursorRow(), 6);
    EXPECT_EQ(cursorColumn(), 2);
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsRows1To24AndLeavesRow25) {
    for (int row = 1; row <= 25; ++row) {
        locate(row, 1);
        writeText("row" + std::to_string(row));
    }
    // Changed after the rows are written, so that the attribute of the emptied row 24 shows it was
    // filled in the colours current at the scroll.
    setColours(7, 1);
    locate(24, 10);
    writeLineEnd();
    EXPECT_EQ(headless::shownText(1, 1, 4), "row2");
    EXPECT_EQ(headless::shownText(23, 1, 5), "row24");
    EXPECT_EQ(headless::shownText(24), std::string(80, ' '));
    EXPECT_EQ(headless::shownCell(24, 1).attribute, makeAttribute(7, 1));
    EXPECT_EQ(headless::shownText(25, 1, 5), "row25");
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorColumn(), 1);

    // Text that wraps past row 24 scrolls the same way.
    locate(24, 1);
    // The 80 x's fill row 24 without scrolling; only the y forces the wrap, which lifts them to
    // row 23.
    writeText(std::string(80, 'x') + "y");
    EXPECT_EQ(headless::shownText(23), std::string(80, 'x'));
    EXPECT_EQ(headless::shownText(24, 1, 2), "y ");
    EXPECT_EQ(headless::shownText(25, 1, 5), "row25");
}

TEST_F(ConsoleTest, ARecordingKeepsTheRowsThatScrollOffAsCellsUpToItsLimit) {
    startScrollRecording();
    setColours(15, 0);
    const int lines = static_cast<int>(scrollRecordLimit) + 40;
    for (int line = 1; line <= lines; ++line) writeLine("line " + std::to_string(line));
    std::deque<ScreenRow> kept = stopScrollRecording();
    writeLine("after");

    // At the stop rows 1 to 24 held the last 23 lines and the cursor's row;
    // the rest scrolled off, and only the newest of them are kept.
    ASSERT_EQ(kept.size(), scrollRecordLimit);
    // Turns a row into text without its trailing blanks. For a blank row find_last_not_of gives
    // npos, and npos + 1 is 0, so the result is empty.
    auto text = [](const ScreenRow& row) {
        std::string t;
        for (const Cell& cell : row) t += static_cast<char>(cell.glyph);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    };
    const int firstKept = lines - 23 - static_cast<int>(scrollRecordLimit) + 1;
    EXPECT_EQ(text(kept.front()), "line " + std::to_string(firstKept));
    EXPECT_EQ(text(kept.back()), "line " + std::to_string(lines - 23));
    // "after" scrolled one more line off, past the recording's stop.
    EXPECT_EQ(headless::shownText(1, 1, 10), "line " + std::to_string(lines - 21));
    EXPECT_EQ(kept.back()[0].attribute, makeAttribute(15, 0));
    // None of these lines reaches column 80, so this attribute comes from the row's filling and
    // not from its text.
    EXPECT_EQ(kept.back()[79].attribute, makeAttribute(15, 0));
    EXPECT_TRUE(stopScrollRecording().empty());
}

TEST_F(ConsoleTest, NumberTextHasSignPlaceAndTrailingBlank) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {7, " 7 "}, {-3, "-3 "}, {0, " 0 "}, {1234, " 1234 "}, {INT32_MAX, " 2147483647 "}, {INT32_MIN, "-2147483648 "},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(numberText(number), text) << number;

    locate(3, 1);
    // No blank after "and", because the number brings its own: one in the place of the sign and
    // one behind, which also parts it from the full stop.
    writeText("RINs must be between 1 and");
    writeNumber(1234);
    writeText(".");
    EXPECT_EQ(headless::shownText(3, 1, 33), "RINs must be between 1 and 1234 .");
}

TEST_F(ConsoleTest, PadToColumnWritesBlanksOrEndsTheLineFirst) {
    struct Case {
        int startColumn;
        int padTo;
        int endRow;
        int endColumn;
    };
    // A column beyond 80 counts from the left again: 100 - 80 = 20.
    const Case cases[] = {
        {5, 20, 1, 20},   // blanks up to the column
        {20, 20, 1, 20},  // already there: nothing
        {25, 20, 2, 20},  // past it: a line end, then 19 blanks
        {5, 100, 1, 20},  // columns beyond the width wrap round
    };
    for (const Case& c : cases) {
        headless::reset();
        locate(1, c.startColumn);
        padToColumn(c.padTo);
        writeText("X");
        EXPECT_EQ(videoCell(0, c.endRow, c.endColumn).glyph, 'X') << c.startColumn << " to " << c.padTo;
    }
    // After a full row the cursor stands beyond column 80.
    headless::reset();
    writeText(std::string(80, '-'));
    // The cursor must not count as already being at column 80: the line ends first, then 79 blanks
    // lead to column 80 of row 2.
    padToColumn(80);
    writeText("X");
    EXPECT_EQ(videoCell(0, 2, 80).glyph, 'X');
    EXPECT_EQ(headless::shownText(2, 1, 79), std::string(79, ' '));
}

TEST_F(ConsoleTest, ClearScreenFillsEveryRowInTheCurrentColours) {
    writeText("junk");
    setColours(7, 1);
    locate(25, 80);
    // Fills the bottom right cell and leaves a wrap pending there. Clearing has to cover row 25,
    // which scrolling leaves alone, and bring the cursor home.
    writeText("z");
    clearScreen();
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(headless::shownText(row), std::string(80, ' '));
        EXPECT_EQ(headless::shownCell(row, 80).attribute, makeAttribute(7, 1));
    }
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ConsoleTest, SetColoursKeepsTheBackgroundWhenOmitted) {
    setColours(7, 4);
    setColours(14);
    writeText("a");
    EXPECT_EQ(headless::shownCell(1, 1).attribute, makeAttribute(14, 4));
}

TEST_F(ConsoleTest, PagesAreWrittenAndShownIndependently) {
    writeText("base");
    copyPage(0, 1);
    // The first argument is the page written to, the second the page shown. The cursor carries on
    // from column 5, so "upper" follows the copied "base" on page 1 while page 0 stays as it was.
    setPages(1, 0);
    writeText("upper");
    EXPECT_EQ(headless::shownText(1, 1, 9), "base     ");
    setPages(1, 1);
    EXPECT_EQ(headless::shownText(1, 1, 9), "baseupper");
    EXPECT_EQ(headless::pageText(0, 1, 1, 9), "base     ");
}

TEST_F(ConsoleTest, PollKeyNeverWaitsAndWaitKeyReturnsTheNextKey) {
    EXPECT_EQ(pollKey(), 0);
    headless::pushKeys({keys::up, 'a', keys::f1});
    EXPECT_EQ(pollKey(), keys::up);
    // Special keys are multiples of 256 (72 * 256 here, 59 * 256 for F1), so they cannot be
    // mistaken for a character such as 97.
    EXPECT_EQ(keys::up, 18432);
    EXPECT_EQ(waitKey(), 97);
    EXPECT_EQ(waitKey(), 15104);
    EXPECT_EQ(pollKey(), 0);
    // An empty queue at a wait would block a real program: the test machine says so.
    EXPECT_THROW(waitKey(), InputExhausted);
}

TEST_F(ConsoleTest, ReadLineEchoesAndErasesAcrossRows) {
    setColours(15, 0);
    locate(18, 75);
    headless::pushText("abcdefgh");
    // The prompt takes columns 75 and 76, so a to d fill 77 to 80 and e to h go to row 19. Five
    // backspaces clear those four and then step back over the row's end to erase d, whose cell Z
    // takes.
    headless::pushKeys(
        {keys::backspace, keys::backspace, keys::backspace, keys::backspace, keys::backspace, 'Z', keys::enter});
    std::string line = readLine("> ");
    EXPECT_EQ(line, "abcZ");
    EXPECT_EQ(headless::shownText(18, 75, 80), "> abcZ");
    EXPECT_EQ(headless::shownText(19, 1, 4), "    ");
    EXPECT_EQ(headless::shownCell(18, 80).attribute, makeAttribute(15, 0));
    // Z left a wrap pending in column 80, so Enter moves down one row and not two.
    EXPECT_EQ(cursorRow(), 19);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ConsoleTest, OnlyALineThatMayBeGivenUpEndsAtEsc) {
    locate(18, 25, 0);
    headless::pushText("D:\\GE");
    headless::pushKeys({keys::escape, 'N', keys::enter});
    EXPECT_EQ(readLine("> "), "D:\\GEN");  // Esc is ignored

    locate(20, 25);
    headless::pushText("D:\\GE");
    // One of five characters is erased before Esc, so the prompt and four characters end at column
    // 30. Giving up writes no line end, and the x stays queued for the next reader.
    headless::pushKeys({keys::backspace, keys::escape, 'x'});
    EXPECT_EQ(readLineOrEscape("> "), std::nullopt);
    EXPECT_EQ(headless::shownText(20, 25, 32), "> D:\\G  ");
    EXPECT_EQ(cursorRow(), 20);
    EXPECT_EQ(cursorColumn(), 31);
    EXPECT_FALSE(videoMemory().cursor.visible);
    EXPECT_EQ(headless::pendingEvents(), 1);

    headless::reset();
    headless::pushKeys({'a', keys::enter});
    EXPECT_EQ(readLineOrEscape(""), "a");
    EXPECT_EQ(cursorRow(), 2);
}

TEST_F(ConsoleTest, ReadLineRefusesCharactersBeyondTheLongestLineWithABeep) {
    headless::pushText(std::string(longestTypedLine + 3, 'q'));
    headless::pushKeys({keys::backspace, keys::enter});
    std::string line = readLine("");
    // Three characters are refused with a beep each. The backspace then removes one that was
    // stored, which gives one less than the limit; had the refused ones been counted, the line
    // would still be full.
    EXPECT_EQ(line.size(), longestTypedLine - 1);
    EXPECT_EQ(headless::bellCount(), 3);
}

TEST_F(ConsoleTest, ReadNumberAsksAgainUntilTheReplyIsAWholeNumber) {
    locate(20, 1);
    writeText("Which RIN");
    headless::pushText("12a");
    headless::pushKey(keys::enter);
    headless::pushText("57");
    headless::pushKey(keys::enter);
    // Writes its own "? " even with an empty prompt, and asks again on a new row without repeating
    // "Which RIN".
    EXPECT_EQ(readNumber(""), 57);
    EXPECT_EQ(headless::shownText(20, 1, 14), "Which RIN? 12a");
    EXPECT_EQ(headless::shownText(21, 1, 16), "Redo from start ");
    EXPECT_EQ(headless::shownText(22, 1, 5), "? 57 ");
    EXPECT_EQ(cursorRow(), 23);
}

TEST_F(ConsoleTest, WholeNumberReplies) {
    struct Case {
        const char* reply;
        bool accepted;
        std::int32_t number;
    };
    // Blanks around the number are allowed and an empty reply is 0, but a sign needs digits. A
    // value one beyond either type's range is refused, not wrapped round.
    const Case cases[] = {
        {"57", true, 57},
        {"  -5 ", true, -5},
        {"+7", true, 7},
        {"", true, 0},
        {"   ", true, 0},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"99999999999", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"abc", false, 0},
        {"1 2", false, 0},
        {"+-3", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -99, so an accepted reply that leaves the number unset fails. For a
        // refused reply the number is not checked.
        std::int32_t number = -99;
        EXPECT_EQ(parseWholeNumber(c.reply, number), c.accepted) << '"' << c.reply << '"';
        if (c.accepted) {
            EXPECT_EQ(number, c.number) << c.reply;
        }
    }
}

}  // namespace
