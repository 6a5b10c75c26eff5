/*
 * Runs the field editor against a headless console, with every key queued beforehand, and compares
 * the text, cursor, way out and bells it leaves. Keys turns letters and key codes into one
 * sequence, and edit() pushes that, starts the editor at a fixed place and gathers the result.
 * When the queue runs dry the editor throws InputExhausted, which waitingAfter() uses to look at
 * the screen in the middle of an edit. The console and formEditing are shared by all edits, so
 * independent cases need SetUp() between them, while the test of a pending Ctrl-Q leaves it out on
 * purpose.
 */
#include "headless.h"
#include "search/fieldeditor.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keys written as typed text and key codes side by side.
struct Keys {
    // Not explicit, so that a braced list can mix text and key codes. The step through unsigned
    // char keeps a byte such as \x81 at 129 where plain char is signed, instead of a negative
    // code.
    Keys(const char* typed) {
        for (const char* c = typed; *c != '\0'; ++c)
            codes.push_back(static_cast<KeyCode>(static_cast<unsigned char>(*c)));
    }
    Keys(KeyCode key) : codes{key} {}
    // Takes a literal such as 'y' and gives it the same code as the text "y" would have.
    Keys(char key) : codes{static_cast<KeyCode>(static_cast<unsigned char>(key))} {}
    std::vector<KeyCode> codes;
};

// The field begins at this cell, and edit() subtracts the column, so cursor 0 is the field's first
// character.
constexpr int originRow = 5;
constexpr int originColumn = 10;

// What one run of the editor leaves behind, read before anything else touches the console.
struct EditResult {
    std::string text;
    int cursor;  // the character index under the cursor when the field was left
    FieldExit exit;
    // The console's running count, so it belongs to one edit only after a reset.
    int bells;
};

// The fields edited in a test belong to one form: a pending Ctrl-Q goes from
// one to the next.
FormEditing formEditing;

// The keys must end with one that leaves the field, or InputExhausted passes through to the
// caller. The text is a copy which the editor changes in place, so the caller's string stays as it
// was.
EditResult edit(std::string text, const std::vector<Keys>& keys, int maxLength = 17) {
    for (const Keys& part : keys) {
        for (KeyCode key : part.codes) headless::pushKey(key);
    }
    // editField is given no position: it works from where the cursor stands, so this has to come
    // first.
    locate(originRow, originColumn);
    FieldExit exit = FieldExit::up;
    editField(text, exit, maxLength, formEditing);
    return {text, cursorColumn() - originColumn, exit, headless::bellCount()};
}

class FieldEditorTest : public ::testing::Test {
protected:
    // Both are needed: the reset empties the console's state, and the fresh FormEditing drops a
    // Ctrl-Q still pending, which would make a later y blank the field instead of being typed.
    void SetUp() override {
        headless::reset();
        formEditing = FormEditing{};
    }
};

