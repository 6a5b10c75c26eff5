#include "platform/wincon_input.h"

namespace {

constexpr DWORD anyAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD anyCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

// One notch of the wheel, as the console reports its turn.
constexpr int wheelDelta = 120;

// Alt alone: AltGr, which types characters, comes as right Alt with left Ctrl.
bool altOnly(DWORD state) { return (state & anyAlt) != 0 && (state & anyCtrl) == 0; }

// The cursor keys, the grey ones and the keypad's with NumLock off alike:
// the console gives both the same virtual-key code.
KeyCode cursorKey(WORD virtualKey) {
    switch (virtualKey) {
    case VK_HOME: return keys::home;
    case VK_UP: return keys::up;
    case VK_PRIOR: return keys::pageUp;
    case VK_LEFT: return keys::left;
    case VK_RIGHT: return keys::right;
    case VK_END: return keys::end;
    case VK_DOWN: return keys::down;
    case VK_NEXT: return keys::pageDown;
    case VK_INSERT: return keys::insert;
    case VK_DELETE: return keys::del;
    default: return 0;
    }
}

bool isModifierKey(WORD virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
    }
}

ConsoleEvent keyEvent(KeyCode key) {
    ConsoleEvent event;
    event.kind = ConsoleEvent::Kind::key;
    event.key = key;
    return event;
}

ConsoleEvent characterEvent(char32_t character) {
    ConsoleEvent event;
    event.kind = ConsoleEvent::Kind::character;
    event.character = character;
    return event;
}

ConsoleEvent mouseEvent(MouseAction action, MouseButton button, int row, int column) {
    ConsoleEvent event;
    event.kind = ConsoleEvent::Kind::mouse;
    event.mouse = MouseReport{action, button, row, column};
    return event;
}

// The character a key press types, with the halves of a surrogate pair put
// together; 0 when it types none (yet).
char32_t typedCharacter(wchar_t unit, ConsoleInputState& state) {
    auto code = static_cast<char16_t>(unit);
    if (code >= 0xD800 && code <= 0xDBFF) {
        state.highSurrogate = code;
        return 0;
    }
    char16_t high = state.highSurrogate;
    state.highSurrogate = 0;
    if (code >= 0xDC00 && code <= 0xDFFF) {
        if (high == 0) return 0;
        return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(code) - 0xDC00);
    }
    return code;
}

void translateKey(const KEY_EVENT_RECORD& key, ConsoleInputState& state, std::vector<ConsoleEvent>& events) {
    if (!key.bKeyDown) {
        // A character entered as Alt and its number on the keypad comes with
        // the release of Alt.
        if (key.wVirtualKeyCode == VK_MENU && key.uChar.UnicodeChar != 0) {
            if (char32_t character = typedCharacter(key.uChar.UnicodeChar, state); character != 0) {
                events.push_back(characterEvent(character));
            }
        }
        return;
    }
    if (isModifierKey(key.wVirtualKeyCode)) return;
    int repeats = key.wRepeatCount > 0 ? key.wRepeatCount : 1;
    if (KeyCode code = keyCodeForConsoleKey(key); code != 0) {
        for (int i = 0; i < repeats; ++i) events.push_back(keyEvent(code));
        return;
    }
    // Alt with a key is a PC code the program never tests, not the character.
    if (altOnly(key.dwControlKeyState)) return;
    char32_t character = typedCharacter(key.uChar.UnicodeChar, state);
    if (character == 0) return;
    for (int i = 0; i < repeats; ++i) events.push_back(characterEvent(character));
}

