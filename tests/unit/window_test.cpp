/*
 * Checks the menu window by playing input into a simulated terminal and reading back the cells and
 * video pages it leaves. A test resets the terminal, queues keys or mouse input, then calls
 * PickMenu, which works through the queue until something picks a choice or cancels; the input has
 * to be there first, as the call does not return in between. A window takes a video page and stays
 * open after a pick, so tests that run several cases reset before each. Other tests use
 * drawWindow, which draws without waiting, and closeWindow, which goes back to the screen under
 * the window.
 */
#include "headless.h"
#include "platform/fatalerror.h"
#include "platform/mousedriver.h"
#include "ui/console.h"
#include "ui/window.h"

#include <gtest/gtest.h>

namespace {

// Pads each text with blanks to 35 characters, so the bar is 35 columns wide however short the
// choice. With a blank and a frame column on either side this makes a box of 35 + 4 = 39 columns,
// the width behind the column numbers in the tests below. A text over 35 characters would be cut,
// since resize works both ways.
std::vector<std::string> driverChoices(std::initializer_list<const char*> texts) {
    std::vector<std::string> choices;
    for (const char* text : texts) {
        std::string choice = text;
        choice.resize(35, ' ');
        choices.push_back(choice);
    }
    return choices;
}

const std::vector<std::string> locationChoices = driverChoices({"1.  A:", "2.  B:", "3.  C:\\PAF\\DATA", "4.  Other"});
const std::string locationTitle = " Where is the PAF database located? ";
// The hint has 34 characters, the title above 36. In the 39 column box the title starts (39 - 36)
// / 2 = 1 column in and the hint (39 - 34) / 2 = 2 columns in, so a change to either text moves
// the columns that the geometry test expects.
const std::string menuHint = " <Character> \x18 \x19 \x11\xC4\xD9 or use mouse ";

// The left edge follows from the title: the 36 characters of the location title give 38 - 18 = 20,
// an empty title gives 38. The size becomes an int before the subtraction to keep the sum signed.
// Edge and starting choice keep the defaults of WindowParams.
WindowParams driverParams(int top, const std::string& title) {
    WindowParams params;
    params.top = static_cast<std::int16_t>(top);
    params.left = static_cast<std::int16_t>(38 - static_cast<int>(title.size()) / 2);
    return params;
}

class PickMenuTest : public ::testing::Test {
protected:
    // The argument says whether there is a mouse; the keyboard test resets again with false.
    void SetUp() override { headless::reset(true); }

    // The location menu on the blank screen with the given input queued.
    int pickLocation() {
        WindowParams params = driverParams(11, locationTitle);
        // The result comes back in params.choice: the number of the choice counted from 1, or -1
        // after Escape.
        PickMenu(params, locationChoices, locationTitle, menuHint);
        return params.choice;
    }