// For the overwrite row, SMITH with Ins and JO becomes JOITH with the cursor at 2. End moves to 4,
// X replaces the H and leaves the cursor at 5, and Y has no character to replace, so it beeps
// once: JOITX, 5, one bell.
TEST_F(FieldEditorTest, KeySequences) {
    struct Case {
        const char* what;
        std::string start;
        std::vector<Keys> keys;
        std::string text;
        // May lie beyond the returned text. After Ctrl-Y and End on SMITH it is 4 though the text
        // is empty, because the field keeps its five positions as blanks and trailing blanks are
        // dropped on return.
        int cursor;
        FieldExit exit;
        int bells;
        // Last and with a default, so that only the row for the one-character field has to give
        // it.
        int maxLength = 17;
    };
    // Exactly 17 characters, the default maximum, so one more must either push out the last or be
    // refused.
    const std::string full = "ABCDEFGHIJKLMNOPQ";
    // Typing leaves the cursor after the last character, but End puts it on that character. So AB
    // typed gives 2, while End on SMIT gives 3, and an H typed there goes in before the T: SMIHT,
    // cursor 4.
    const Case cases[] = {
        {"typing into an empty field", "", {"SMITH", keys::enter}, "SMITH", 5, FieldExit::next, 0},
        {"a leading blank stays", "", {" SMITH", keys::tab}, " SMITH", 6, FieldExit::next, 0},
        {"code page 437 bytes", "", {"m\x81ller", keys::enter}, "m\x81ller", 6, FieldExit::next, 0},
        {"backspace keeps the length",
         "SMITH",
         {keys::right, keys::right, keys::right, keys::backspace, keys::end, keys::tab},
         "SMTH",
         4,
         FieldExit::next,
         0},
        {"backspace at the start", "SMITH", {keys::backspace, keys::enter}, "SMITH", 0, FieldExit::next, 0},
        {"del keeps the length", "SMITH", {keys::del, keys::end, keys::enter}, "MITH", 4, FieldExit::next, 0},
        {"del after the last character", "", {"AB", keys::del, keys::enter}, "AB", 2, FieldExit::next, 0},
        {"insert into a full field drops its last character",
         full,
         {"Z", keys::enter},
         "ZABCDEFGHIJKLMNOP",
         1,
         FieldExit::next,
         0},
        {"a full field after its last character only beeps",
         full,
         {keys::end, "Z", "X", keys::enter},
         "ABCDEFGHIJKLMNOPZ",
         17,
         FieldExit::next,
         1},
        {"the sex field holds one character", "", {"MF", keys::enter}, "M", 1, FieldExit::next, 1, 1},
        {"overwrite on an empty field accepts nothing",
         "",
         {keys::insert, "AB", keys::enter},
         "",
         0,
         FieldExit::next,
         2},
        {"overwrite replaces, and beeps after the end",
         "SMITH",
         {keys::insert, "JO", keys::end, "XY", keys::enter},
         "JOITX",
         5,
         FieldExit::next,
         1},
        {"insert again after a second Ins",
         "SMITH",
         {keys::insert, keys::insert, "J", keys::enter},
         "JSMITH",
         1,
         FieldExit::next,
         0},
        {"end stands on the last character", "SMIT", {keys::end, "H", keys::enter}, "SMIHT", 4, FieldExit::next, 0},
        {"end and right on an empty field", "", {keys::end, keys::right, keys::enter}, "", 0, FieldExit::next, 0},
        {"right stops on the last character",
         "",
         {"AB", keys::home, keys::right, keys::right, keys::right, keys::enter},
         "AB",
         1,
         FieldExit::next,
         0},
        {"right does not leave the position after the end",
         "",
         {"AB", keys::right, keys::enter},
         "AB",
         2,
         FieldExit::next,
         0},
        {"left stops at the start",
         "",
         {"AB", keys::left, keys::left, keys::left, keys::enter},
         "AB",
         0,
         FieldExit::next,
         0},
        {"home", "SMITH", {keys::end, keys::home, keys::enter}, "SMITH", 0, FieldExit::next, 0},
        {"ctrl-y then enter gives the empty text", "SMITH", {keys::ctrlY, keys::enter}, "", 0, FieldExit::next, 0},
        {"ctrl-y keeps the length in blanks",
         "SMITH",
         {keys::ctrlY, keys::end, keys::enter},
         "",
         4,
         FieldExit::next,
         0},
        {"esc restores an empty field", "", {"ABC", keys::escape, keys::enter}, "", 0, FieldExit::next, 0},
        {"esc restores the text and insert mode",
         "SMITH",
         {keys::insert, "XY", keys::escape, "A", keys::enter},
         "ASMITH",
         1,
         FieldExit::next,
         0},
        {"ctrl-q y blanks from the y on",
         "SMITH",
         {keys::right, keys::right, keys::ctrlQ, 'y', keys::enter},
         "SM",
         2,
         FieldExit::next,
         0},
        {"ctrl-q stays pending over other keys",
         "SMITH",
         {keys::ctrlQ, keys::right, keys::home, 'y', keys::enter},
         "",
         0,
         FieldExit::next,
         0},
        {"ctrl-q then an upper-case Y",
         "SMITH",
         {keys::right, keys::right, keys::ctrlQ, 'Y', keys::enter},
         "SMYITH",
         3,
         FieldExit::next,
         0},
        {"ctrl-q is cleared by the next character",
         "SMITH",
         {keys::ctrlQ, "ay", keys::enter},
         "aySMITH",
         2,
         FieldExit::next,
         0},
        {"ctrl-q y in overwrite mode",
         "SMITH",
         {keys::insert, keys::right, keys::ctrlQ, 'y', keys::enter},
         "S",
         1,
         FieldExit::next,
         0},
        {"a y without ctrl-q", "SMITH", {"y", keys::enter}, "ySMITH", 1, FieldExit::next, 0},
        {"next word", "ANNA MARIA LOUISE", {keys::ctrlRight, keys::enter}, "ANNA MARIA LOUISE", 5, FieldExit::next, 0},
        {"next word stops on the last character",
         "ANNA MARIA LOUISE",
         {keys::ctrlRight, keys::ctrlRight, keys::ctrlRight, keys::ctrlRight, keys::enter},
         "ANNA MARIA LOUISE",
         16,
         FieldExit::next,
         0},
        {"next word over several blanks", "A   B", {keys::ctrlRight, keys::enter}, "A   B", 4, FieldExit::next, 0},
        {"next word from after the end", "", {"AB CD", keys::ctrlRight, keys::enter}, "AB CD", 5, FieldExit::next, 0},
        {"next word on an empty field", "", {keys::ctrlRight, keys::enter}, "", 0, FieldExit::next, 0},
        {"previous word from inside a word",
         "ANNA MARIA LOUISE",
         {keys::end, keys::ctrlLeft, keys::enter},
         "ANNA MARIA LOUISE",
         5,
         FieldExit::next,
         0},
        {"previous word from a word's start",
         "ANNA MARIA LOUISE",
         {keys::ctrlRight, keys::ctrlRight, keys::ctrlLeft, keys::enter},
         "ANNA MARIA LOUISE",
         5,
         FieldExit::next,
         0},
        {"previous word within the first word",
         "ANNA MARIA",
         {keys::ctrlRight, keys::ctrlLeft, keys::enter},
         "ANNA MARIA",
         0,
         FieldExit::next,
         0},
        {"previous word from after the end",
         "",
         {"AB CD EF", keys::ctrlLeft, keys::enter},
         "AB CD EF",
         3,
         FieldExit::next,
         0},
        {"keys without an action beep",
         "SMITH",
         {KeyCode{1}, keys::pageUp, keys::extended(45), keys::extended(130), keys::enter},
         "SMITH",
         0,
         FieldExit::next,
         4},
        {"up", "AB", {keys::up}, "AB", 0, FieldExit::up, 0},
        {"down", "AB", {keys::down}, "AB", 0, FieldExit::down, 0},
        {"shift-tab", "AB", {keys::shiftTab}, "AB", 0, FieldExit::previous, 0},
        {"f1 returns the text typed, trimmed", "", {"AB  ", keys::f1}, "AB", 4, FieldExit::search, 0},
        {"f2", "AB", {keys::end, keys::f2}, "AB", 1, FieldExit::quit, 0},
    };
    for (const Case& c : cases) {
        // The framework calls this once for the whole test, not per row. Without it the bells of
        // one row would count in the next.
        SetUp();
        EditResult result = edit(c.start, c.keys, c.maxLength);
        EXPECT_EQ(result.text, c.text) << c.what;
        EXPECT_EQ(result.cursor, c.cursor) << c.what;
        EXPECT_EQ(result.exit, c.exit) << c.what;
        EXPECT_EQ(result.bells, c.bells) << c.what;
        // Each row's last key is the one that leaves the field, so a key left over means the
        // editor stopped too early.
        EXPECT_EQ(headless::pendingEvents(), 0) << c.what;
    }
}

