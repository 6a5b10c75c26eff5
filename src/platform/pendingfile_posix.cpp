#include "platform/pendingfile.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Read by a signal handler: fixed in size, and only used while kept is set.
char pendingPath[PATH_MAX] = {};
volatile std::sig_atomic_t kept = 0;

} // namespace

void registerPendingFile(const std::string& path) {
    kept = 0;
    if (path.size() >= sizeof pendingPath) return;
    std::memcpy(pendingPath, path.c_str(), path.size() + 1);
    kept = 1;
}

void clearPendingFile(const std::string& path) {
    if (kept != 0 && path == pendingPath) kept = 0;
}

void removePendingFile() {
    if (kept == 0) return;
    kept = 0;
    unlink(pendingPath);
}
