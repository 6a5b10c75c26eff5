// The terminal the interactive program runs in, whatever the system (the
// ncurses terminal, or the Windows console): whether the program can use it,
// and its start and its restoring. main is the one caller.
#pragma once

#include <string>

// Why the screen cannot be shown here (standard input or output is not a
// terminal, or a terminal that cannot place the cursor), as the message after
// "kinscribe: "; empty when it can. Nothing is sent to the terminal.
std::string terminalSessionUnusableReason();

// Takes over the terminal, with the handlers that restore it on every way out.
void startTerminal();
// Gives the terminal back as it was before the start.
void stopTerminal();
