/*
 * Drives a screen, drawing before the first wait and after the last answer.
 */
#include "ui/screenloop.h"

void runScreen(Screen& screen) {
    screen.draw();
    for (bool done = false; !done;) {
        done = screen.answer(nextInputEvent());
        screen.draw();
    }
}
