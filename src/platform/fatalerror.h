// A failure that ends the run (a database file that cannot be read, a window
// that does not fit, the terminal gone): thrown where it happens and caught
// once, in main, which restores the terminal and shows the message.
#pragma once

#include <exception>
#include <string>
#include <utility>

struct FatalError : std::exception {
    explicit FatalError(std::string text, int status = 1) : message(std::move(text)), exitStatus(status) {}
    const char* what() const noexcept override { return message.c_str(); }

    std::string message;  // shown as it stands
    // The same failure as the command line says it, where that differs: files
    // named by their Unix paths, after "kinscribe: " in lower case.
    std::string commandLineMessage;
    int exitStatus;
};
