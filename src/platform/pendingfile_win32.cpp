#include "platform/pendingfile.h"

#include "platform/files.h"
#include "platform/widetext.h"

#include <windows.h>

#include <atomic>
#include <cstring>

namespace {

// Read by the console's control handler, which Windows runs on a thread of
// its own: fixed in size, and only used while kept is set. The file is open
// with FILE_SHARE_DELETE, so it can be deleted while it is being written;
// it then goes when the program's last handle to it closes.
wchar_t pendingPath[MAX_PATH * 4] = {};
std::atomic<bool> kept{false};
wchar_t pendingFolder[MAX_PATH * 4] = {};
std::atomic<bool> folderKept{false};

// Taken by EndingSignalsHeld and by the removal: the control handler waits
// while the main thread takes steps that go together.
SRWLOCK heldLock = SRWLOCK_INIT;

bool keep(wchar_t (&buffer)[MAX_PATH * 4], const std::string& path) {
    const std::wstring wide = wideFromUtf8(path);
    if (wide.size() >= sizeof buffer / sizeof buffer[0]) return false;
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return true;
}

}  // namespace

void registerPendingFile(const std::string& path) {
    kept = false;
    if (keep(pendingPath, path)) kept = true;
}

void clearPendingFile(const std::string& path) {
    if (kept && wideFromUtf8(path) == pendingPath) kept = false;
}

void registerPendingFolder(const std::string& path) {
    folderKept = false;
    if (keep(pendingFolder, path)) folderKept = true;
}

void clearPendingFolder(const std::string& path) {
    if (folderKept && wideFromUtf8(path) == pendingFolder) folderKept = false;
}

EndingSignalsHeld::EndingSignalsHeld() { AcquireSRWLockExclusive(&heldLock); }

EndingSignalsHeld::~EndingSignalsHeld() { ReleaseSRWLockExclusive(&heldLock); }

void removePendingFile() {
    AcquireSRWLockExclusive(&heldLock);
    if (kept.exchange(false)) DeleteFileW(pendingPath);
    // The control handler runs on a thread of its own, not inside a signal:
    // it may walk the folder as any thread does.
    if (folderKept.exchange(false)) removeFolderTree(utf8FromWide(pendingFolder));
    ReleaseSRWLockExclusive(&heldLock);
}

namespace {

// Run by Windows on a thread of its own; FALSE lets the next handler, the
// system's, end the program as it would have.
BOOL WINAPI removeOnControl(DWORD) {
    removePendingFile();
    return FALSE;
}

}  // namespace

void removePendingFileOnSignals() { SetConsoleCtrlHandler(removeOnControl, TRUE); }
