// The page as the terminal shows it, beside the page the program shows: each
// backend sends only the runs of cells that changed, and every cell again
// once the terminal's screen is not known (at the start, after a resize, after
// the too-small notice, after a switch between the PC's pages and the
// terminal page); where the screen stands in the terminal, or that the
// notice stands there instead.
#pragma once

#include "platform/mousedriver.h"
#include "platform/video.h"

#include <functional>
#include <vector>

struct DrawnPage {
    std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(screenRows * screenColumns));
    bool redrawAll = true;
    // The terminal is smaller than the screen and shows the notice; keys and
    // the mouse are not taken meanwhile.
    bool tooSmall = false;
    // Where the page shown stands in the terminal, and its size: the 80 x 25
    // screen centred, or the terminal page over the whole terminal.
    ScreenOrigin origin;
};

// Takes the terminal's size at a display update, with the page to be shown
// (the PC's 80 x 25 screen unless told): false when the terminal is too
// small for the 80 x 25 screen, and the notice is to be drawn; true when the
// page is to be drawn at drawn.origin, every cell again once the notice has
// gone or the page has moved or changed its size.
bool placeScreen(DrawnPage& drawn, int terminalRows, int terminalColumns, const PageCells& shown = PageCells{});

// Calls send(row, column, count) for each run of cells in a row in which
// the page differs from what was drawn, rows and columns counted from 0, row
// by row; the page is then what was drawn. After redrawAll, every row is one
// run.
void sendChangedRuns(DrawnPage& drawn, const PageCells& page, const std::function<void(int, int, int)>& send);
