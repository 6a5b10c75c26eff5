// From the Windows console's input records to what the program takes: PC key
// codes, typed characters, mouse reports for the mouse driver and resizes.
// No console calls, so that the mapping is tested on records made by hand.
#pragma once

#include "platform/keyboard.h"
#include "platform/mousedriver.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

// One thing the console reported. A key the program has a code for, a
// character typed (Unicode, as typeCharacter takes it), a mouse report at a
// cell of the console window (0-based), or a change of the window's size.
struct ConsoleEvent {
    enum class Kind { key, character, mouse, resize };
    Kind kind = Kind::key;
    KeyCode key = 0;
    char32_t character = 0;
    MouseReport mouse;
};

// What the translation remembers between records: the mouse buttons last
// reported (the console reports which are down, not which changed), the first
// half of a character typed as a surrogate pair, and the buffer cell at the
// window's top left, so that a mouse position becomes a cell of the window.
struct ConsoleInputState {
    bool leftDown = false;
    bool rightDown = false;
    char16_t highSurrogate = 0;
    int windowTop = 0;
    int windowLeft = 0;
};

// The key code of a key press: the keys of the program's key table mapped from
// the virtual-key code and the control-key state; 0 for a key that is a
// character (or nothing) instead.
KeyCode keyCodeForConsoleKey(const KEY_EVENT_RECORD& key);

// What one input record means; nothing for key releases, bare modifier keys,
// focus and menu events. A key held down comes as its repeat count of events.
std::vector<ConsoleEvent> translateInputRecord(const INPUT_RECORD& record, ConsoleInputState& state);

// Takes an event into the keyboard queue or the mouse driver, the screen
// standing at origin in the window. True for a resize, which the caller
// handles, since it asks the console for the new size.
bool takeConsoleEvent(const ConsoleEvent& event, ScreenOrigin origin);
