// The Windows console's input records, made by hand as the console sends
// them, to the PC key codes and mouse driver state the program reads.
#include "platform/wincon_input.h"

#include "platform/keyboard.h"
#include "platform/mousedriver.h"
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The state values are the console's own control-key bits, kept separate so a case can combine
// them with a bitwise or. AltGr needs two bits because Windows reports it as right Alt together
// with left Ctrl. The translation therefore has to tell it from a plain Ctrl or Alt combination,
// which types no character here.
constexpr DWORD noState = 0;
constexpr DWORD enhanced = ENHANCED_KEY;
constexpr DWORD numLock = NUMLOCK_ON;
constexpr DWORD shift = SHIFT_PRESSED;
constexpr DWORD leftCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD rightCtrl = RIGHT_CTRL_PRESSED;
constexpr DWORD leftAlt = LEFT_ALT_PRESSED;
constexpr DWORD altGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// The record starts zeroed, so fields not set here, such as the scan code, stay 0. A key that
// types nothing passes 0 as its character. The defaults describe one press; a release passes false
// for down, and a held key passes its repeat count.
INPUT_RECORD keyRecord(WORD virtualKey, wchar_t character, DWORD state, bool down = true, WORD repeats = 1) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = repeats;
    record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = state;
    return record;
}

// Column and row are the console's zero-based buffer cells. The buttons value holds every button
// down at that moment, not the one that changed, so a release is a record with 0. With flags at 0
// the record reports a button change rather than a move, a double click or a wheel turn.
INPUT_RECORD mouseRecord(int column, int row, DWORD buttons, DWORD flags = 0) {
    INPUT_RECORD record{};
    record.EventType = MOUSE_EVENT;
    record.Event.MouseEvent.dwMousePosition = COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)};
    record.Event.MouseEvent.dwButtonState = buttons;
    record.Event.MouseEvent.dwEventFlags = flags;
    return record;
}

// The console carries the wheel's signed turn in the high word of the button state. Going through
// short and WORD first keeps the sign bits out of the rest of the value and makes the shift
// unsigned: -120 becomes 0xFF88, then 0xFF880000. The low word stays 0, so no button counts as
// held.
INPUT_RECORD wheelRecord(int turn, DWORD flags = MOUSE_WHEELED) {
    return mouseRecord(10, 10, static_cast<DWORD>(static_cast<WORD>(static_cast<short>(turn))) << 16, flags);
}

// What one call of take produced: the keys in queue order, the beeps asked for, and the number of
// events that takeConsoleEvent answered with true.
struct Taken {
    std::vector<KeyCode> keys;
    int beeps = 0;
    int resizes = 0;
};

// The records through the translation into the keyboard queue and the mouse
// driver (the screen at the window's top left), and the keys that came out.
Taken take(std::initializer_list<INPUT_RECORD> records, ConsoleInputState& state) {
    // The key queue and the beep count outlive a call, so both are emptied first, or leftovers
    // from an earlier call would be counted here. The mouse driver is left alone: tests that look
    // at it reset it themselves, and can then follow it over several calls.
    clearKeyQueue();
    takeRequestedBeeps();
    Taken taken;
    for (const INPUT_RECORD& record : records) {
        // One record may give no event, one or several. They are delivered before the next record
        // is translated, in the order the program would meet them.
        for (const ConsoleEvent& event : translateInputRecord(record, state)) {
            if (takeConsoleEvent(event, ScreenOrigin{})) ++taken.resizes;
        }
    }
    while (!keyQueueEmpty()) taken.keys.push_back(takeQueuedKey());
    taken.beeps = takeRequestedBeeps();
    return taken;
}

// For records that need nothing from earlier calls. Held buttons, a waiting half character or a
// moved window origin carry over only when the caller keeps its own state and passes it in.
Taken take(std::initializer_list<INPUT_RECORD> records) {
    ConsoleInputState state;
    return take(records, state);
}

