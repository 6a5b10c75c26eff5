// The program's requests to the mouse driver, and the file search that tells
// whether an output file already exists.
#pragma once

#include <string_view>

struct MouseMotion {
    int horizontal = 0;
    int vertical = 0;
};

struct MouseButtons {
    bool left = false;
    bool right = false;
    int x = 0;
    int y = 0;
};

// -1 when a mouse driver answered, 0 otherwise. Clears the motion counters.
int mouseReset();
// The motion since the previous read; the counters start again from 0.
MouseMotion mouseMotion();
MouseButtons mouseButtons();

// 1 when no file or directory answers to the name, 0 when one does.
int fileNotFound(std::string_view fileName);