    // The choice on which the bar stands, read off the screen.
    static int barRow() {
        // Fits the location menu alone, whose first choice is on row 12 and begins in column 22: a
        // bar on row 14 gives 14 - 11 = 3. The 0 for no bar matches no expected value, so a
        // missing bar fails the test.
        for (int row = 12; row <= 15; ++row) {
            if (headless::shownCell(row, 22).attribute == makeAttribute(15, 0)) return row - 11;
        }
        return 0;
    }
};

void expectCell(int row, int column, char glyph, int foreground, int background) {
    Cell cell = headless::shownCell(row, column);
    // Where char is signed, '\xC9' is -55 and would not equal the stored glyph 201, hence the
    // conversion to an unsigned byte.
    EXPECT_EQ(cell.glyph, static_cast<std::uint8_t>(glyph)) << "row " << row << " column " << column;
    EXPECT_EQ(cell.attribute, makeAttribute(foreground, background)) << "row " << row << " column " << column;
}

TEST_F(PickMenuTest, LocationMenuGeometryFrameAndColours) {
    // Gives the screen colours that the window does not use, so the last checks can tell an
    // untouched cell from one the window has overwritten.
    setColours(7, 1);
    clearScreen();
    // Escape ends the menu but leaves its window on the screen, which is what lets the cells be
    // read after the call.
    headless::pushKey(keys::escape);
    EXPECT_EQ(pickLocation(), -1);

    // Frame: rows 11 to 16, columns 20 to 58, double lines in 14 on 7.
    expectCell(11, 20, '\xC9', 14, 7);
    expectCell(11, 58, '\xBB', 14, 7);
    expectCell(16, 20, '\xC8', 14, 7);
    expectCell(16, 58, '\xBC', 14, 7);
    for (int row = 12; row <= 15; ++row) {
        expectCell(row, 20, '\xBA', 14, 7);
        expectCell(row, 58, '\xBA', 14, 7);
        expectCell(row, 21, ' ', 0, 7);
        expectCell(row, 57, ' ', 0, 7);
    }
    EXPECT_EQ(headless::shownText(11, 20, 20), "\xC9");
    EXPECT_EQ(headless::shownText(11, 57, 58), "\xCD\xBB");
    // Title from column 21, caption from column 22, each in 14 on 7.
    EXPECT_EQ(headless::shownText(11, 21, 56), locationTitle);
    EXPECT_EQ(headless::shownText(16, 22, 55), menuHint);
    expectCell(11, 21, ' ', 14, 7);
    expectCell(16, 22, ' ', 14, 7);
    // The hint starts one column further in than the title, so the frame line still shows in
    // column 21 of the bottom row.
    expectCell(16, 21, '\xCD', 14, 7);
    // Choice 1 on row 12, columns 22 to 56: the bar in 15 on 0; the others in 0 on 7.
    EXPECT_EQ(headless::shownText(12, 22, 56), locationChoices[0]);
    // The bar covers the 35 columns of the text and stops short of the blank columns 21 and 57,
    // checked above in 0 on 7.
    for (int column = 22; column <= 56; ++column) {
        EXPECT_EQ(headless::shownCell(12, column).attribute, makeAttribute(15, 0)) << column;
        EXPECT_EQ(headless::shownCell(13, column).attribute, makeAttribute(0, 7)) << column;
    }
    EXPECT_EQ(headless::shownText(15, 22, 56), locationChoices[3]);
    // Outside the box the screen is as it was.
    expectCell(11, 19, ' ', 7, 1);
    expectCell(17, 20, ' ', 7, 1);
    expectCell(12, 59, ' ', 7, 1);
}

TEST_F(PickMenuTest, IdentifyMenuGeometry) {
    // 28 characters put the left edge at 38 - 14 = 24 and the right edge at 24 + 38 = 62; four
    // choices below top row 10 put the bottom on row 15. The title starts (39 - 28) / 2 = 5
    // columns in, at 29, and as it has no blanks of its own it touches the frame line in column
    // 28.
    const std::string title = "Identify Starting Individual";
    WindowParams params = driverParams(10, title);
    EXPECT_EQ(params.left, 24);
    headless::pushKey('1');
    PickMenu(params, driverChoices({"1.  Know RIN", "2.  Do not know RIN", "3.  Help screen", "4.  Return to System"}),
             title, menuHint);
    EXPECT_EQ(params.choice, 1);
    expectCell(10, 24, '\xC9', 14, 7);
    expectCell(15, 62, '\xBC', 14, 7);
    EXPECT_EQ(headless::shownText(10, 29, 56), title);
    expectCell(10, 28, '\xCD', 14, 7);
}

TEST_F(PickMenuTest, KeysMoveTheBarAndPick) {
    struct Case {
        std::vector<KeyCode> keys;
        int result;
        // Kept apart from the result, because Escape returns -1 while the bar stays on its choice.
        int bar;
    };
    // Five times Down on four choices must end on 4: a bar that wrapped round to the top would end
    // on 2.
    const Case cases[] = {
        {{'3'}, 3, 3},
        {{'x', 'Q', '2'}, 2, 2},  // letters no choice has do nothing
        {{keys::escape}, -1, 1},
        {{keys::down, keys::down, keys::enter}, 3, 3},
        {{keys::up, keys::enter}, 1, 1},  // Up on choice 1 stays
        {{keys::down, keys::down, keys::down, keys::down, keys::down, keys::enter}, 4, 4},
        {{keys::left, keys::f1, keys::right, keys::home, keys::tab, keys::enter}, 1, 1},
    };
    for (const Case& c : cases) {
        headless::reset(true);
        for (KeyCode key : c.keys) headless::pushKey(key);
        EXPECT_EQ(pickLocation(), c.result);
        EXPECT_EQ(barRow(), c.bar);
        // An empty queue shows that the last key ended the menu. Had 'x' or 'Q' picked something,
        // the keys after it would still be waiting.
        EXPECT_EQ(headless::pendingEvents(), 0);
    }
}

TEST_F(PickMenuTest, MenuKeysTakeTheFirstCharacterNoEarlierChoiceTook) {
    std::string menuKeys;
    ASSERT_TRUE(buildMenuKeys(locationChoices, menuKeys));
    EXPECT_EQ(menuKeys, "1234");
    // Case is ignored when characters are compared: the a of the second text counts as the A
    // already taken, so its key is the v, stored as a capital.
    ASSERT_TRUE(buildMenuKeys({"Apple", "avocado"}, menuKeys));
    EXPECT_EQ(menuKeys, "AV");
    // The blanks that lead the first text are passed over, giving X, yet the blank behind the
    // taken X serves as the key of the second.
    ASSERT_TRUE(buildMenuKeys({"  x", "X y"}, menuKeys));
    EXPECT_EQ(menuKeys, "X ");
    // Two letters are enough for two choices: the first takes A, the second B, and the third finds
    // nothing left. An empty text has no character to offer and fails as well.
    EXPECT_FALSE(buildMenuKeys({"ab", "ab", "ab"}, menuKeys));
    EXPECT_FALSE(buildMenuKeys({"A", "a"}, menuKeys));
    EXPECT_FALSE(buildMenuKeys({"ok", ""}, menuKeys));

    // Either case of a letter picks its choice.
    for (KeyCode key : {KeyCode{'v'}, KeyCode{'V'}}) {
        headless::reset(true);
        headless::pushKey(key);
        WindowParams params = driverParams(5, "");
        PickMenu(params, {"Apple", "avocado"}, "", "");
        EXPECT_EQ(params.choice, 2);
    }
}

TEST_F(PickMenuTest, TheWheelMovesTheBarPastSeventeenCountsOneChoiceAPass) {
    struct Case {
        std::vector<int> motions;
        int bar;
    };
    // Motion adds up until it exceeds 17: 17 alone does nothing, 17 and then 1 make 18 and move
    // the bar. A single motion moves it one choice however large it is, so 40 ends on 2, and 18,
    // 18, -18 goes 1, 2, 3, 2. On the first choice -40 changes nothing.
    const Case cases[] = {
        {{18}, 2},  // one notch down
        {{17}, 1}, {{17, 1}, 2}, {{40}, 2}, {{18, 18, -18}, 2}, {{-40}, 1},
    };
    for (const Case& c : cases) {
        headless::reset(true);
        for (int motion : c.motions) headless::pushMouseMotion(motion);
        headless::pushKey(keys::enter);
        EXPECT_EQ(pickLocation(), c.bar);
        EXPECT_EQ(barRow(), c.bar);
    }
}

// The location menu stands at rows 11 to 16, columns 20 to 58; its choices
// on rows 12 to 15 inside the frame, columns 21 to 57.
TEST_F(PickMenuTest, ThePointerPutsTheBarOnTheChoiceUnderItAndAClickTakesIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> moves;  // row, column
        int bar;
    };
    // The last move onto a choice decides. In the second case the pointer visits rows 12, 15 and
    // 13, and the bar ends on 13 - 11 = 2; the blank columns 21 and 57 count as part of the
    // choice. Off the choices the bar stays where it was.
    const Case cases[] = {
        {"onto the third choice", {{14, 40}}, 3}, {"along the choices", {{12, 21}, {15, 57}, {13, 30}}, 2},
        {"onto the frame", {{14, 20}}, 1},        {"right of the frame", {{14, 59}}, 1},
        {"onto the title row", {{11, 40}}, 1},    {"over a choice, then off the menu", {{13, 40}, {20, 40}}, 2},
    };
    for (const Case& c : cases) {
        headless::reset(true);
        for (auto [row, column] : c.moves) headless::pushMouseReport(MouseAction::move, row, column);
        headless::pushKey(keys::enter);
        EXPECT_EQ(pickLocation(), c.bar) << c.what;
        EXPECT_EQ(barRow(), c.bar) << c.what;
    }