struct KeyCase {
    const char* what;
    INPUT_RECORD record;
    std::vector<KeyCode> keys;  // empty: no key
};

// Each row runs alone through a fresh state, so the order of the rows does not matter. F3 to F10
// run on from 61 to 68, but F11 and F12 jump to 133 and 134, so one offset from the virtual key
// cannot cover them all.
TEST(ConsoleInputTest, TheKeyTable) {
    const KeyCase cases[] = {
        // The grey cursor keys, and the keypad's with NumLock off, which the
        // console reports as the same keys without the enhanced flag.
        {"Up", keyRecord(VK_UP, 0, enhanced), {keys::up}},
        {"keypad Up", keyRecord(VK_UP, 0, noState), {keys::up}},
        {"Down", keyRecord(VK_DOWN, 0, enhanced), {keys::down}},
        {"keypad Down", keyRecord(VK_DOWN, 0, noState), {keys::down}},
        {"Left", keyRecord(VK_LEFT, 0, enhanced), {keys::left}},
        {"keypad Left", keyRecord(VK_LEFT, 0, noState), {keys::left}},
        {"Right", keyRecord(VK_RIGHT, 0, enhanced), {keys::right}},
        {"keypad Right", keyRecord(VK_RIGHT, 0, noState), {keys::right}},
        {"Home", keyRecord(VK_HOME, 0, enhanced), {keys::home}},
        {"keypad Home", keyRecord(VK_HOME, 0, noState), {keys::home}},
        {"End", keyRecord(VK_END, 0, enhanced), {keys::end}},
        {"keypad End", keyRecord(VK_END, 0, noState), {keys::end}},
        {"Page Up", keyRecord(VK_PRIOR, 0, enhanced), {keys::pageUp}},
        {"keypad Page Up", keyRecord(VK_PRIOR, 0, noState), {keys::pageUp}},
        {"Page Down", keyRecord(VK_NEXT, 0, enhanced), {keys::pageDown}},
        {"keypad Page Down", keyRecord(VK_NEXT, 0, noState), {keys::pageDown}},
        {"Insert", keyRecord(VK_INSERT, 0, enhanced), {keys::insert}},
        {"keypad Insert", keyRecord(VK_INSERT, 0, noState), {keys::insert}},
        {"Delete", keyRecord(VK_DELETE, 0, enhanced), {keys::del}},
        {"keypad Delete", keyRecord(VK_DELETE, 0, noState), {keys::del}},
        {"Shift-Home, as on the PC", keyRecord(VK_HOME, 0, enhanced | shift), {keys::home}},
        {"keypad 7 with NumLock on", keyRecord(VK_NUMPAD7, L'7', numLock), {'7'}},
        {"Ctrl-Left", keyRecord(VK_LEFT, 0, enhanced | leftCtrl), {keys::ctrlLeft}},
        {"Ctrl-Right", keyRecord(VK_RIGHT, 0, enhanced | rightCtrl), {keys::ctrlRight}},
        {"keypad Ctrl-Left", keyRecord(VK_LEFT, 0, leftCtrl), {keys::ctrlLeft}},
        {"Ctrl-Up: no code", keyRecord(VK_UP, 0, enhanced | leftCtrl), {}},
        {"Alt-Left: no code", keyRecord(VK_LEFT, 0, enhanced | leftAlt), {}},
        {"F1", keyRecord(VK_F1, 0, noState), {keys::f1}},
        {"F2", keyRecord(VK_F2, 0, noState), {keys::f2}},
        {"F3", keyRecord(VK_F3, 0, noState), {keys::extended(61)}},
        {"F4", keyRecord(VK_F4, 0, noState), {keys::extended(62)}},
        {"F5", keyRecord(VK_F5, 0, noState), {keys::extended(63)}},
        {"F6", keyRecord(VK_F6, 0, noState), {keys::extended(64)}},
        {"F7", keyRecord(VK_F7, 0, noState), {keys::extended(65)}},
        {"F8", keyRecord(VK_F8, 0, noState), {keys::extended(66)}},
        {"F9", keyRecord(VK_F9, 0, noState), {keys::extended(67)}},
        {"F10", keyRecord(VK_F10, 0, noState), {keys::extended(68)}},
        {"F11", keyRecord(VK_F11, 0, noState), {keys::extended(133)}},
        {"F12", keyRecord(VK_F12, 0, noState), {keys::extended(134)}},
        {"Shift-F1: no code", keyRecord(VK_F1, 0, shift), {}},
        {"Tab", keyRecord(VK_TAB, L'\t', noState), {keys::tab}},
        {"Shift-Tab", keyRecord(VK_TAB, L'\t', shift), {keys::shiftTab}},
        {"Ctrl-Q", keyRecord('Q', 17, leftCtrl), {keys::ctrlQ}},
        {"Ctrl-Y", keyRecord('Y', 25, rightCtrl), {keys::ctrlY}},
        {"Ctrl-Q where the layout gives no character", keyRecord('Q', 0, leftCtrl), {keys::ctrlQ}},
        {"Ctrl-Y with CapsLock", keyRecord('Y', 25, leftCtrl | CAPSLOCK_ON), {keys::ctrlY}},
        {"Esc", keyRecord(VK_ESCAPE, 27, noState), {keys::escape}},
        {"Backspace", keyRecord(VK_BACK, 8, noState), {keys::backspace}},
        {"Ctrl-Backspace", keyRecord(VK_BACK, 127, leftCtrl), {keys::backspace}},
        {"Enter", keyRecord(VK_RETURN, 13, noState), {keys::enter}},
        {"keypad Enter", keyRecord(VK_RETURN, 13, enhanced), {keys::enter}},
        {"Down held: its repeat count", keyRecord(VK_DOWN, 0, enhanced, true, 3), {keys::down, keys::down, keys::down}},
        {"Up released", keyRecord(VK_UP, 0, enhanced, false), {}},
        {"a released", keyRecord('A', L'a', noState, false), {}},
        {"Shift alone", keyRecord(VK_SHIFT, 0, shift), {}},
        {"Ctrl alone", keyRecord(VK_CONTROL, 0, leftCtrl), {}},
        {"Alt alone", keyRecord(VK_MENU, 0, leftAlt), {}},
        {"CapsLock", keyRecord(VK_CAPITAL, 0, CAPSLOCK_ON), {}},
        {"NumLock", keyRecord(VK_NUMLOCK, 0, enhanced | numLock), {}},
        {"keypad 5 with NumLock off", keyRecord(VK_CLEAR, 0, noState), {}},
    };
    for (const KeyCase& c : cases) {
        Taken taken = take({c.record});
        // Comparing the whole list also catches a surplus key or a wrong repeat count: Down held
        // with a count of 3 must give exactly three codes. A mismatch does not stop the loop, and
        // the row's name tells which case failed.
        EXPECT_EQ(taken.keys, c.keys) << c.what;
        // A key without a code is ignored in silence. Ctrl-Up, for one, must give neither a key
        // nor a beep.
        EXPECT_EQ(taken.beeps, 0) << c.what;
    }
}

