// The program entry: with no arguments the interactive program, where
// everything is asked for; with a command, that one job without a screen.
// The one place that starts the terminal (platform/terminal_session.h, the
// ncurses one or the Windows console, chosen when the program is linked), and
// the one place a failure that ends the run is caught.
#include "driver/commands.h"
#include "driver/startup.h"
#include "platform/fatalerror.h"
#include "platform/hostsystem.h"
#include "platform/terminal_session.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

int endWithMessage(const std::string& message, int exitStatus) {
    stopTerminal();
    std::fprintf(stderr, "%s\n", message.c_str());
    return exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments = programArguments(argc, argv);
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
    argumentPointers.push_back(nullptr);
    if (std::optional<int> status = runCommandLine(argc, argumentPointers.data())) return *status;
    // Before anything is drawn: no terminal, or one that cannot show the screen.
    if (std::string reason = terminalSessionUnusableReason(); !reason.empty()) {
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
