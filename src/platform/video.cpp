/*
 * Keeps the program's one video memory; within a page, row 2, column 1 is cell 80.
 */
#include "platform/video.h"

namespace {
VideoMemory memory;
}

VideoMemory& videoMemory() { return memory; }

void resetVideoMemory() { memory = VideoMemory{}; }

Cell& videoCell(int page, int row, int column) {
    return memory
        .pages[static_cast<std::size_t>(page)][static_cast<std::size_t>((row - 1) * screenColumns + (column - 1))];
}