// The expected numbers are code page 437 bytes, not Unicode values: U+00E9 becomes 130 and U+00C5
// becomes 143. AltGr must type its character although its Ctrl and Alt bits are set, while left
// Alt with a letter types nothing. A character composed on the keypad arrives with the release of
// Alt, so that release must type, unlike the release of a letter key.
TEST(ConsoleInputTest, CharactersComeThroughCodePage437) {
    const KeyCase cases[] = {
        {"a", keyRecord('A', L'a', noState), {'a'}},
        {"A", keyRecord('A', L'A', shift), {'A'}},
        {"A with CapsLock", keyRecord('A', L'A', CAPSLOCK_ON), {'A'}},
        {"e acute", keyRecord('E', L'\u00E9', noState), {130}},
        {"A ring", keyRecord(VK_OEM_6, L'\u00C5', shift), {143}},
        {"AltGr @", keyRecord('Q', L'@', altGr), {'@'}},
        {"Alt-a: a PC code the program does not test", keyRecord('A', L'a', leftAlt), {}},
        {"e acute typed as Alt and 0233", keyRecord(VK_MENU, L'\u00E9', noState, false), {130}},
        {"keypad / with NumLock on", keyRecord(VK_DIVIDE, L'/', enhanced | numLock), {'/'}},
    };
    for (const KeyCase& c : cases) {
        Taken taken = take({c.record});
        EXPECT_EQ(taken.keys, c.keys) << c.what;
        EXPECT_EQ(taken.beeps, 0) << c.what;
    }
}

