// The input of the interactive program as events, all taken here: a key, a
// mouse report taken into the mouse driver, or a resize. The idle wait for
// the terminal is made only here.
#pragma once

#include "platform/keyboard.h"

#include <optional>

enum class InputKind {
    key,
    // The mouse driver holds the report; the mouse requests read it.
    mouse,
    // The terminal was resized and has been redrawn, or gave input that
    // brought neither a key nor a mouse report (typed while the screen could
    // not be seen, a character the code page lacks): nothing to answer.
    resize,
};

struct InputEvent {
    InputKind kind = InputKind::key;
    KeyCode key = 0;  // a character 1 to 255 or an extended key, for a key
};

// A key already queued, else an event the terminal has ready; nothing when it
// has none. Never waits.
std::optional<InputEvent> pollInputEvent();

// The next event: one ready as pollInputEvent finds it or, only when none is
// ready, the display brought up to date and a wait without using the
// processor until the terminal has one.
InputEvent nextInputEvent();
