/*
 * Draws a framed list of choices on the video page above the shown one and runs a keyboard and
 * mouse pick over it. drawWindow copies the shown page up, writes the window there while the copy
 * is hidden, then shows it; runPick builds the menu keys and hands a PickScreen to runScreen. The
 * result travels back in params.choice, where 0 stands for no answer yet. The page below is not
 * written, so closeWindow need only step back to it.
 */
#include "ui/window.h"

#include "platform/fatalerror.h"
#include "platform/keyboard.h"
#include "ui/console.h"
#include "ui/mouserequests.h"
#include "ui/screenloop.h"
#include "ui/videostate.h"

#include <algorithm>
#include <utility>

namespace {

struct FrameGlyphs {
    char topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal;
};

constexpr FrameGlyphs frames[3] = {
    {' ', ' ', ' ', ' ', ' ', ' '},
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xB3', '\xC4'},
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xBA', '\xCD'},
};

// Motion beyond this many mickeys moves the bar one choice.
constexpr int motionThreshold = 17;

// Goes back to page 0 first, so the message lands on the page in view even when a window was half
// drawn on a hidden one. The throw ends the caller's work too.
[[noreturn]] void failWindow(const std::string& message) {
    setPages(0, 0);
    writeLine(message);
    throw FatalError(message);
}

std::string padded(const std::string& text, std::size_t width) {
    std::string out = text;
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

void hiddenLocate(int row, int column) { locate(row, column, 0); }

// A title or caption set into a frame line; a text too long for the screen
// is cut at the screen's edge rather than wrapping onto the next row.
void writeFrameText(int row, int column, const std::string& text) {
    // A centred text wider than its window can come out left of column 1 and is moved there. From
    // column 71 of an 80 column screen, at most 80 - 71 + 1 = 10 characters are written.
    column = std::max(column, 1);
    if (column > screenColumns) return;
    hiddenLocate(row, column);
    writeText(std::string_view(text).substr(0, static_cast<std::size_t>(screenColumns - column + 1)));
}

// left + 2 passes the frame and one blank. choice counts from 1, like the rows below top; the
// vector counts from 0.
void writeChoice(const WindowParams& params, const std::vector<std::string>& choices, int choice, std::size_t width,
                 bool asBar) {
    hiddenLocate(params.top + choice, params.left + 2);
    if (asBar) {
        setColours(params.barFore, params.barBack);
    } else {
        setColours(params.textFore, params.textBack);
    }
    writeText(padded(choices[static_cast<std::size_t>(choice - 1)], width));
}

// The choice whose row holds the cell (inside the frame), or 0.
int choiceAt(const WindowParams& params, int count, std::size_t width, int row, int column) {
    // With top 5 and 3 choices, rows 6 to 8 give 1 to 3. The columns run from left + 1 to left +
    // width + 2, so the blanks beside the text belong to the choice and the frame does not.
    int choice = row - params.top;
    bool inside = column > params.left && column <= params.left + static_cast<int>(width) + 2;
    return (inside && choice >= 1 && choice <= count) ? choice : 0;
}

// The pick: the bar moved by the keys, the wheel and the pointer, until a
// choice is taken or Esc gives up.
class PickScreen final : public Screen {
public:
    PickScreen(WindowParams& params, const std::vector<std::string>& choices, std::size_t width, std::string menuKeys,
               KeyCode otherKey)
        : params(params), choices(choices), width(width), menuKeys(std::move(menuKeys)), otherKey(otherKey),
          count(static_cast<int>(choices.size())) {
        // The starting bar is read before params.choice is cleared, since one field carries the
        // start in and the result out. answer() ends the pick once it is not 0.
        bar = (params.choice >= 1 && params.choice <= count) ? params.choice : 1;
        params.choice = 0;
        // Motion and presses from before the window are not for it; the
        // pointer moves the bar only once it moves.
        const MouseButtons pointer = forgetEarlierMouseInput();
        pointerRow = pointer.y;
        pointerColumn = pointer.x;
    }

    // Repaints at most two rows, the old bar and the new. At the first call marked is 0 and
    // nothing needs restoring, as drawWindow has already written the rows in the text colours.
    void draw() override {
        if (bar == marked) return;
        if (marked != 0) writeChoice(params, choices, marked, width, false);
        writeChoice(params, choices, bar, width, true);
        marked = bar;
    }

    bool answer(const InputEvent& event) override {
        if (event.kind == InputKind::key) answerKey(event.key);
        if (event.kind == InputKind::mouse) answerMouse();
        return params.choice != 0;
    }

private:
    void answerKey(int key) {
        // menuKeys holds capitals. otherKey is compared after this step, so a letter given as
        // otherKey has to be a capital; it is also tested before the menu keys and wins over a
        // choice with the same key.
        if (key >= 'a' && key <= 'z') key -= 32;
        if (otherKey != 0 && key == otherKey) {
            params.choice = otherKeyChoice;
        } else if (key == keys::up) {
            if (bar > 1) --bar;
        } else if (key == keys::down) {
            if (bar < count) ++bar;
        } else if (key == keys::enter) {
            params.choice = static_cast<std::int16_t>(bar);
        } else if (key == keys::escape) {
            params.choice = -1;
        } else if (key >= 1 && key <= 255) {
            std::size_t index = menuKeys.find(static_cast<char>(key));
            if (index != std::string::npos) {
                bar = static_cast<int>(index) + 1;
                params.choice = static_cast<std::int16_t>(bar);
            }
        }
    }

    void answerMouse() {
        // The wheel.
        motionTotal += mouseMotion().vertical;
        // Small motions add up across events: 7, 7 and 7 make 21, past 17, and move the bar down
        // one. The total then restarts from 0, so even a motion of 40 moves one choice.
        if (motionTotal < -motionThreshold) {
            motionTotal = 0;
            if (bar > 1) --bar;
        } else if (motionTotal > motionThreshold) {
            motionTotal = 0;
            if (bar < count) ++bar;
        }
        // The pointer moved onto a choice: the bar follows it.
        MouseButtons pointer = mouseButtons();
        // A resting pointer is ignored, or it would pull the bar back after a key or the wheel had
        // moved it.
        if (pointer.y != pointerRow || pointer.x != pointerColumn) {
            pointerRow = pointer.y;
            pointerColumn = pointer.x;
            if (int under = choiceAt(params, count, width, pointerRow, pointerColumn); under != 0) bar = under;
        }
        // A left click on a choice takes it; one anywhere else does nothing.
        if (MousePresses presses = mouseLeftPresses(); presses.count > 0) {
            if (int under = choiceAt(params, count, width, presses.y, presses.x); under != 0) {
                bar = under;
                params.choice = static_cast<std::int16_t>(bar);
            }
        }
    }

    WindowParams& params;
    const std::vector<std::string>& choices;
    std::size_t width;
    std::string menuKeys;
    KeyCode otherKey;
    int count;
    int bar = 1;
    int marked = 0;  // the choice drawn as the bar
    int pointerRow = 0;
    int pointerColumn = 0;
    int motionTotal = 0;
};

void runPick(WindowParams& params, const std::vector<std::string>& choices, std::size_t width, KeyCode otherKey) {
    std::string menuKeys;
    if (!buildMenuKeys(choices, menuKeys)) failWindow("Error: Windows - No unique character");
    PickScreen screen(params, choices, width, std::move(menuKeys), otherKey);
    runScreen(screen);
}

}  // namespace

// Greedy, in the order of the choices: Save, Search and Exit get S, E and X, because S and then E
// are taken. A blank text gives false, and the keys found so far stay in menuKeys.
bool buildMenuKeys(const std::vector<std::string>& choices, std::string& menuKeys) {
    menuKeys.clear();
    for (const std::string& choice : choices) {
        std::size_t start = choice.find_first_not_of(' ');
        bool found = false;
        for (std::size_t i = (start == std::string::npos ? choice.size() : start); i < choice.size(); ++i) {
            char c = choice[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            if (menuKeys.find(c) == std::string::npos) {
                menuKeys += c;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

std::size_t drawWindow(const WindowParams& params, const std::vector<std::string>& choices, const std::string& title,
                       const std::string& caption) {
    VideoState state = videoState();
    int shown = state.shownPage;
    if (shown + 1 >= videoPageCount) failWindow("Error: Windows - not enough video pages");
    // The copy keeps the screen around the window in view. Writing then goes to the upper page
    // while the lower one stays shown, so the drawing is not seen.
    copyPage(shown, shown + 1);
    setPages(shown + 1, shown);

    if (choices.empty()) failWindow("Error: Windows - text array dimensioned incorrectly");

    std::size_t width = 0;
    for (const std::string& choice : choices) width = std::max(width, choice.size());
    int count = static_cast<int>(choices.size());
    int bottom = params.top + count + 1;
    // Two blanks and two frame characters surround the widest text: left 10 and width 8 put the
    // text on columns 12 to 19 and the right frame on 10 + 8 + 3 = 21.
    int right = params.left + static_cast<int>(width) + 3;
    if (params.top < 1 || params.left < 1 || bottom > screenRows || right > state.columns) {
        failWindow("Error: Windows - part of window is off screen");
    }
    // frames has three entries, so this check has to come before the lookup.
    if (params.edge < 0 || params.edge > 2) failWindow("Error: Windows - Edge line type incorrect");
    const FrameGlyphs& frame = frames[params.edge];

    std::string horizontalLine(width + 2, frame.horizontal);
    hiddenLocate(params.top, params.left);
    setColours(params.frameFore, params.frameBack);
    writeText(std::string(1, frame.topLeft) + horizontalLine + frame.topRight);
    for (int i = 1; i <= count; ++i) {
        hiddenLocate(params.top + i, params.left);
        setColours(params.frameFore, params.frameBack);
        writeText(std::string(1, frame.vertical));
        setColours(params.textFore, params.textBack);
        writeText(" " + padded(choices[static_cast<std::size_t>(i - 1)], width) + " ");
        setColours(params.frameFore, params.frameBack);
        writeText(std::string(1, frame.vertical));
    }
    hiddenLocate(bottom, params.left);
    setColours(params.frameFore, params.frameBack);
    writeText(std::string(1, frame.bottomLeft) + horizontalLine + frame.bottomRight);
    if (!title.empty()) {
        setColours(params.titleFore, params.titleBack);
        // Centres the title: left 1, right 14 and 4 characters give (1 + 14 + 1 - 4) / 2 = 6, with
        // five columns free on both sides.
        writeFrameText(params.top, (params.left + right + 1 - static_cast<int>(title.size())) / 2, title);
    }
    if (!caption.empty()) {
        setColours(params.captionFore, params.captionBack);
        writeFrameText(bottom, (params.left + right + 1 - static_cast<int>(caption.size())) / 2, caption);
    }

    setPages(shown + 1, shown + 1);
    return width;
}

void PickMenu(WindowParams& params, const std::vector<std::string>& choices, const std::string& title,
              const std::string& caption, KeyCode otherKey) {
    int savedRow = cursorRow();
    int savedColumn = cursorColumn();
    std::size_t width = drawWindow(params, choices, title, caption);
    runPick(params, choices, width, otherKey);
    locate(savedRow, savedColumn, 0);
}

void closeWindow() {
    int shown = videoState().shownPage;
    if (shown != 0) setPages(shown - 1, shown - 1);
}
