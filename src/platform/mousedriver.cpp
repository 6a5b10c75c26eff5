/*
 * Turns terminal mouse reports into one shared driver state, which mouseDriver() hands out by
 * reference. takeMouseReport places the pointer first, then passes button changes to
 * setMouseButtons and wheel notches to addMouseMotion. Counts and press flags build up across
 * reports; of the functions here only resetMouseDriver clears them.
 */
#include "platform/mousedriver.h"

#include "platform/video.h"

namespace {
MouseDriverState state;

// The driver's counters are signed 16-bit and wrap like them.
int wrap16(int value) { return static_cast<short>(static_cast<unsigned short>(value)); }

void pressLeft() {
    ++state.leftPresses;
    state.leftPressRow = state.pointerRow;
    state.leftPressColumn = state.pointerColumn;
}
}  // namespace

MouseDriverState& mouseDriver() { return state; }

void resetMouseDriver(bool present) {
    state = MouseDriverState{};
    state.present = present;
}

void addMouseMotion(int horizontal, int vertical) {
    // One step past 32767 gives -32768.
    state.horizontalCount = wrap16(state.horizontalCount + horizontal);
    state.verticalCount = wrap16(state.verticalCount + vertical);
}

void setMouseButtons(bool leftDown, bool rightDown) {
    // Only a change from up to down is a press, so a repeated report of a held button counts
    // nothing.
    if (leftDown && !state.leftDown) {
        state.leftPressedSinceRead = true;
        pressLeft();
    }
    if (rightDown && !state.rightDown) state.rightPressedSinceRead = true;
    state.leftDown = leftDown;
    state.rightDown = rightDown;
}

bool mouseEventsPending() {
    return state.present && (state.horizontalCount != 0 || state.verticalCount != 0 || state.leftPressedSinceRead ||
                             state.rightPressedSinceRead);
}

ScreenOrigin screenOrigin(int terminalRows, int terminalColumns, int rows, int columns) {
    ScreenOrigin origin{0, 0, rows, columns};
    // An odd spare row goes below: 30 terminal rows for a screen of 25 give row 2, leaving 3
    // underneath.
    if (terminalRows > rows) origin.row = (terminalRows - rows) / 2;
    if (terminalColumns > columns) origin.column = (terminalColumns - columns) / 2;
    return origin;
}

void takeMouseReport(const MouseReport& report, ScreenOrigin origin) {
    int row = report.terminalRow - origin.row + 1;
    int column = report.terminalColumn - origin.column + 1;
    bool onScreen = row >= 1 && row <= origin.rows && column >= 1 && column <= origin.columns;
    // Set before the buttons are handled, because pressLeft copies this cell. With the origin at
    // row 12 and 25 rows, terminal row 12 becomes 1, while 37 becomes 26, is off the screen and is
    // stored as 0.
    state.pointerRow = onScreen ? row : 0;
    state.pointerColumn = onScreen ? column : 0;

    bool left = state.leftDown;
    bool right = state.rightDown;
    switch (report.action) {
    case MouseAction::move: return;
    case MouseAction::wheelUp: addMouseMotion(0, -mickeysPerWheelNotch); return;
    case MouseAction::wheelDown: addMouseMotion(0, mickeysPerWheelNotch); return;
    case MouseAction::press:
    case MouseAction::release: {
        bool down = report.action == MouseAction::press;
        // A release that does not say which button (the X10 form) releases both.
        bool any = report.button == MouseButton::none && !down;
        if (report.button == MouseButton::left || any) left = down;
        if (report.button == MouseButton::right || any) right = down;
        setMouseButtons(left, right);
        return;
    }
    case MouseAction::click:
        // A press already released again.
        if (report.button == MouseButton::left) setMouseButtons(true, right);
        if (report.button == MouseButton::right) setMouseButtons(left, true);
        // left and right still hold the state from before the click, so the button goes back up
        // while its press stays recorded.
        setMouseButtons(left, right);
        return;
    }
}
