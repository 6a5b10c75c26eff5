#include "platform/pendingfile.h"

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

}  // namespace

void registerPendingFile(const std::string& path) {
    kept = false;
    std::wstring wide = wideFromUtf8(path);
    if (wide.size() >= sizeof pendingPath / sizeof pendingPath[0]) return;
    std::memcpy(pendingPath, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    kept = true;
}

void clearPendingFile(const std::string& path) {
    if (kept && wideFromUtf8(path) == pendingPath) kept = false;
}

void removePendingFile() {
    if (!kept.exchange(false)) return;
    DeleteFileW(pendingPath);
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