    // A click on the third choice picks the third choice, the bar on it.
    headless::reset(true);
    // No Enter is queued: the click has to end the menu by itself, or waiting for more input would
    // throw InputExhausted.
    headless::pushMouseReport(MouseAction::click, 14, 45);
    EXPECT_EQ(pickLocation(), 3);
    EXPECT_EQ(barRow(), 3);
    // A press (the release comes later) takes it too.
    headless::reset(true);
    headless::pushMouseReport(MouseAction::press, 15, 22);
    EXPECT_EQ(pickLocation(), 4);
}

TEST_F(PickMenuTest, AClickOffTheChoicesAHeldButtonAndTheRightButtonDoNothing) {
    // Clicks on the frame and beside the menu, then a key.
    headless::pushMouseReport(MouseAction::click, 11, 40);
    headless::pushMouseReport(MouseAction::click, 14, 20);
    headless::pushMouseReport(MouseAction::click, 3, 3);
    headless::pushKey('2');
    EXPECT_EQ(pickLocation(), 2);

    // Motion and a press from before the window are not for it, and a
    // stationary pointer does not move the bar.
    headless::reset(true);
    // These two calls go round the queue, so the press and the motion are there before PickMenu
    // starts. If they counted, the press on row 13 would pick 2 and the motion would move the bar
    // down, so a result of 1 shows that both were dropped.
    takeMouseReport(MouseReport{MouseAction::press, MouseButton::left, 13, 40}, ScreenOrigin{});
    addMouseMotion(0, 100);
    headless::pushKey(keys::enter);
    EXPECT_EQ(pickLocation(), 1);

    headless::reset(true);
    headless::pushMouseButtons(false, true);
    headless::pushKey('4');
    EXPECT_EQ(pickLocation(), 4);
}

