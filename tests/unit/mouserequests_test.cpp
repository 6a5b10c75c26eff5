/*
 * Feeds made-up mouse events to the driver and checks what the request functions then answer. The
 * driver's state outlasts a single call, so headless::reset, which says whether there is a mouse,
 * and mouseReset come before any events. Motion, button presses and press counts gather until they
 * are read, and reading uses them up, so the order and number of reads matter in these tests.
 */
#include "headless.h"
#include "platform/mousedriver.h"
#include "ui/mouserequests.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseRequestsTest, ResetAnswersWhetherAMouseIsThere) {
    headless::reset(true);
    EXPECT_EQ(mouseReset(), -1);
    headless::reset(false);
    EXPECT_EQ(mouseReset(), 0);
}

TEST(MouseRequestsTest, MotionCountersEmptyWithEachRead) {
    headless::reset(true);
    mouseReset();
    addMouseMotion(0, 10);
    MouseMotion first = mouseMotion();
    EXPECT_EQ(first.vertical, 10);
    EXPECT_EQ(first.horizontal, 0);
    EXPECT_EQ(mouseMotion().vertical, 0);

    // This motion is left unread on purpose: mouseReset must drop it, or the next read would give
    // 500.
    addMouseMotion(0, 500);
    mouseReset();
    EXPECT_EQ(mouseMotion().vertical, 0);
}

TEST(MouseRequestsTest, ButtonFlagsFollowTheButtonsAndKeepAClick) {
    headless::reset(true);
    mouseReset();
    setMouseButtons(true, false);
    MouseButtons held = mouseButtons();
    EXPECT_TRUE(held.left);
    EXPECT_FALSE(held.right);
    setMouseButtons(true, true);
    MouseButtons both = mouseButtons();
    EXPECT_TRUE(both.left);
    EXPECT_TRUE(both.right);
    setMouseButtons(false, false);
    // The press was already seen by the earlier reads, so releasing leaves no click behind, unlike
    // the case below.
    EXPECT_FALSE(mouseButtons().left);

    // Pressed and released between two reads: the next read sees the press, once.
    setMouseButtons(true, false);
    setMouseButtons(false, false);
    EXPECT_TRUE(mouseButtons().left);
    EXPECT_FALSE(mouseButtons().left);
}

// The 25 by 80 screen is centred by halving the spare cells: 30 rows leave 5, so it starts at row
// 2, and 100 columns leave 20, so it starts at column 10.
TEST(MouseRequestsTest, ReportsPlaceThePointerOnTheScreenWhereverItStandsInTheTerminal) {
    EXPECT_EQ(screenOrigin(25, 80).row, 0);
    EXPECT_EQ(screenOrigin(25, 80).column, 0);
    EXPECT_EQ(screenOrigin(30, 100).row, 2);
    EXPECT_EQ(screenOrigin(30, 100).column, 10);
    EXPECT_EQ(screenOrigin(31, 101).row, 3);  // the odd row and column go below and right
    EXPECT_EQ(screenOrigin(20, 60).row, 0);   // too small: the notice, top left

    headless::reset(true);
    mouseReset();
    const ScreenOrigin centred = screenOrigin(30, 100);
    struct Case {
        int terminalRow, terminalColumn;
        int row, column;  // on the screen; 0 off it
    };
    // Terminal cells count from 0 and screen cells from 1. With the origin at 2, 10, cell 26, 89
    // becomes 26 - 2 + 1 = 25 and 89 - 10 + 1 = 80, the last corner. The second row of cases lies
    // just above, left of and below the screen, and there both coordinates read 0, even the one
    // that would still fit.
    const Case cases[] = {{2, 10, 1, 1}, {26, 89, 25, 80}, {13, 50, 12, 41},
                          {1, 50, 0, 0}, {13, 9, 0, 0},    {27, 50, 0, 0}};
    for (const Case& c : cases) {
        takeMouseReport(MouseReport{MouseAction::move, MouseButton::none, c.terminalRow, c.terminalColumn}, centred);
        MouseButtons pointer = mouseButtons();
        EXPECT_EQ(pointer.y, c.row) << c.terminalRow << "," << c.terminalColumn;
        EXPECT_EQ(pointer.x, c.column) << c.terminalRow << "," << c.terminalColumn;
    }
    // Pointer movement adds no motion counts; the wheel adds 18 a notch.
    EXPECT_EQ(mouseMotion().vertical, 0);
    takeMouseReport(MouseReport{MouseAction::wheelDown, MouseButton::none, 13, 50}, centred);
    takeMouseReport(MouseReport{MouseAction::wheelDown, MouseButton::none, 13, 50}, centred);
    takeMouseReport(MouseReport{MouseAction::wheelUp, MouseButton::none, 13, 50}, centred);
    // Two notches down and one up: 18 + 18 - 18.
    EXPECT_EQ(mouseMotion().vertical, 18);
}

