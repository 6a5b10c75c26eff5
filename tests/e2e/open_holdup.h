// Holds up the opening of one file or folder: while the value lives, any
// process that opens it waits inside the open, so that a test can see what the
// program had put out before it. Needs the fanotify permission events of
// Linux, which only root may ask for.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

class OpenHoldUp {
public:
    explicit OpenHoldUp(const std::filesystem::path& file);
    // Every open held up goes on.
    ~OpenHoldUp();
    OpenHoldUp(const OpenHoldUp&) = delete;
    OpenHoldUp& operator=(const OpenHoldUp&) = delete;

    bool holding() const { return fanotify_ >= 0; }
    // Why opens are not held up (not root, no fanotify), when they are not.
    const std::string& failure() const { return failure_; }

private:
    int fanotify_ = -1;
    std::string failure_;
};

}  // namespace e2e
