/*
 * Holds the single video memory and hands out views of it. Writers and the display get a
 * PageCells, a bare pointer into the chosen page, so switching or resizing takes effect only in
 * views fetched afterwards.
 */
#include "platform/video.h"

#include <algorithm>
#include <utility>

namespace {
VideoMemory memory;

PageCells terminalPageCells() {
    TerminalPage& page = memory.terminalPage;
    return {page.cells.data(), page.rows, page.columns};
}
}  // namespace

VideoMemory& videoMemory() { return memory; }

void resetVideoMemory() {
    // Read before the assignment below, which puts the terminal page back to 80 x 25.
    const int rows = memory.terminalPage.rows;
    const int columns = memory.terminalPage.columns;
    memory = VideoMemory{};
    sizeTerminalPage(rows, columns);
}

Cell& videoCell(int page, int row, int column) {
    // Row 2, column 1 is index 80; arguments outside the page are not checked.
    return memory
        .pages[static_cast<std::size_t>(page)][static_cast<std::size_t>((row - 1) * screenColumns + (column - 1))];
}

void sizeTerminalPage(int terminalRows, int terminalColumns) {
    TerminalPage& page = memory.terminalPage;
    const int rows = std::max(terminalRows, screenRows);
    const int columns = std::max(terminalColumns, screenColumns);
    // An unchanged size keeps the cells where they are; a new one invalidates earlier terminal
    // PageCells.
    if (rows == page.rows && columns == page.columns) return;
    std::vector<Cell> cells(static_cast<std::size_t>(rows * columns));
    for (int row = 0; row < std::min(rows, page.rows); ++row) {
        // Copied by row because the row length changes: row 2 starts at 80 in the old page, at 100
        // in one 100 wide.
        const auto from = page.cells.begin() + static_cast<std::ptrdiff_t>(row * page.columns);
        std::copy_n(from, std::min(columns, page.columns), cells.begin() + static_cast<std::ptrdiff_t>(row * columns));
    }
    page = TerminalPage{rows, columns, std::move(cells)};
    CursorState& cursor = memory.terminalPageInUse ? memory.cursor : memory.otherCursor;
    cursor.row = std::min(cursor.row, rows);
    cursor.column = std::min(cursor.column, columns);
}

void useTerminalPage(bool use) {
    // A repeated call must not swap the cursors back.
    if (use == memory.terminalPageInUse) return;
    std::swap(memory.cursor, memory.otherCursor);
    memory.terminalPageInUse = use;
}

PageCells writtenCells() {
    if (memory.terminalPageInUse) return terminalPageCells();
    return {memory.pages[static_cast<std::size_t>(memory.writtenPage)].data(), screenRows, screenColumns};
}

PageCells shownCells() {
    if (memory.terminalPageInUse) return terminalPageCells();
    return {memory.pages[static_cast<std::size_t>(memory.shownPage)].data(), screenRows, screenColumns};
}