TEST(ConsoleInputTest, ACharacterTheCodePageLacksIsDroppedWithABeep) {
    // The euro sign has no place in code page 437, so the key is dropped and the beep is the only
    // sign of it.
    Taken euro = take({keyRecord('E', L'\u20AC', altGr)});
    EXPECT_TRUE(euro.keys.empty());
    EXPECT_EQ(euro.beeps, 1);

    // Outside the console's 16 bits: two records, one character, one beep;
    // a lone half types nothing.
    ConsoleInputState state;
    // The halves 0xD83D and 0xDE00 together make U+1F600. Beeping for each half would give 2
    // instead of 1. The b that follows shows that typing goes on normally after the pair.
    Taken emoji =
        take({keyRecord(0, 0xD83D, noState), keyRecord(0, 0xDE00, noState), keyRecord('B', L'b', noState)}, state);
    EXPECT_EQ(emoji.keys, std::vector<KeyCode>{'b'});
    EXPECT_EQ(emoji.beeps, 1);
    // The same state is passed on purpose. If the first half of the earlier pair were still
    // remembered, this second half would complete it and beep.
    Taken loneHalf = take({keyRecord(0, 0xDE00, noState), keyRecord('C', L'c', noState)}, state);
    EXPECT_EQ(loneHalf.keys, std::vector<KeyCode>{'c'});
    EXPECT_EQ(loneHalf.beeps, 0);
}

// The driver counts cells from 1 and the console from 0, so row 5 and column 10 become 6 and 11. A
// move must leave no event pending.
TEST(ConsoleInputTest, TheMouseMovesThePointerWithoutCounts) {
    resetMouseDriver(true);
    ConsoleInputState state;
    take({mouseRecord(10, 5, 0, MOUSE_MOVED)}, state);
    EXPECT_EQ(mouseDriver().pointerRow, 6);
    EXPECT_EQ(mouseDriver().pointerColumn, 11);
    EXPECT_FALSE(mouseEventsPending());

    // A window scrolled down the buffer: positions count from its top left.
    state.windowTop = 3;
    // The origin is subtracted before the 1 is added: row 5 - 3 + 1 = 3 and column 10 - 2 + 1 = 9.
    state.windowLeft = 2;
    take({mouseRecord(10, 5, 0, MOUSE_MOVED)}, state);
    EXPECT_EQ(mouseDriver().pointerRow, 3);
    EXPECT_EQ(mouseDriver().pointerColumn, 9);
    // Off the 80 x 25 screen: no cell.
    take({mouseRecord(90, 5, 0, MOUSE_MOVED)}, state);
    // Column 90 - 2 + 1 = 89 lies past 80. Row 0 can stand for no cell because real rows start at
    // 1.
    EXPECT_EQ(mouseDriver().pointerRow, 0);
}

