/*
 * Answers mouse requests from the one driver state the program shares, handing out what has
 * gathered there and clearing it. While the state says no driver is present, the reads return
 * zeros and clear nothing. A count goes to whichever caller reads first, so a second read straight
 * after finds it at 0.
 */
#include "ui/mouserequests.h"

#include "platform/dosfiles.h"
#include "platform/mousedriver.h"
#include "platform/terminal.h"

int mouseReset() {
    bool present = terminalHasMouse();
    // The button state is what the hand holds now; only the counters and the
    // presses seen so far are forgotten.
    MouseDriverState& driver = mouseDriver();
    driver.present = present;
    driver.horizontalCount = 0;
    driver.verticalCount = 0;
    driver.leftPressedSinceRead = false;
    driver.rightPressedSinceRead = false;
    driver.leftPresses = 0;
    return present ? -1 : 0;
}

MouseMotion mouseMotion() {
    MouseDriverState& driver = mouseDriver();
    if (!driver.present) return {};
    MouseMotion motion{driver.horizontalCount, driver.verticalCount};
    driver.horizontalCount = 0;
    driver.verticalCount = 0;
    return motion;
}

MouseButtons mouseButtons() {
    MouseDriverState& driver = mouseDriver();
    if (!driver.present) return {};
    // A button counts as down if it is held or was pressed since the last read, so a quick click
    // released before this call still shows once.
    MouseButtons buttons{driver.leftDown || driver.leftPressedSinceRead,
                         driver.rightDown || driver.rightPressedSinceRead, driver.pointerColumn, driver.pointerRow};
    driver.leftPressedSinceRead = false;
    driver.rightPressedSinceRead = false;
    return buttons;
}

MousePresses mouseLeftPresses() {
    MouseDriverState& driver = mouseDriver();
    if (!driver.present) return {};
    MousePresses presses{driver.leftPresses, driver.leftPressColumn, driver.leftPressRow};
    driver.leftPresses = 0;
    return presses;
}

int fileNotFound(std::string_view fileName) { return dosNameExists(fileName) ? 0 : 1; }

// The first two calls are made only for their clearing; a button still held is reported down all
// the same.
MouseButtons forgetEarlierMouseInput() {
    mouseMotion();
    mouseLeftPresses();
    return mouseButtons();
}
