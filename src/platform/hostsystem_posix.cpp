#include "platform/hostsystem.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

void prepareStandardOutput() {
    std::signal(SIGPIPE, SIG_IGN);
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which
    // is said, instead of the program ending without a word.
    std::signal(SIGXFSZ, SIG_IGN);
}

void keepFreedMemoryForTheJob() {
#ifdef __GLIBC__
    // Up to this much free memory at the top of the heap is kept.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

StandardOutputWrite writeStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return {false, errno == EPIPE, std::strerror(errno)};
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {true, false, ""};
}

std::vector<std::string> programArguments(int argc, char** argv) { return {argv, argv + argc}; }

std::optional<std::string> homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    std::string directory = home;
    while (!directory.empty() && directory.back() == '/') directory.pop_back();
    return directory;
}

std::tm localCalendarTime(std::time_t moment) {
    std::tm fields{};
    localtime_r(&moment, &fields);
    return fields;
}
