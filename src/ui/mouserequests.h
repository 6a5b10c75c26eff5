// The program's requests to the mouse driver, and the file search that tells
// whether an output file already exists.
#pragma once

#include <string_view>

struct MouseMotion {
    int horizontal = 0;
    int vertical = 0;
};

// Pointer positions are text cells of the screen, 1-based: x the column, y
// the row; 0 while the pointer has not been reported over the screen.
struct MouseButtons {
    bool left = false;
    bool right = false;
    int x = 0;
    int y = 0;
};

// Left-button presses since the previous read, and where the last one was.
struct MousePresses {
    int count = 0;
    int x = 0;
    int y = 0;
};

// -1 when a mouse driver answered, 0 otherwise. Clears the motion counters.
int mouseReset();
// The motion since the previous read; the counters start again from 0.
MouseMotion mouseMotion();
// The buttons held (or pressed since the previous read) and where the pointer is.
MouseButtons mouseButtons();
// The driver's button-press information for the left button; the count
// starts again from 0.
MousePresses mouseLeftPresses();

// A screen that opens reads and lets go the motion and the presses from
// before it, which are not for it, and starts from where the pointer is.
MouseButtons forgetEarlierMouseInput();

// 1 when no file or directory answers to the name, 0 when one does.
int fileNotFound(std::string_view fileName);
