#include "open_holdup.h"

#include <sys/fanotify.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace e2e {

OpenHoldUp::OpenHoldUp(const std::filesystem::path& file) {
    // A permission event that is never answered keeps its open waiting; the
    // events are never read, so no answer is ever given while this lives.
    fanotify_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    if (fanotify_ < 0) {
        failure_ = std::string("fanotify_init: ") + std::strerror(errno);
        return;
    }
    // A folder's own openings are reported only when asked for.
    std::error_code error;
    const std::uint64_t events = FAN_OPEN_PERM | (std::filesystem::is_directory(file, error) ? FAN_ONDIR : 0);
    if (fanotify_mark(fanotify_, FAN_MARK_ADD, events, AT_FDCWD, file.c_str()) != 0) {
        failure_ = "fanotify_mark " + file.string() + ": " + std::strerror(errno);
        close(fanotify_);
        fanotify_ = -1;
    }
}

OpenHoldUp::~OpenHoldUp() {
    // Closing the group answers every waiting event with "allow".
    if (fanotify_ >= 0) close(fanotify_);
}

}  // namespace e2e
