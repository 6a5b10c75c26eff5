#include "platform/pendingfile.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Read by a signal handler: fixed in size, and only used while kept is set.
char pendingPath[PATH_MAX] = {};
volatile std::sig_atomic_t kept = 0;

}  // namespace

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

namespace {

// Only async-signal-safe calls; the signal's own action then ends the program.
extern "C" void removeAndEnd(int signalNumber) {
    removePendingFile();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

}  // namespace

void removePendingFileOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction before {};
        // A signal ignored when the program started (nohup) stays ignored.
        if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signalNumber, &action, nullptr);
    }
}
