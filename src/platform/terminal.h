// The terminal backend: what the program's logic needs of the terminal it
// runs in. Each backend is one source file with these functions (the ncurses
// one for the program, a headless one for the tests), chosen when the
// program is linked; a backend builds on the machine model only. Beeps asked
// for with requestBeep are sounded by the backend when it takes input or
// updates the display.
#pragma once

// Reads at most one input event (a key, a mouse report, a resize) into the
// keyboard queue and the mouse driver. With wait, blocks until there is one;
// without, returns at once. True when an event was taken.
bool takeInputEvent(bool wait);

// Brings the terminal up to date with the shown page and the cursor.
void updateDisplay();

// Whether the terminal reports the mouse.
bool terminalHasMouse();

// Brings the display up to date, then blocks until one input event is taken:
// the program's idle wait, made by ui/inputevent.h alone.
inline void waitForInput() {
    updateDisplay();
    takeInputEvent(true);
}
