// The page as the terminal shows it, beside the page the program shows: each
// backend sends only the runs of cells that changed, and every cell again
// once the terminal's screen is not known (at the start, after a resize).
#pragma once

#include "platform/video.h"

#include <functional>

struct DrawnPage {
    VideoPage cells{};
    bool redrawAll = true;
};

// Calls send(row, column, count) for each run of cells in a row in which
// the page differs from what was drawn, rows and columns counted from 0, row
// by row; the page is then what was drawn. After redrawAll, every row is one
// run.
void sendChangedRuns(DrawnPage& drawn, const VideoPage& page, const std::function<void(int, int, int)>& send);
