/*
 * Serves the mouse requests from the shared driver state: mouseReset records whether a mouse is
 * there, and the reads return zeros without touching the state when it is not. Reading motion or
 * buttons uses up what had gathered since the previous read.
 */
#include "ui/moussubs.h"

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
    return present ? -1 : 0;
}

MouseMotion mouseMotion() {
    MouseDriverState& driver = mouseDriver();
    if (!driver.present) return {};
    // Copied before the counters are zeroed: counts of 5 and -3 are returned once, and an
    // immediate second read gives 0 and 0.
    MouseMotion motion{driver.horizontalCount, driver.verticalCount};
    driver.horizontalCount = 0;
    driver.verticalCount = 0;
    return motion;
}

MouseButtons mouseButtons() {
    MouseDriverState& driver = mouseDriver();
    if (!driver.present) return {};
    MouseButtons buttons{driver.leftDown || driver.leftPressedSinceRead,
                         driver.rightDown || driver.rightPressedSinceRead, 0, 0};
    driver.leftPressedSinceRead = false;
    driver.rightPressedSinceRead = false;
    return buttons;
}

int fileNotFound(std::string_view fileName) { return dosNameExists(fileName) ? 0 : 1; }
