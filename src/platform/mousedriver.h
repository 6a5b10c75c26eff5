// What the PC mouse driver keeps: motion counters in mickeys and the button
// state. The terminal backend feeds it; the mouse requests read it.
#pragma once

// One text row of vertical pointer motion (the driver's default ratio) and
// one wheel notch, in mickeys.
constexpr int mickeysPerRow = 16;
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
};

MouseDriverState& mouseDriver();
void resetMouseDriver(bool present);

void addMouseMotion(int horizontal, int vertical);
// Motion or a press that the program has not read yet.
bool mouseEventsPending();
void setMouseButtons(bool leftDown, bool rightDown);
