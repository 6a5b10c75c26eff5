// The program entry: no arguments, no settings; everything is asked for.
// The one place that knows the program runs on the ncurses terminal, and the
// one place a failure that ends the run is caught.
#include "driver/startup.h"
#include "platform/fatalerror.h"
#include "platform/terminal_curses.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

namespace {

int endWithMessage(const std::string& message, int exitStatus) {
    stopTerminal();
    std::fprintf(stderr, "%s\n", message.c_str());
    return exitStatus;
}

} // namespace

int main(int argc, char** argv) {
    // A stand-in for the command line until it comes: the version and a usage line.
    if (argc > 1 && (std::string(argv[1]) == "--version" || std::string(argv[1]) == "-V")) {
        std::puts("kinscribe " KINSCRIBE_VERSION);
        return 0;
    }
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::puts("usage: kinscribe [--help | --version]");
        return 0;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kinscribe: needs a terminal: standard input and output must both be a terminal\n", stderr);
        return 2;
    }
    // Before anything is drawn: a terminal that cannot show the screen.
    if (std::string reason = terminalUnusableReason(std::getenv("TERM"), STDOUT_FILENO); !reason.empty()) {
        std::fprintf(stderr, "kinscribe: %s\n", reason.c_str());
        return 2;
    }
    try {
        startTerminal();
        runProgram();
    } catch (const FatalError& failure) {
        return endWithMessage(failure.message, failure.exitStatus);
    } catch (const std::exception& failure) {
        return endWithMessage(std::string("kinscribe: ") + failure.what(), 1);
    }
    stopTerminal();
    return 0;
}
