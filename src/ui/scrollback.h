// Reading a long screen output back at its closing prompt: the rows that
// scrolled off the top and the rows still on the screen, shown again in rows
// 1 to 23 with the keys and the mouse wheel, while row 24 keeps the prompt.
#pragma once

#include "ui/console.h"

#include <deque>

// The rows a scroll key or a wheel notch moves the view.
constexpr int readBackPageRows = scrollingRows - 2;  // a screenful less one row kept
constexpr int readBackWheelRows = 3;

// Waits at the prompt already written on row 24. Up, Down, Page Up, Page
// Down, Home, End and the wheel move through the rows that scrolled off the
// top, followed by rows 1 to 23 as they stand, stopping at either end; End is
// the view of the stop. Any other key ends the wait; clicks do nothing.
void readBackScreen(std::deque<ScreenRow> rows);
