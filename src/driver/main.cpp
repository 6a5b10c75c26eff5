// The program entry: no arguments, no settings; everything is asked for.
#include "driver/startup.h"
#include "platform/terminal.h"
#include "platform/terminal_curses.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <exception>
#include <unistd.h>

int main() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kinscribe: needs a terminal: standard input and output must both be a terminal\n", stderr);
        return 2;
    }
    // Before anything is drawn: a terminal that cannot show the screen.
    if (std::string reason = terminalUnusableReason(std::getenv("TERM"), STDOUT_FILENO); !reason.empty()) {
        std::fprintf(stderr, "kinscribe: %s\n", reason.c_str());
        return 2;
    }
    startTerminal();
    try {
        runProgram();
    } catch (const std::exception& error) {
        endProgram(1, std::string("kinscribe: ") + error.what());
    }
}
