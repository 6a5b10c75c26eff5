// The one loop every interactive screen runs in (the pick menu, the read-back,
// the field editor, the typed line, the yes/no question and the any-key wait):
// the screen draws, the next input event is taken, the screen answers it, and
// so on until the screen is done; its result is then in the screen.
#pragma once

#include "ui/inputevent.h"

class Screen {
public:
    // Brings the screen's cells and the cursor up to date in video memory
    // (the display follows at the next wait for input).
    virtual void draw() = 0;
    // Answers one event; true when the screen is done with its result.
    virtual bool answer(const InputEvent& event) = 0;

protected:
    Screen() = default;
    Screen(const Screen&) = default;
    Screen& operator=(const Screen&) = default;
    ~Screen() = default;
};

// Draws the screen, then answers event after event, each answer drawn, until
// the screen is done.
void runScreen(Screen& screen);