// The field as the screen shows it while the editor waits for a key.
struct Waiting {
    std::string shown;
    CursorState cursor;
};

// The keys must not leave the field. The editor then asks for one more key, and the exception
// unwinds out of edit() with the screen and cursor as they were at that moment.
Waiting waitingAfter(const std::string& start, const std::vector<Keys>& keys) {
    try {
        edit(start, keys);
        ADD_FAILURE() << "the edit ended";
    } catch (const InputExhausted&) {
    }
    // Both end columns count: 17 cells, the whole width of a field of the default length.
    return {headless::shownText(originRow, originColumn, originColumn + 16), videoMemory().cursor};
}

TEST_F(FieldEditorTest, TheCursorIsThinInInsertModeAndTallInOverwriteMode) {
    Waiting inserting = waitingAfter("SMITH", {keys::right});
    EXPECT_TRUE(inserting.cursor.visible);
    EXPECT_EQ(inserting.cursor.startLine, 6);
    EXPECT_EQ(inserting.cursor.stopLine, 7);
    EXPECT_EQ(inserting.cursor.row, originRow);
    EXPECT_EQ(inserting.cursor.column, originColumn + 1);

    SetUp();
    Waiting overwriting = waitingAfter("SMITH", {keys::insert});
    EXPECT_TRUE(overwriting.cursor.visible);
    EXPECT_EQ(overwriting.cursor.startLine, 1);
    EXPECT_EQ(overwriting.cursor.stopLine, 7);
}

