#include "platform/pendingfile.h"

#include <climits>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t endingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : endingSignals) sigaddset(&set, signalNumber);
    return set;
}

// Read by a signal handler: fixed in size, and only used while kept is set.
char pendingPath[PATH_MAX] = {};
volatile std::sig_atomic_t kept = 0;
char pendingFolder[PATH_MAX] = {};
volatile std::sig_atomic_t folderKept = 0;

bool keep(char (&buffer)[PATH_MAX], const std::string& path) {
    if (path.size() >= sizeof buffer) return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

// A folder's tree is no deeper than this where the program makes it; deeper
// folders are left.
constexpr int deepestFolder = 16;

// The folder name within parent removed with all it holds, by calls that are
// async-signal-safe only (openat, getdents64, unlinkat, close: no memory
// taken, the entries read into a buffer on the stack).
void removeTree(int parent, const char* name, int depth) {
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    alignas(dirent64) char entries[2048];
    // Entries removed while the folder is read may hide others: read it again
    // from the start until a reading removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        if (lseek(folder, 0, SEEK_SET) != 0) break;
        for (;;) {
            const ssize_t got = getdents64(folder, entries, sizeof entries);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                const char* entryName = entry->d_name;
                if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0) continue;
                if (entry->d_type != DT_DIR && unlinkat(folder, entryName, 0) == 0) {
                    removed = true;
                    continue;
                }
                if ((entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) && depth < deepestFolder) {
                    removeTree(folder, entryName, depth + 1);
                    removed = unlinkat(folder, entryName, AT_REMOVEDIR) == 0 || removed;
                }
            }
        }
    }
    close(folder);
}

}  // namespace

void registerPendingFile(const std::string& path) {
    kept = 0;
    if (keep(pendingPath, path)) kept = 1;
}

void clearPendingFile(const std::string& path) {
    if (kept != 0 && path == pendingPath) kept = 0;
}

void registerPendingFolder(const std::string& path) {
    folderKept = 0;
    if (keep(pendingFolder, path)) folderKept = 1;
}

void clearPendingFolder(const std::string& path) {
    if (folderKept != 0 && path == pendingFolder) folderKept = 0;
}

void removePendingFile() {
    if (kept != 0) {
        kept = 0;
        unlink(pendingPath);
    }
    if (folderKept != 0) {
        folderKept = 0;
        removeTree(AT_FDCWD, pendingFolder, 0);
        rmdir(pendingFolder);
    }
}

namespace {

// Only async-signal-safe calls; the signal's own action then ends the program.
extern "C" void removeAndEnd(int signalNumber) {
    removePendingFile();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
    const sigset_t ending = endingSignalSet();
    sigset_t before;
    if (pthread_sigmask(SIG_BLOCK, &ending, &before) != 0) return;
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
        if (sigismember(&before, endingSignals[i]) == 0) heldHere_ |= 1u << i;
    }
}

EndingSignalsHeld::~EndingSignalsHeld() {
    sigset_t released;
    sigemptyset(&released);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
        if ((heldHere_ & (1u << i)) != 0) sigaddset(&released, endingSignals[i]);
    }
    pthread_sigmask(SIG_UNBLOCK, &released, nullptr);
}

void removePendingFileOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    // Another ending signal while the handler removes a folder of thousands
    // of files would end the program with the folder half removed: they all
    // wait for the handler.
    action.sa_mask = endingSignalSet();
    for (int signalNumber : endingSignals) {
        struct sigaction before {};
        // A signal ignored when the program started (nohup) stays ignored.
        if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signalNumber, &action, nullptr);
    }
}
