#include "ui/scrollback.h"

#include "platform/mousedriver.h"
#include "platform/terminal.h"
#include "ui/mouserequests.h"

#include <algorithm>

namespace {

constexpr int viewRows = scrollingRows - 1;  // row 24 holds the prompt

// The cells of a row lie side by side in video memory.
Cell* rowCells(int row) { return &videoCell(videoMemory().writtenPage, row, 1); }

void showRows(const std::deque<ScreenRow>& rows, int top) {
    for (int row = 1; row <= viewRows; ++row) {
        const ScreenRow& shown = rows[static_cast<std::size_t>(top + row - 1)];
        std::copy(shown.begin(), shown.end(), rowCells(row));
    }
}

}  // namespace

void readBackScreen(std::deque<ScreenRow> rows) {
    for (int row = 1; row <= viewRows; ++row) std::copy_n(rowCells(row), screenColumns, rows.emplace_back().begin());
    const int lastTop = static_cast<int>(rows.size()) - viewRows;
    int top = lastTop;
    int shownTop = lastTop;
    // Motion and clicks from before the prompt are not the user's scrolling.
    mouseMotion();
    mouseButtons();
    int wheelCount = 0;

    for (;;) {
        KeyCode key = pollKey();
        wheelCount += mouseMotion().vertical;
        // Clicks do nothing here; reading them lets the wait below sleep.
        mouseButtons();
        int notches = wheelCount / mickeysPerWheelNotch;
        wheelCount -= notches * mickeysPerWheelNotch;
        top += notches * readBackWheelRows;

        switch (key) {
        case 0: break;
        case keys::up: --top; break;
        case keys::down: ++top; break;
        case keys::pageUp: top -= readBackPageRows; break;
        case keys::pageDown: top += readBackPageRows; break;
        case keys::home: top = 0; break;
        case keys::end: top = lastTop; break;
        default: return;
        }

        top = std::clamp(top, 0, lastTop);
        if (top != shownTop) {
            showRows(rows, top);
            shownTop = top;
        }
        if (keyQueueEmpty() && !mouseEventsPending()) waitForInput();
    }
}
