// From what ncurses reads off the terminal to the PC's key codes.
#pragma once

#include "platform/keyboard.h"

// Teaches ncurses the key strings that terminals send besides the ones their
// terminfo entry names: every form of Home and End, both forms of the arrows,
// the xterm and rxvt forms of Ctrl with Left and Right.
void defineExtraKeys();

// The key code for an ncurses function-key code; 0 for a key the program has
// no code for.
KeyCode keyCodeForCursesKey(int cursesKey);

// The key code for a typed character (Unicode); -1 when code page 437 has no
// such character, 0 when the character is no key at all.
int keyCodeForCharacter(unsigned int character);
