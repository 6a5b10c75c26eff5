#include "platform/terminal_session.h"

#include <windows.h>

// The console is the terminal: both standard handles must be one, not a pipe
// or a file.
std::string terminalSessionUnusableReason() {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
        !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
        return "needs a console: standard input and output must both be the console";
    }
    return "";
}
