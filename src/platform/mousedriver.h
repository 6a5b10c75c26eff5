// What the PC mouse driver keeps: motion counters in mickeys, the button
// state, and, since a terminal's pointer has a known position, the cell under
// it and where the left button was last pressed. The terminal backends feed
// it mouse reports; the mouse requests read it.
#pragma once

#include "platform/video.h"

// One wheel notch, in mickeys: past the pick menu's threshold of 17, so a
// notch moves the bar one choice.
constexpr int mickeysPerWheelNotch = 18;

struct MouseDriverState {
    bool present = false;
    int horizontalCount = 0;
    int verticalCount = 0;
    bool leftDown = false;
    bool rightDown = false;
    // A press seen since the buttons were last read: a click whose release
    // came in before the program looked still counts as a press.
    bool leftPressedSinceRead = false;
    bool rightPressedSinceRead = false;
    // The screen cell under the pointer (1-based); 0 while the pointer has
    // not been reported over the page shown.
    int pointerRow = 0;
    int pointerColumn = 0;
    // Left-button presses since they were last read, and the cell of the last.
    int leftPresses = 0;
    int leftPressRow = 0;
    int leftPressColumn = 0;

    bool operator==(const MouseDriverState&) const = default;
};

MouseDriverState& mouseDriver();
void resetMouseDriver(bool present);

void addMouseMotion(int horizontal, int vertical);
// Motion or a press that the program has not read yet.
bool mouseEventsPending();
void setMouseButtons(bool leftDown, bool rightDown);

// One mouse report as a terminal sends it, at a cell of the terminal
// (0-based, as terminals count), before it is placed on the screen.
enum class MouseAction { move, press, release, click, wheelUp, wheelDown };
enum class MouseButton { none, left, middle, right };
struct MouseReport {
    MouseAction action = MouseAction::move;
    MouseButton button = MouseButton::none;
    int terminalRow = 0;
    int terminalColumn = 0;
};

// Where a screen of rows x columns (the PC's 80 x 25, or the terminal page)
// stands in a terminal of the given size: centred in a larger one, at the
// top left otherwise. 0-based terminal cell of the screen's row 1, column 1,
// and the screen's size, which the pointer's cell is counted within.
struct ScreenOrigin {
    int row = 0;
    int column = 0;
    int rows = screenRows;
    int columns = screenColumns;
};
ScreenOrigin screenOrigin(int terminalRows, int terminalColumns, int rows = screenRows, int columns = screenColumns);

// Takes a report into the driver: the pointer's cell (relative to the screen
// at origin), the buttons, and a wheel notch as vertical motion. Pointer
// movement itself adds no motion counts: the pointer's cell says where it is.
void takeMouseReport(const MouseReport& report, ScreenOrigin origin);