// A notch is 120 units, and the sign turns round: 240 is two notches, so -36, and -360 is three
// the other way, so 54. A turn smaller than a notch still counts as a whole one, so 30 gives -18
// and not a quarter of it.
TEST(ConsoleInputTest, TheWheelCountsEighteenMickeysANotch) {
    const std::pair<int, int> turns[] = {{120, -18}, {-120, 18}, {240, -36}, {-360, 54}, {30, -18}};
    for (const auto& [turn, mickeys] : turns) {
        // The counts add up in the driver, so each turn needs a fresh one.
        resetMouseDriver(true);
        take({wheelRecord(turn)});
        EXPECT_EQ(mouseDriver().verticalCount, mickeys) << turn;
        EXPECT_EQ(mouseDriver().horizontalCount, 0) << turn;
    }
    resetMouseDriver(true);
    // A sideways wheel carries the same kind of turn in the same field; only the flag tells it
    // apart, and it must leave nothing pending.
    take({wheelRecord(120, MOUSE_HWHEELED)});
    EXPECT_FALSE(mouseEventsPending());
}

// The driver is reset only once and one state runs through all the steps, so each press is found
// by comparing a record with the one before, and the press counts build up from step to step.
TEST(ConsoleInputTest, TheButtonsPressAndRelease) {
    resetMouseDriver(true);
    ConsoleInputState state;
    take({mouseRecord(4, 2, FROM_LEFT_1ST_BUTTON_PRESSED)}, state);
    // This is a reference to the live driver state, so the later checks see what each further call
    // of take changed.
    MouseDriverState& driver = mouseDriver();
    EXPECT_TRUE(driver.leftDown);
    EXPECT_EQ(driver.leftPresses, 1);
    EXPECT_EQ(driver.leftPressRow, 3);
    EXPECT_EQ(driver.leftPressColumn, 5);

    // Dragged with the button held, then released: one press.
    take({mouseRecord(6, 2, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED), mouseRecord(6, 2, 0)}, state);
    EXPECT_FALSE(driver.leftDown);
    // The release clears leftDown but not this flag, so a click that is over before the program
    // looks is still noticed.
    EXPECT_TRUE(driver.leftPressedSinceRead);
    EXPECT_EQ(driver.leftPresses, 1);
    EXPECT_EQ(driver.pointerColumn, 7);

    // A double click: its second press comes flagged as such.
    take({mouseRecord(6, 2, FROM_LEFT_1ST_BUTTON_PRESSED), mouseRecord(6, 2, 0),
          mouseRecord(6, 2, FROM_LEFT_1ST_BUTTON_PRESSED, DOUBLE_CLICK), mouseRecord(6, 2, 0)},
         state);
    // One press from the drag and two from the double click make 3. Skipping the record flagged
    // DOUBLE_CLICK would leave it at 2.
    EXPECT_EQ(driver.leftPresses, 3);

    take({mouseRecord(1, 1, RIGHTMOST_BUTTON_PRESSED)}, state);
    EXPECT_TRUE(driver.rightDown);
    EXPECT_FALSE(driver.leftDown);
    take({mouseRecord(1, 1, 0)}, state);
    EXPECT_FALSE(driver.rightDown);
    EXPECT_TRUE(driver.rightPressedSinceRead);

    // The middle button is no button of the program's: only the pointer moves.
    take({mouseRecord(30, 12, FROM_LEFT_2ND_BUTTON_PRESSED)}, state);
    EXPECT_FALSE(driver.leftDown);
    EXPECT_FALSE(driver.rightDown);
    // Console row 12 is the driver's row 13, so the position was taken although the button was
    // not.
    EXPECT_EQ(driver.pointerRow, 13);
}

TEST(ConsoleInputTest, AWindowSizeEventIsAResizeAndFocusEventsAreNothing) {
    INPUT_RECORD size{};
    size.EventType = WINDOW_BUFFER_SIZE_EVENT;
    size.Event.WindowBufferSizeEvent.dwSize = COORD{60, 20};
    INPUT_RECORD focus{};
    focus.EventType = FOCUS_EVENT;
    focus.Event.FocusEvent.bSetFocus = TRUE;
    Taken taken = take({size, focus});
    // Both records go through one call, so a focus event mistaken for a resize would make this 2.
    EXPECT_EQ(taken.resizes, 1);
    EXPECT_TRUE(taken.keys.empty());
}

}  // namespace
