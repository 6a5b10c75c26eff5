#include "platform/mousedriver.h"

namespace {
MouseDriverState state;

// The driver's counters are signed 16-bit and wrap like them.
int wrap16(int value) { return static_cast<short>(static_cast<unsigned short>(value)); }
} // namespace

MouseDriverState& mouseDriver() { return state; }

void resetMouseDriver(bool present) {
    state = MouseDriverState{};
    state.present = present;
}

void addMouseMotion(int horizontal, int vertical) {
    state.horizontalCount = wrap16(state.horizontalCount + horizontal);
    state.verticalCount = wrap16(state.verticalCount + vertical);
}

void setMouseButtons(bool leftDown, bool rightDown) {
    if (leftDown && !state.leftDown) state.leftPressedSinceRead = true;
    if (rightDown && !state.rightDown) state.rightPressedSinceRead = true;
    state.leftDown = leftDown;
    state.rightDown = rightDown;
}

bool mouseEventsPending() {
    return state.present && (state.horizontalCount != 0 || state.verticalCount != 0 || state.leftPressedSinceRead ||
                             state.rightPressedSinceRead);
}
