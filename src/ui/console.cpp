/*
 * Puts text on the written page cell by cell and reads keys and typed lines back. All text passes
 * through putByte, which stores the cell and moves the cursor; advanceRow and scrollUp take over
 * at a row's end and at the bottom. The cursor lives in video memory, while colours, the pending
 * wrap and the scroll record are kept in one ConsoleState here. Key waits and typed lines are
 * small Screen objects run by runScreen until their answer returns true.
 */
#include "ui/console.h"

#include "database/numbertext.h"
#include "document/textline.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "platform/video.h"
#include "ui/screenloop.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

struct ConsoleState {
    ColourPair colours{7, 0};
    // A byte written in column 80 leaves the cursor waiting at the row's end;
    // the move to the next row happens with the next byte or line end.
    bool wrapPending = false;
    bool recordingScroll = false;
    std::deque<ScreenRow> scrolledRows;
    std::int64_t scrolledRowCount = 0;
};

ConsoleState console;

CursorState& cursor() { return videoMemory().cursor; }

// The rows above the page's last, which scroll: 1 to 24 on the PC's pages.
int scrollRows(const PageCells& page) { return page.rows - 1; }

std::uint8_t currentAttribute() { return makeAttribute(console.colours.foreground, console.colours.background); }

// Reports are written on the PC's pages, whose rows are a ScreenRow each.
void keepScrolledRow(const PageCells& page) {
    // Counts the rows dropped below too, so callers can place a text among the kept ones: after
    // 20000 rows, 16384 are kept and the first 3616 are gone.
    ++console.scrolledRowCount;
    if (console.scrolledRows.size() == scrollRecordLimit) console.scrolledRows.pop_front();
    // The cells of a row lie side by side in video memory.
    std::copy_n(&page.at(1, 1), screenColumns, console.scrolledRows.emplace_back().begin());
}

// Row 1 is recorded before it is overwritten. The copy runs downwards, so each row is read before
// it is replaced. The page's last row stays put: on 25 rows, rows 2 to 24 move up and row 24 is
// blanked in the current colours.
void scrollUp() {
    const PageCells page = writtenCells();
    if (console.recordingScroll) keepScrolledRow(page);
    for (int row = 1; row < scrollRows(page); ++row) {
        for (int column = 1; column <= page.columns; ++column) page.at(row, column) = page.at(row + 1, column);
    }
    for (int column = 1; column <= page.columns; ++column) {
        page.at(scrollRows(page), column) = Cell{' ', currentAttribute()};
    }
}

void advanceRow() {
    console.wrapPending = false;
    cursor().column = 1;
    const int last = scrollRows(writtenCells());
    // Also brings the cursor back from the page's last row: a line end on row 25 scrolls the rows
    // above and leaves the cursor on row 24.
    if (cursor().row + 1 > last) {
        scrollUp();
        cursor().row = last;
    } else {
        ++cursor().row;
    }
}

// The move to a new row waits for the next byte, so a text of exactly 80 characters followed by a
// line end moves down once, not twice, and a full bottom row doesn't scroll by itself.
void putByte(std::uint8_t byte) {
    if (console.wrapPending) advanceRow();
    const PageCells page = writtenCells();
    page.at(cursor().row, cursor().column) = Cell{byte, currentAttribute()};
    if (cursor().column == page.columns) {
        console.wrapPending = true;
    } else {
        ++cursor().column;
    }
}

void eraseLastEcho() {
    // The cursor stands just after the last echoed character; step back over
    // it, row boundaries included, and blank it.
    int row = cursor().row;
    int column = cursor().column;
    // With the wrap pending the cursor is still on the last echoed character, so no step back is
    // needed. In column 1 without it, that character is at the end of the row above.
    if (!console.wrapPending) {
        if (column > 1) {
            --column;
        } else if (row > 1) {
            --row;
            column = writtenCells().columns;
        }
    }
    locate(row, column);
    putByte(' ');
    // putByte moved the cursor on, or set the pending wrap in the last column; placing it again
    // undoes both, so the next character lands in the blanked cell.
    locate(row, column);
}

}  // namespace

void initScreen() {
    resetVideoMemory();
    console = ConsoleState{};
    updateDisplay();
}

void useWholeTerminal(bool use) {
    useTerminalPage(use);
    // A wait at a row's end belongs to the page being left; kept, it would send the first byte on
    // the other page to the next row.
    console.wrapPending = false;
}