void translateMouse(const MOUSE_EVENT_RECORD& mouse, ConsoleInputState& state, std::vector<ConsoleEvent>& events) {
    int row = mouse.dwMousePosition.Y - state.windowTop;
    int column = mouse.dwMousePosition.X - state.windowLeft;
    if (mouse.dwEventFlags == MOUSE_HWHEELED) return;
    if (mouse.dwEventFlags == MOUSE_WHEELED) {
        // The turn is the high word of the button state, positive away from the user.
        int turn = static_cast<short>(HIWORD(mouse.dwButtonState));
        int notches = (turn < 0 ? -turn : turn) / wheelDelta;
        if (notches == 0 && turn != 0) notches = 1;  // a fine-grained wheel's part of a notch
        for (int i = 0; i < notches; ++i) {
            events.push_back(
                mouseEvent(turn > 0 ? MouseAction::wheelUp : MouseAction::wheelDown, MouseButton::none, row, column));
        }
        return;
    }
    bool left = (mouse.dwButtonState & FROM_LEFT_1ST_BUTTON_PRESSED) != 0;
    bool right = (mouse.dwButtonState & RIGHTMOST_BUTTON_PRESSED) != 0;
    bool changed = false;
    if (left != state.leftDown) {
        events.push_back(mouseEvent(left ? MouseAction::press : MouseAction::release, MouseButton::left, row, column));
        state.leftDown = left;
        changed = true;
    }
    if (right != state.rightDown) {
        events.push_back(
            mouseEvent(right ? MouseAction::press : MouseAction::release, MouseButton::right, row, column));
        state.rightDown = right;
        changed = true;
    }
    // Movement, or a button the program does not use: the pointer's cell.
    if (!changed) events.push_back(mouseEvent(MouseAction::move, MouseButton::none, row, column));
}

}  // namespace

KeyCode keyCodeForConsoleKey(const KEY_EVENT_RECORD& key) {
    const DWORD state = key.dwControlKeyState;
    const bool shift = (state & SHIFT_PRESSED) != 0;
    const bool ctrl = (state & anyCtrl) != 0;
    const bool alt = (state & anyAlt) != 0;
    const WORD virtualKey = key.wVirtualKeyCode;

    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        // Shifted function keys have PC codes of their own, which the program
        // does not test.
        if (shift || ctrl || alt) return 0;
        if (virtualKey <= VK_F10) return keys::extended(59 + (virtualKey - VK_F1));
        return keys::extended(virtualKey == VK_F11 ? 133 : 134);
    }
    if (KeyCode cursor = cursorKey(virtualKey); cursor != 0) {
        if (alt) return 0;
        // Of the cursor keys with Ctrl the program tests only Left and Right.
        if (ctrl) return virtualKey == VK_LEFT ? keys::ctrlLeft : virtualKey == VK_RIGHT ? keys::ctrlRight : 0;
        // With Shift, as on the PC: the key itself.
        return cursor;
    }
    if (altOnly(state)) return 0;
    switch (virtualKey) {
    case VK_TAB: return shift ? keys::shiftTab : keys::tab;
    case VK_BACK: return keys::backspace;
    case VK_RETURN: return keys::enter;  // the keypad's Enter too
    case VK_ESCAPE: return keys::escape;
    default: break;
    }
    // Ctrl with a letter is its control character (Ctrl-Q 17, Ctrl-Y 25),
    // also where the keyboard layout gives the console no character for it.
    if (ctrl && !alt && virtualKey >= 'A' && virtualKey <= 'Z' && key.uChar.UnicodeChar == 0) {
        return static_cast<KeyCode>(virtualKey - 'A' + 1);
    }
    return 0;
}

std::vector<ConsoleEvent> translateInputRecord(const INPUT_RECORD& record, ConsoleInputState& state) {
    std::vector<ConsoleEvent> events;
    switch (record.EventType) {
    case KEY_EVENT: translateKey(record.Event.KeyEvent, state, events); break;
    case MOUSE_EVENT: translateMouse(record.Event.MouseEvent, state, events); break;
    case WINDOW_BUFFER_SIZE_EVENT: {
        ConsoleEvent event;
        event.kind = ConsoleEvent::Kind::resize;
        events.push_back(event);
        break;
    }
    default: break;  // focus and menu events
    }
    return events;
}

bool takeConsoleEvent(const ConsoleEvent& event, ScreenOrigin origin) {
    switch (event.kind) {
    case ConsoleEvent::Kind::key: queueKey(event.key); return false;
    case ConsoleEvent::Kind::character: typeCharacter(event.character); return false;
    case ConsoleEvent::Kind::mouse: takeMouseReport(event.mouse, origin); return false;
    case ConsoleEvent::Kind::resize: return true;
    }
    return false;
}