// The terminal page fills the terminal from its corner: the pointer counts
// over all of its cells, past row 25 and column 80 too.
TEST(MouseRequestsTest, OnTheTerminalPageThePointerCountsOverTheWholeTerminal) {
    // The last two arguments give the size of the page. It equals the terminal's here, so nothing
    // is left to centre.
    const ScreenOrigin whole = screenOrigin(40, 120, 40, 120);
    EXPECT_EQ(whole.row, 0);
    EXPECT_EQ(whole.column, 0);
    headless::reset(true);
    mouseReset();
    struct Case {
        int terminalRow, terminalColumn;
        int row, column;
    };
    // Row 40 is one past the last, as the rows run from 0 to 39, so the pointer is off the page.
    for (const Case& c : {Case{0, 0, 1, 1}, Case{39, 119, 40, 120}, Case{30, 95, 31, 96}, Case{40, 50, 0, 0}}) {
        takeMouseReport(MouseReport{MouseAction::move, MouseButton::none, c.terminalRow, c.terminalColumn}, whole);
        MouseButtons pointer = mouseButtons();
        EXPECT_EQ(pointer.y, c.row) << c.terminalRow << "," << c.terminalColumn;
        EXPECT_EQ(pointer.x, c.column) << c.terminalRow << "," << c.terminalColumn;
    }
}

TEST(MouseRequestsTest, PressesAreCountedWithTheCellOfTheLast) {
    headless::reset(true);
    mouseReset();
    takeMouseReport(MouseReport{MouseAction::click, MouseButton::left, 4, 9}, ScreenOrigin{});
    takeMouseReport(MouseReport{MouseAction::press, MouseButton::left, 6, 20}, ScreenOrigin{});
    takeMouseReport(MouseReport{MouseAction::release, MouseButton::left, 7, 21}, ScreenOrigin{});
    takeMouseReport(MouseReport{MouseAction::click, MouseButton::right, 8, 8}, ScreenOrigin{});
    MousePresses presses = mouseLeftPresses();
    // A click and a press count alike, while the release and the right button add nothing. The
    // cell is that of the press at 6, 20, counted from 1; the release at 7, 21 does not move it.
    EXPECT_EQ(presses.count, 2);
    EXPECT_EQ(presses.y, 7);
    EXPECT_EQ(presses.x, 21);
    EXPECT_EQ(mouseLeftPresses().count, 0);
    EXPECT_FALSE(mouseDriver().leftDown);
}

// Events still arrive here, but after a reset without a mouse neither motion nor buttons may reach
// a reader.
TEST(MouseRequestsTest, WithoutAMouseNothingIsEverSeen) {
    headless::reset(false);
    mouseReset();
    addMouseMotion(0, 40);
    setMouseButtons(true, true);
    EXPECT_EQ(mouseMotion().vertical, 0);
    EXPECT_FALSE(mouseButtons().left);
    EXPECT_FALSE(mouseButtons().right);
}

}  // namespace