TEST_F(PickMenuTest, WithoutAMouseOnlyTheKeyboardCounts) {
    headless::reset(false);
    // With a mouse the motion of 40 would put the bar on 2 and the click on row 14 would pick 3,
    // so the result 1 shows that neither counted.
    headless::pushMouseMotion(40);
    headless::pushMouseReport(MouseAction::click, 14, 40);
    headless::pushKey(keys::enter);
    EXPECT_EQ(pickLocation(), 1);
}

TEST_F(PickMenuTest, WaitingForAChoiceBlocksForInput) {
    // With nothing queued the menu goes to sleep on the terminal; the test
    // machine reports that wait instead of hanging.
    EXPECT_THROW(pickLocation(), InputExhausted);
}

TEST_F(PickMenuTest, ReturnsWithWindowShownCursorRestoredAndBarColoursInForce) {
    locate(7, 9, 1);
    headless::pushKey('2');
    EXPECT_EQ(pickLocation(), 2);
    EXPECT_EQ(videoMemory().shownPage, 1);
    // The window's page stays the written one as well, so text the caller writes next appears on
    // the window until closeWindow is called.
    EXPECT_EQ(videoMemory().writtenPage, 1);
    EXPECT_EQ(cursorRow(), 7);
    EXPECT_EQ(cursorColumn(), 9);
    // The position comes back, but the cursor itself is hidden after the menu.
    EXPECT_FALSE(videoMemory().cursor.visible);
    EXPECT_EQ(currentColours().foreground, 15);
    EXPECT_EQ(currentColours().background, 0);
}

TEST_F(PickMenuTest, BarStartsOnTheGivenChoiceWithinRange) {
    // The choice field is read on entry as well as set on return. Starts of 0, -2 and 9 lie
    // outside 1 to 4 and fall back to choice 1.
    const std::pair<int, int> cases[] = {{3, 3}, {4, 4}, {0, 1}, {-2, 1}, {9, 1}};
    for (const auto& [start, bar] : cases) {
        headless::reset(true);
        headless::pushKey(keys::enter);
        WindowParams params = driverParams(11, locationTitle);
        params.choice = static_cast<std::int16_t>(start);
        PickMenu(params, locationChoices, locationTitle, menuHint);
        EXPECT_EQ(params.choice, bar) << start;
    }
}

TEST_F(PickMenuTest, AWindowDrawnAloneWaitsForNothing) {
    WindowParams params = driverParams(11, locationTitle);
    drawWindow(params, locationChoices, locationTitle, menuHint);
    EXPECT_EQ(currentColours().foreground, 14);  // the caption's colours were the last used
    drawWindow(params, locationChoices, locationTitle, menuHint);
    // The second drawing opens a window of its own on page 2, although it has the same place and
    // texts as the first.
    EXPECT_EQ(videoMemory().shownPage, 2);
}

TEST_F(PickMenuTest, SingleLineAndBlankFrames) {
    WindowParams params = driverParams(11, locationTitle);
    params.edge = 1;
    drawWindow(params, locationChoices, "", "");
    EXPECT_EQ(headless::shownText(11, 20, 22), "\xDA\xC4\xC4");
    EXPECT_EQ(headless::shownText(12, 20, 20), "\xB3");
    EXPECT_EQ(headless::shownText(16, 57, 58), "\xC4\xD9");
    params.edge = 0;
    drawWindow(params, locationChoices, "", "");
    EXPECT_EQ(headless::shownText(11, 20, 58), std::string(39, ' '));
}

