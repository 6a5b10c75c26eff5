/*
 * Turns down a redirected standard input or output first, and only then judges the terminal type
 * in TERM.
 */
#include "platform/terminal_session.h"

#include "platform/terminal_curses.h"

#include <cstdlib>
#include <unistd.h>

std::string terminalSessionUnusableReason() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        return "needs a terminal: standard input and output must both be a terminal";
    }
    return terminalUnusableReason(std::getenv("TERM"), STDOUT_FILENO);
}
