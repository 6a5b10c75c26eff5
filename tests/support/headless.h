// The headless machine for unit tests: input events are queued by the test,
// the screen is read back from video memory. A wait for input that finds the
// queue empty throws InputExhausted, so a test never hangs. The backend part
// (headless_terminal.cpp) builds on the machine model alone; reset, which
// also starts the console afresh, is test support above the program's logic.
#pragma once

#include "platform/keyboard.h"
#include "platform/mousedriver.h"
#include "platform/video.h"

#include <string>
#include <string_view>
#include <vector>

struct InputExhausted {};

namespace headless {

// A fresh machine: blank video memory, empty queues, colours 7 on 0, and a
// mouse when asked for.
void reset(bool withMouse = false);
// The backend's part of it: the queued events, the counts, the mouse.
void resetBackend(bool withMouse);

void pushKey(KeyCode key);
void pushKeys(std::initializer_list<KeyCode> keys);
// Each byte of the text as a typed key (code page 437).
void pushText(std::string_view text);
void pushMouseMotion(int vertical);
void pushMouseButtons(bool left, bool right = false);
// The terminal made rows x columns, as a resize reports it when it is taken.
void pushResize(int rows, int columns);
// A terminal's mouse report at a screen cell (1-based); presses, releases and
// clicks are the left button's.
void pushMouseReport(MouseAction action, int row, int column);

int pendingEvents();
int bellCount();
int displayUpdates();
// The highest page that was ever shown since the reset.
int highestShownPage();

// What the user sees (the shown PC page, or the terminal page while it is
// in use), or any PC page.
Cell shownCell(int row, int column);
std::string shownText(int row, int firstColumn = 1, int lastColumn = 80);
std::string pageText(int page, int row, int firstColumn = 1, int lastColumn = 80);

}  // namespace headless