TEST_F(FieldEditorTest, TheTextIsShownInTheCallersColours) {
    // Set after SetUp() has reset the console and before the editor draws, so the cells can only
    // have these colours from the caller.
    setColours(7, 1);
    Waiting waiting = waitingAfter("", {"SMITH", keys::home});
    // Five letters and 12 blanks make up the 17 cells.
    EXPECT_EQ(waiting.shown, "SMITH" + std::string(12, ' '));
    for (int column = originColumn; column < originColumn + 5; ++column) {
        EXPECT_EQ(headless::shownCell(originRow, column).attribute, makeAttribute(7, 1));
    }
    // The editor must also leave the current colours as it found them, even when it is left by the
    // exception.
    EXPECT_EQ(currentColours().foreground, 7);
    EXPECT_EQ(currentColours().background, 1);
    EXPECT_EQ(waiting.cursor.column, originColumn);
}

// XYZ typed before AB fills five cells. Esc brings back two characters, so the other three have to
// be overwritten with blanks, or the old letters would stay on the screen.
TEST_F(FieldEditorTest, EscBlanksWhatTheRestoredTextNoLongerCovers) {
    Waiting waiting = waitingAfter("AB", {"XYZ", keys::escape});
    EXPECT_EQ(waiting.shown, "AB" + std::string(15, ' '));
}

// No SetUp() between the three edits: formEditing has to carry the pending key from one field to
// the next.
TEST_F(FieldEditorTest, APendingCtrlQOutlivesTheField) {
    std::string first = "SMITH";
    FieldExit exit;
    // Tab leaves the field before any y comes, so the first text is unchanged and the Ctrl-Q is
    // still open.
    headless::pushKeys({keys::ctrlQ, keys::tab});
    locate(originRow, originColumn);
    editField(first, exit, 17, formEditing);
    EXPECT_EQ(first, "SMITH");

    // Two steps right put the cursor at 2, and the y blanks from there on: JONES becomes JO.
    EditResult second = edit("JONES", {keys::right, keys::right, Keys('y'), keys::enter});
    EXPECT_EQ(second.text, "JO");
    EXPECT_EQ(second.cursor, 2);

    // The y used it up.
    EditResult third = edit("JONES", {"y", keys::enter});
    EXPECT_EQ(third.text, "yJONES");
}

}  // namespace