int pageRows() { return writtenCells().rows; }
int pageColumns() { return writtenCells().columns; }

void clearScreen() {
    const PageCells page = writtenCells();
    // Blanks every row, the last one included, which scrolling leaves alone.
    std::fill_n(page.cells, page.rows * page.columns, Cell{' ', currentAttribute()});
    cursor().row = 1;
    cursor().column = 1;
    console.wrapPending = false;
}

void locate(int row, int column, int visible, int startLine, int stopLine) {
    const PageCells page = writtenCells();
    // Positions off the page are pulled to its edge: row 30 on a 25-row page becomes 25, column 0
    // becomes 1. This also drops a pending wrap, so the next byte lands in the cell named here.
    cursor().row = std::clamp(row, 1, page.rows);
    cursor().column = std::clamp(column, 1, page.columns);
    if (visible >= 0) cursor().visible = visible != 0;
    if (startLine >= 0) cursor().startLine = startLine & 7;
    if (stopLine >= 0) cursor().stopLine = stopLine & 7;
    console.wrapPending = false;
}

void setColours(int foreground, int background) {
    // Only the background can be left as it is with a negative value; the foreground is always
    // set, cut to 0 to 15.
    console.colours.foreground = foreground & 0x0F;
    if (background >= 0) console.colours.background = background & 0x07;
}

ColourPair currentColours() { return console.colours; }

void writeText(std::string_view text) {
    // Every byte becomes a cell, control characters included: a line feed in the text doesn't
    // start a new row, writeLineEnd does.
    for (char ch : text) putByte(static_cast<std::uint8_t>(ch));
}

void writeAt(int row, int column, std::string_view text) {
    locate(row, column);
    writeText(text);
}

void writeLineEnd() { advanceRow(); }

void writeLine(std::string_view text) {
    writeText(text);
    writeLineEnd();
}

void writeNumber(std::int32_t number) { writeText(numberText(number)); }

void padToColumn(int column) {
    const int columns = writtenCells().columns;
    int target = padTargetColumn(column, columns);
    // Waiting at the end of a full row, the cursor stands right of every column.
    int current = console.wrapPending ? columns + 1 : cursor().column;
    // Past the target, the padding goes on in the next row: from column 30 to 20 it ends the line
    // and writes 19 blanks. From column 10 it writes 10, and on the target itself none.
    if (current > target) {
        writeLineEnd();
        current = 1;
    }
    writeText(std::string(static_cast<std::size_t>(target - current), ' '));
}

int cursorRow() { return cursor().row; }
int cursorColumn() { return cursor().column; }

void startScrollRecording() {
    console.scrolledRows.clear();
    console.scrolledRowCount = 0;
    console.recordingScroll = true;
}

std::int64_t scrolledRowCount() { return console.scrolledRowCount; }

TextCell nextTextCell() {
    // The row may be one past the scrolling ones, which keeps its sum with scrolledRowCount steady
    // while recording: row 25 with 5 rows scrolled off becomes row 24 with 6 once the byte is
    // written.
    if (console.wrapPending) return {cursor().row + 1, 1};
    return {cursor().row, cursor().column};
}

std::deque<ScreenRow> stopScrollRecording() {
    console.recordingScroll = false;
    // Hands the rows over and leaves an empty record; the count stays readable until the next
    // start.
    return std::exchange(console.scrolledRows, {});
}

void copyPage(int sourcePage, int targetPage) {
    if (sourcePage < 0 || sourcePage >= videoPageCount || targetPage < 0 || targetPage >= videoPageCount) return;
    videoMemory().pages[static_cast<std::size_t>(targetPage)] =
        videoMemory().pages[static_cast<std::size_t>(sourcePage)];
}

void setPages(int writtenPage, int shownPage) {
    // Both numbers are checked before either is stored, so a bad one changes nothing.
    if (writtenPage < 0 || writtenPage >= videoPageCount || shownPage < 0 || shownPage >= videoPageCount) return;
    videoMemory().writtenPage = writtenPage;
    bool switched = videoMemory().shownPage != shownPage;
    videoMemory().shownPage = shownPage;
    if (switched) updateDisplay();
}

KeyCode pollKey() {
    std::optional<InputEvent> event = pollInputEvent();
    // A mouse report or resize taken here is used up and gives 0, as no key does.
    return event && event->kind == InputKind::key ? event->key : KeyCode{0};
}

