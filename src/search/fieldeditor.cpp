#include "search/fieldeditor.h"

#include "platform/keyboard.h"
#include "ui/console.h"
#include "ui/screenloop.h"

#include <algorithm>

namespace {

// Cursor shapes as scan lines of the character cell: thin for insert, tall
// for overwrite.
constexpr int insertCursorTop = 6;
constexpr int overwriteCursorTop = 1;
constexpr int cursorBottom = 7;

int lengthOf(const std::string& text) { return static_cast<int>(text.size()); }

// The position after the last character holds no character, so no blank.
bool blankAt(const std::string& text, int index) {
    return index < lengthOf(text) && text[static_cast<std::size_t>(index)] == ' ';
}

// To the first character of the next word, or the last character of the text.
void moveToNextWord(const std::string& text, int& cursor) {
    const int last = lengthOf(text) - 1;
    while (cursor < last && !blankAt(text, cursor)) ++cursor;
    while (cursor < last && blankAt(text, cursor)) ++cursor;
}

// To the first character of the word before, or to the start of the text.
void moveToPreviousWord(const std::string& text, int& cursor) {
    while (cursor > 0 && !blankAt(text, cursor)) --cursor;
    while (cursor > 0 && blankAt(text, cursor)) --cursor;
    while (cursor > 0 && !blankAt(text, cursor)) --cursor;
    if (cursor > 0) ++cursor;
}

void typeCharacter(std::string& text, int& cursor, bool insertMode, char typed, int maxLength, bool& ctrlQPending) {
    const auto at = static_cast<std::size_t>(cursor);
    if (insertMode) {
        text.insert(at, 1, typed);
        // A full field loses its last character.
        if (lengthOf(text) > maxLength) text.resize(static_cast<std::size_t>(maxLength));
    } else if (cursor < lengthOf(text)) {
        text[at] = typed;
    }
    // A character that found no place (after the last one of a full field,
    // or after the end in overwrite mode) is answered with a beep.
    if (cursor < lengthOf(text)) {
        ++cursor;
    } else {
        beep();
    }
    if (typed == 'y' && ctrlQPending && cursor >= 1) {
        std::fill(text.begin() + cursor - 1, text.end(), ' ');
        --cursor;
    }
    ctrlQPending = false;
}

// The field being edited: drawn with the cursor where the next key acts,
// until a key leaves the field.
class FieldScreen final : public Screen {
public:
    FieldScreen(std::string& text, FieldExit& exit, int maxLength, FormEditing& editing)
        : text(text), exit(exit), maxLength(maxLength), editing(editing), originRow(cursorRow()),
          originColumn(cursorColumn()), savedText(text), shownLength(lengthOf(text)) {}

    void draw() override {
        locate(originRow, originColumn, 0);
        writeText(text);
        if (shownLength > lengthOf(text)) {
            writeText(std::string(static_cast<std::size_t>(shownLength - lengthOf(text)), ' '));
        }
        shownLength = lengthOf(text);
        locate(originRow, originColumn + cursor, 1, insertMode ? insertCursorTop : overwriteCursorTop, cursorBottom);
    }

    bool answer(const InputEvent& event) override {
        if (event.kind != InputKind::key) return false;
        const int length = lengthOf(text);
        switch (event.key) {
        case keys::insert: insertMode = !insertMode; break;
        case keys::backspace:
            if (cursor > 0) {
                text.erase(static_cast<std::size_t>(cursor - 1), 1);
                text += ' ';
                --cursor;
            }
            break;
        case keys::del:
            if (cursor < length) {
                text.erase(static_cast<std::size_t>(cursor), 1);
                text += ' ';
            }
            break;
        case keys::up: return leave(FieldExit::up);
        case keys::down: return leave(FieldExit::down);
        case keys::left:
            if (cursor > 0) --cursor;
            break;
        case keys::right:
            if (cursor < length - 1) ++cursor;
            break;
        case keys::enter:
        case keys::tab: return leave(FieldExit::next);
        case keys::shiftTab: return leave(FieldExit::previous);
        case keys::home: cursor = 0; break;
        case keys::end: cursor = length > 0 ? length - 1 : 0; break;
        case keys::ctrlRight: moveToNextWord(text, cursor); break;
        case keys::ctrlLeft: moveToPreviousWord(text, cursor); break;
        case keys::ctrlY:
            text.assign(static_cast<std::size_t>(length), ' ');
            cursor = 0;
            break;
        case keys::ctrlQ: editing.ctrlQPending = true; break;
        case keys::escape:
            text = savedText;
            cursor = 0;
            insertMode = true;
            break;
        case keys::f1: return leave(FieldExit::search);
        case keys::f2: return leave(FieldExit::quit);
        case keys::f3: return leave(FieldExit::nameList);
        default:
            if (event.key >= 32 && event.key <= 255) {
                typeCharacter(text, cursor, insertMode, static_cast<char>(event.key), maxLength, editing.ctrlQPending);
            } else {
                beep();
            }
        }
        return false;
    }

private:
    bool leave(FieldExit how) {
        exit = how;
        return true;
    }

    std::string& text;
    FieldExit& exit;
    int maxLength;
    FormEditing& editing;
    const int originRow;
    const int originColumn;
    const std::string savedText;
    int cursor = 0;
    bool insertMode = true;
    // The most characters the field shows on the screen, so that a shorter
    // text restored by Esc does not leave the end of a longer one visible.
    int shownLength;
};

}  // namespace

void editField(std::string& text, FieldExit& exit, int maxLength, FormEditing& editing) {
    FieldScreen screen(text, exit, maxLength, editing);
    runScreen(screen);
    std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}
