// The real terminal, through ncursesw: shows the shown video page, turns
// terminal input into key codes and mouse driver state, restores the
// terminal on every way out.
#pragma once

#include <cstdio>

#include <string>

// Why a terminal of this type cannot show the program (unknown to terminfo,
// or without cursor addressing, as TERM=dumb is); empty when it can. Nothing
// is sent to the terminal.
std::string terminalUnusableReason(const char* terminalType, int outputFd);

// Starts ncurses on the controlling terminal (standard input and output),
// with the signal handlers that restore the terminal.
void startTerminal();

// Starts ncurses on the given streams as a terminal of the given type,
// without signal handlers (for tests on a pseudo-terminal).
void startTerminalOn(std::FILE* input, std::FILE* output, const char* terminalType);

// Restores the terminal as it was before the start.
void stopTerminal();