namespace {

// The wait for a key that the test accepts; other keys, mouse reports and
// resizes are passed over.
class KeyWaitScreen final : public Screen {
public:
    explicit KeyWaitScreen(bool (*accepts)(KeyCode)) : accepts(accepts) {}
    void draw() override {}
    bool answer(const InputEvent& event) override {
        // Returning false keeps the wait going, so key is set only by the event that ends it.
        if (event.kind != InputKind::key || !accepts(event.key)) return false;
        key = event.key;
        return true;
    }
    KeyCode key = 0;

private:
    bool (*accepts)(KeyCode);
};

// The typed line, echoed at the cursor as it grows and shrinks. Mouse
// reports are never typed.
class TypedLineScreen final : public Screen {
public:
    explicit TypedLineScreen(bool escapeCancels) : escapeCancels(escapeCancels) {}

    // Brings the echo in step with the line by comparing lengths alone, so it relies on running
    // after each answer, before another key can change the line.
    void draw() override {
        for (; echoed > line.size(); --echoed) eraseLastEcho();
        for (; echoed < line.size(); ++echoed) putByte(static_cast<std::uint8_t>(line[echoed]));
    }

    bool answer(const InputEvent& event) override {
        if (event.kind != InputKind::key) return false;
        const KeyCode key = event.key;
        if (key == keys::enter) return true;
        if (key == keys::escape && escapeCancels) {
            cancelled = true;
            return true;
        }
        if (key == keys::backspace) {
            // Backspace on an empty line does nothing, so the prompt can't be rubbed out.
            if (!line.empty()) line.pop_back();
        } else if (key >= 32 && key <= 255) {
            if (line.size() < longestTypedLine) {
                line += static_cast<char>(key);
            } else {
                beep();
            }
        }
        return false;
    }

    std::string line;
    bool cancelled = false;

private:
    bool escapeCancels;
    std::size_t echoed = 0;  // the characters of the line on the screen
};

}  // namespace

KeyCode waitKeyWhere(bool (*accepts)(KeyCode)) {
    KeyWaitScreen screen(accepts);
    runScreen(screen);
    return screen.key;
}

KeyCode waitKey() {
    return waitKeyWhere([](KeyCode) { return true; });
}

namespace {

// The typed line; nothing when Esc ends it and Esc is to cancel, in which
// case the line stays as echoed and the cursor where it is.
std::optional<std::string> readTypedLine(std::string_view prompt, bool escapeCancels) {
    writeText(prompt);
    // The cursor is shown while typing and put back as it was on both ways out, Enter and Esc.
    bool wasVisible = cursor().visible;
    cursor().visible = true;
    TypedLineScreen screen(escapeCancels);
    runScreen(screen);
    cursor().visible = wasVisible;
    if (screen.cancelled) return std::nullopt;
    writeLineEnd();
    return std::move(screen.line);
}

}  // namespace

// The result is there to take: without escapeCancels nothing sets cancelled, so only Enter ends
// the line.
std::string readLine(std::string_view prompt) { return *readTypedLine(prompt, false); }

std::optional<std::string> readLineOrEscape(std::string_view prompt) { return readTypedLine(prompt, true); }

bool parseWholeNumber(std::string_view reply, std::int32_t& number) {
    std::size_t first = reply.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        number = 0;
        return true;
    }
    std::size_t last = reply.find_last_not_of(' ');
    std::string_view text = reply.substr(first, last - first + 1);
    // from_chars takes a minus sign but no plus, so the plus is removed first. A digit must follow
    // it, or "+-5" would pass as -5.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "3.5" stops at the point and fails, as does 2147483648,
    // which is out of range. On failure number keeps its old value.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    number = value;
    return true;
}

std::int32_t readNumber(std::string_view prompt) {
    std::string question = std::string(prompt) + "? ";
    // Asks again until the reply parses; Enter alone is accepted as 0.
    for (;;) {
        std::string reply = readLine(question);
        std::int32_t number = 0;
        if (parseWholeNumber(reply, number)) return number;
        writeLine("Redo from start");
    }
}

void beep() { requestBeep(); }

char answerLetter(KeyCode key) {
    if (key <= 0 || key > 255) return 0;
    char c = static_cast<char>(key);
    // Only a to z are shifted, 'y' (121) to 'Y' (89); digits and accented letters come back
    // unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
