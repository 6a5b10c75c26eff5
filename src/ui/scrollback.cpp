#include "ui/scrollback.h"

#include "platform/mousedriver.h"
#include "ui/mouserequests.h"
#include "ui/screenloop.h"

#include <algorithm>
#include <utility>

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

// The view over the rows, moved by the keys and the wheel; any other key
// ends it.
class ReadBackScreen final : public Screen {
public:
    explicit ReadBackScreen(std::deque<ScreenRow> rows)
        : rows(std::move(rows)), lastTop(static_cast<int>(this->rows.size()) - viewRows), top(lastTop),
          shownTop(lastTop) {
        // Motion and clicks from before the prompt are not the user's scrolling.
        mouseMotion();
        mouseButtons();
    }

    void draw() override {
        if (top == shownTop) return;
        showRows(rows, top);
        shownTop = top;
    }

    bool answer(const InputEvent& event) override {
        if (event.kind == InputKind::mouse) {
            wheelCount += mouseMotion().vertical;
            // Clicks do nothing here; they are read so that none is left over.
            mouseButtons();
            int notches = wheelCount / mickeysPerWheelNotch;
            wheelCount -= notches * mickeysPerWheelNotch;
            top += notches * readBackWheelRows;
        } else if (event.kind == InputKind::key) {
            switch (event.key) {
            case keys::up: --top; break;
            case keys::down: ++top; break;
            case keys::pageUp: top -= readBackPageRows; break;
            case keys::pageDown: top += readBackPageRows; break;
            case keys::home: top = 0; break;
            case keys::end: top = lastTop; break;
            default: return true;
            }
        }
        top = std::clamp(top, 0, lastTop);
        return false;
    }

private:
    std::deque<ScreenRow> rows;
    const int lastTop;
    int top;
    int shownTop;
    int wheelCount = 0;
};

}  // namespace

void readBackScreen(std::deque<ScreenRow> rows) {
    for (int row = 1; row <= viewRows; ++row) std::copy_n(rowCells(row), screenColumns, rows.emplace_back().begin());
    ReadBackScreen screen(std::move(rows));
    runScreen(screen);
}
