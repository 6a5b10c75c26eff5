/*
 * Keeps a copy of what the terminal shows and uses it to send only what differs. placeScreen has
 * to run before sendChangedRuns in an update, because it sets redrawAll when the screen has moved
 * or the notice has gone, and sendChangedRuns acts on that flag and clears it.
 */
#include "platform/drawnpage.h"

void sendChangedRuns(DrawnPage& drawn, const VideoPage& page, const std::function<void(int, int, int)>& send) {
    for (int row = 0; row < screenRows; ++row) {
        auto index = [row](int column) { return static_cast<std::size_t>(row * screenColumns + column); };
        auto changed = [&](int column) {
            const Cell& cell = page[index(column)];
            const Cell& shown = drawn.cells[index(column)];
            return drawn.redrawAll || cell.glyph != shown.glyph || cell.attribute != shown.attribute;
        };
        for (int column = 0; column < screenColumns;) {
            if (!changed(column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < screenColumns && changed(column)) {
                drawn.cells[index(column)] = page[index(column)];
                ++column;
            }
            // Changes in columns 3 to 5 give one call with column 3 and count 3. The copy already
            // holds the new cells by then.
            send(row, first, column - first);
        }
    }
    drawn.redrawAll = false;
}

bool placeScreen(DrawnPage& drawn, int terminalRows, int terminalColumns) {
    if (terminalRows < screenRows || terminalColumns < screenColumns) {
        // Remembered so that the next update with enough room redraws the cells the notice
        // covered.
        drawn.tooSmall = true;
        return false;
    }
    if (drawn.tooSmall) {
        drawn.tooSmall = false;
        drawn.redrawAll = true;
    }
    ScreenOrigin origin = screenOrigin(terminalRows, terminalColumns);
    if (origin.row != drawn.origin.row || origin.column != drawn.origin.column) {
        drawn.origin = origin;
        drawn.redrawAll = true;
    }
    return true;
}