TEST_F(PickMenuTest, FailuresEndTheProgramWithTheirMessageOnPage0) {
    struct Case {
        const char* name;
        std::int16_t top, left, edge;
        std::vector<std::string> choices;
        const char* message;
    };
    // Each case breaks one rule. The bottom row is top + number of choices + 1, so 21 + 4 + 1 = 26
    // is one too many; the right edge is left + 38, so 43 gives 81.
    const Case cases[] = {
        {"no choices", 11, 20, 2, {}, "Error: Windows - text array dimensioned incorrectly"},
        {"bottom row 26", 21, 20, 2, locationChoices, "Error: Windows - part of window is off screen"},
        {"top row 0", 0, 20, 2, locationChoices, "Error: Windows - part of window is off screen"},
        {"left column 0", 11, 0, 2, locationChoices, "Error: Windows - part of window is off screen"},
        {"right edge 81", 11, 43, 2, locationChoices, "Error: Windows - part of window is off screen"},
        {"edge 3", 11, 20, 3, locationChoices, "Error: Windows - Edge line type incorrect"},
        {"same texts", 11, 20, 2, {"A", "A"}, "Error: Windows - No unique character"},
    };
    for (const Case& c : cases) {
        headless::reset(true);
        WindowParams params;
        params.top = c.top;
        params.left = c.left;
        params.edge = c.edge;
        try {
            PickMenu(params, c.choices, "", "");
            // Reached when PickMenu returns normally; without it a case that raised no error would
            // pass unnoticed.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const FatalError& ended) {
            EXPECT_EQ(ended.message, c.message) << c.name;
            EXPECT_NE(ended.exitStatus, 0) << c.name;
        }
        EXPECT_EQ(videoMemory().shownPage, 0) << c.name;
        EXPECT_EQ(videoMemory().writtenPage, 0) << c.name;
        // Written where the cursor stood: at the call, or after the drawing.
        bool shown = false;
        // The row of the message depends on the cursor, so the whole screen is searched.
        for (int row = 1; row <= 25; ++row)
            shown = shown || headless::shownText(row).find(c.message) != std::string::npos;
        EXPECT_TRUE(shown) << c.name;
    }
    // The largest box that fits: bottom on row 25, right edge on column 80.
    headless::reset(true);
    WindowParams params;
    // 20 + 5 = 25 and 42 + 38 = 80, each one less than in the failing cases above.
    params.top = 20;
    params.left = 42;
    EXPECT_NO_THROW(drawWindow(params, locationChoices, "", ""));
}

TEST_F(PickMenuTest, SevenWindowsFitAndAnEighthFails) {
    WindowParams params = driverParams(11, locationTitle);
    // Page 0 holds the screen itself, which leaves pages 1 to 7 for windows. drawWindow fills them
    // without needing any input.
    for (int window = 1; window <= 7; ++window) drawWindow(params, locationChoices, locationTitle, menuHint);
    EXPECT_EQ(videoMemory().shownPage, 7);
    try {
        PickMenu(params, locationChoices, locationTitle, menuHint);
        ADD_FAILURE() << "no failure";
    } catch (const FatalError& ended) {
        EXPECT_EQ(ended.message, "Error: Windows - not enough video pages");
    }
    EXPECT_EQ(videoMemory().shownPage, 0);
}

TEST_F(PickMenuTest, CloseWindowShowsTheScreenAsItWas) {
    setColours(7, 1);
    clearScreen();
    writeText("under the window");
    // A copy, so nothing written to the pages later can change what the screen is compared with.
    VideoPage before = videoMemory().pages[0];
    headless::pushKey('1');
    pickLocation();
    // Goes to page 1, which PickMenu left as the written page; page 0 must not show it after
    // closing.
    writeText("prompt on the window's page");
    closeWindow();
    EXPECT_EQ(videoMemory().shownPage, 0);
    EXPECT_EQ(videoMemory().writtenPage, 0);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // Cells lie row by row from index 0: row 25, column 80 is 24 * 80 + 79 = 1999, the
            // last one.
            const Cell& cell = before[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
            EXPECT_EQ(headless::shownCell(row, column).glyph, cell.glyph);
            EXPECT_EQ(headless::shownCell(row, column).attribute, cell.attribute);
        }
    }
    // With no window left open, closing again has to leave page 0 shown.
    closeWindow();
    EXPECT_EQ(videoMemory().shownPage, 0);
}

}  // namespace
