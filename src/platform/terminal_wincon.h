// The Windows console: shows the shown video page in a screen buffer of its
// own, turns console input into key codes and mouse driver state, and gives
// the console back as it was on every way out.
#pragma once

// Takes over the console: an 80 x 25 screen buffer of the program's own made
// active, input of keys, mouse and window sizes, and the handler that gives
// the console back on Ctrl-C, Ctrl-Break and the closing of the window.
void startTerminal();

// Gives the console back as it was before the start: its screen buffer (with
// its text and cursor) and its modes.
void stopTerminal();
