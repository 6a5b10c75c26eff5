// The terminal backend: the functions the machine model needs from the
// outside world. The program links the ncurses backend; the unit tests link a
// headless one with the same functions.
#pragma once

#include <string>

// Reads at most one input event (a key, a mouse report, a resize) into the
// keyboard queue and the mouse driver. With wait, blocks until there is one;
// without, returns at once. True when an event was taken.
bool takeInputEvent(bool wait);

// Brings the terminal up to date with the shown page and the cursor.
void updateDisplay();

// Whether the terminal reports the mouse.
bool terminalHasMouse();

// Rings the terminal bell.
void ringBell();

// Ends the program: restores the terminal, shows the message (if any) where
// the user sees it, and exits with the status.
[[noreturn]] void endProgram(int exitStatus, const std::string& message);

// Brings the display up to date, then blocks until one input event is taken.
inline void waitForInput() {
    updateDisplay();
    takeInputEvent(true);
}
