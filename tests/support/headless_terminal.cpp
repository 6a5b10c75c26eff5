/*
 * Plays the terminal's part for the program under test: events a test has queued are taken out one
 * at a time, when the program asks for input, and handed to the keyboard, mouse or terminal page
 * code. The queue, the counters and the mouse flag sit in one state object that the functions here
 * share. Resetting replaces that object, so a test queues its events after the reset, not before.
 * What is on the screen comes from video memory as glyph bytes in the code page, without colours.
 */
#include "headless.h"

#include "platform/mousedriver.h"
#include "platform/speaker.h"
#include "platform/terminal.h"

#include <deque>
#include <variant>

namespace {

struct KeyEvent {
    KeyCode key;
};
struct MotionEvent {
    int vertical;
};
struct ButtonEvent {
    bool left, right;
};
struct ResizeEvent {
    int rows, columns;
};
using InputEvent = std::variant<KeyEvent, MotionEvent, ButtonEvent, MouseReport, ResizeEvent>;

struct HeadlessState {
    std::deque<InputEvent> events;
    bool mouse = false;
    int bells = 0;
    int updates = 0;
    int highestShownPage = 0;
};

HeadlessState machine;

}  // namespace

bool takeInputEvent(bool wait) {
    if (machine.events.empty()) {
        // Only the test could queue another event, and it is the one waiting, so the wait ends in
        // an exception; a mere poll gets false.
        if (wait) throw InputExhausted{};
        return false;
    }
    // Copied out before the pop, as the get_if pointers below must not point into an element
    // already removed.
    InputEvent event = machine.events.front();
    machine.events.pop_front();
    if (auto* key = std::get_if<KeyEvent>(&event)) {
        queueKey(key->key);
    } else if (auto* motion = std::get_if<MotionEvent>(&event)) {
        addMouseMotion(0, motion->vertical);
    } else if (auto* buttons = std::get_if<ButtonEvent>(&event)) {
        setMouseButtons(buttons->left, buttons->right);
    } else if (auto* report = std::get_if<MouseReport>(&event)) {
        // The page shown fills the headless terminal: the PC's screen where
        // it is 80 x 25, the terminal page however large it is.
        const PageCells shown = shownCells();
        takeMouseReport(*report, ScreenOrigin{0, 0, shown.rows, shown.columns});
    } else if (auto* resize = std::get_if<ResizeEvent>(&event)) {
        sizeTerminalPage(resize->rows, resize->columns);
    }
    return true;
}

void updateDisplay() {
    machine.bells += takeRequestedBeeps();
    ++machine.updates;
    if (videoMemory().shownPage > machine.highestShownPage) machine.highestShownPage = videoMemory().shownPage;
}

bool terminalHasMouse() { return machine.mouse; }

namespace headless {

void resetBackend(bool withMouse) {
    machine = HeadlessState{};
    machine.mouse = withMouse;
    // The result is dropped on purpose: beeps requested before the reset must not turn up in the
    // new count.
    takeRequestedBeeps();
}

void pushKey(KeyCode key) { machine.events.push_back(KeyEvent{key}); }

void pushKeys(std::initializer_list<KeyCode> keys) {
    for (KeyCode key : keys) pushKey(key);
}

void pushText(std::string_view text) {
    // Goes through unsigned char because plain char may be signed: byte 0x8F has to become key
    // 143, not -113.
    for (char c : text) pushKey(static_cast<KeyCode>(static_cast<unsigned char>(c)));
}

void pushMouseMotion(int vertical) { machine.events.push_back(MotionEvent{vertical}); }

void pushResize(int rows, int columns) { machine.events.push_back(ResizeEvent{rows, columns}); }

void pushMouseButtons(bool left, bool right) { machine.events.push_back(ButtonEvent{left, right}); }

void pushMouseReport(MouseAction action, int row, int column) {
    MouseButton button = action == MouseAction::press || action == MouseAction::release || action == MouseAction::click
                             ? MouseButton::left
                             : MouseButton::none;
    // The test counts cells from 1 and the report from 0, to match the origin 0, 0 used when it is
    // taken: row 1, column 1 goes in as 0, 0.
    machine.events.push_back(MouseReport{action, button, row - 1, column - 1});
}

int pendingEvents() { return static_cast<int>(machine.events.size()); }
int bellCount() {
    // Beeps requested since the last display update are still waiting in the machine model, so
    // they are collected before the count is given.
    machine.bells += takeRequestedBeeps();
    return machine.bells;
}
int displayUpdates() { return machine.updates; }
int highestShownPage() { return machine.highestShownPage; }

Cell shownCell(int row, int column) { return shownCells().at(row, column); }

std::string pageText(int page, int row, int firstColumn, int lastColumn) {
    std::string text;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        text += static_cast<char>(videoCell(page, row, column).glyph);
    }
    return text;
}

std::string shownText(int row, int firstColumn, int lastColumn) {
    std::string text;
    for (int column = firstColumn; column <= lastColumn; ++column)
        text += static_cast<char>(shownCell(row, column).glyph);
    return text;
}

}  // namespace headless
