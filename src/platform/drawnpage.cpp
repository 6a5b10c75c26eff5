/*
 * Keeps a copy of the cells last drawn and sends only where the page differs from it. placeScreen
 * belongs before sendChangedRuns in an update: it settles whether and where the page can stand and
 * raises redrawAll when the old picture no longer holds, and sendChangedRuns acts on that flag and
 * lowers it.
 */
#include "platform/drawnpage.h"

void sendChangedRuns(DrawnPage& drawn, const PageCells& page, const std::function<void(int, int, int)>& send) {
    const auto size = static_cast<std::size_t>(page.rows * page.columns);
    // Cells kept for a page of another size would be compared at the wrong places, so they are
    // dropped.
    if (drawn.cells.size() != size) {
        drawn.cells.assign(size, Cell{});
        drawn.redrawAll = true;
    }
    for (int row = 0; row < page.rows; ++row) {
        auto index = [row, &page](int column) { return static_cast<std::size_t>(row * page.columns + column); };
        auto changed = [&](int column) {
            const Cell& cell = page.cells[index(column)];
            const Cell& shown = drawn.cells[index(column)];
            return drawn.redrawAll || cell.glyph != shown.glyph || cell.attribute != shown.attribute;
        };
        for (int column = 0; column < page.columns;) {
            if (!changed(column)) {
                ++column;
                continue;
            }
            // With columns 3, 4 and 7 changed, the row gives two calls: first 3 with count 2, then
            // first 7 with count 1.
            const int first = column;
            while (column < page.columns && changed(column)) {
                drawn.cells[index(column)] = page.cells[index(column)];
                ++column;
            }
            send(row, first, column - first);
        }
    }
    // Lowered only after the last row, because changed reads it for every cell.
    drawn.redrawAll = false;
}

bool placeScreen(DrawnPage& drawn, int terminalRows, int terminalColumns, const PageCells& shown) {
    if (terminalRows < screenRows || terminalColumns < screenColumns) {
        drawn.tooSmall = true;
        return false;
    }
    if (drawn.tooSmall) {
        drawn.tooSmall = false;
        drawn.redrawAll = true;
    }
    ScreenOrigin origin = screenOrigin(terminalRows, terminalColumns, shown.rows, shown.columns);
    if (origin.row != drawn.origin.row || origin.column != drawn.origin.column || origin.rows != drawn.origin.rows ||
        origin.columns != drawn.origin.columns) {
        drawn.origin = origin;
        drawn.redrawAll = true;
    }
    return true;
}
