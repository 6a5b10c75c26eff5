// Files on Windows. The descriptors of files.h are the C runtime's, each over
// a Win32 handle (_open_osfhandle), so that the rest of the program keeps
// plain ints; reads and writes go to the handle itself.
#include "platform/files.h"

#include "platform/dosfiles.h"
#include "platform/pendingfile.h"
#include "platform/systempath.h"
#include "platform/widetext.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <filesystem>
#include <utility>

namespace {

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

// The handle as a descriptor that owns it; -1, with the handle closed, when
// the runtime has no descriptor left.
int descriptorFor(HANDLE handle, int flags) {
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor < 0) CloseHandle(handle);
    return descriptor;
}

// Errors that mean there is nothing of that name: the database location
// then simply holds no database (a drive without a disk included).
bool meansMissing(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY: return true;
    default: return false;
    }
}

// What stands in the way of reading the open file as data; empty for a file
// on the disk. A directory opens only with backup semantics, asked for so
// that it is told apart from a file that cannot be read.
std::string notARegularFile(HANDLE handle) {
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: break;
    case FILE_TYPE_PIPE: return "not a regular file (a named pipe)";
    case FILE_TYPE_CHAR: return "not a regular file (a device)";
    default: return "not a regular file";
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) return systemErrorText(GetLastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "not a regular file (a directory)";
    return "";
}

}  // namespace

InputFileOpening openInputFile(std::string_view dosName) {
    InputFileOpening opening;
    // The file system is case-blind itself: the name as spelled is the file.
    opening.unixPath = resolveDosPath(dosName);
    // Every sharing mode, so that the database program may have the files
    // open, and write them, while they are read here.
    HANDLE handle = CreateFileW(wideFromUtf8(opening.unixPath).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        opening.missing = meansMissing(error);
        opening.failure = systemErrorText(error);
        return opening;
    }
    opening.failure = notARegularFile(handle);
    if (!opening.failure.empty()) {
        CloseHandle(handle);
        return opening;
    }
    opening.descriptor = descriptorFor(handle, _O_RDONLY);
    if (opening.descriptor < 0) opening.failure = "too many open files";
    return opening;
}

void closeInputFile(int descriptor) {
    if (descriptor >= 0) _close(descriptor);
}

FileRead readFileAt(int descriptor, std::int64_t offset, std::uint8_t* buffer, std::size_t length) {
    FileRead read;
    HANDLE handle = handleOf(descriptor);
    while (read.count < length) {
        const auto at = static_cast<std::uint64_t>(offset) + read.count;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFU);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(length - read.count, 1U << 30));
        DWORD got = 0;
        if (!ReadFile(handle, buffer + read.count, wanted, &got, &position)) {
            DWORD error = GetLastError();
            if (error != ERROR_HANDLE_EOF) read.failure = systemErrorText(error);
            break;
        }
        if (got == 0) break;
        read.count += got;
    }
    return read;
}

std::int64_t fileSize(int descriptor) {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handleOf(descriptor), &size) ? static_cast<std::int64_t>(size.QuadPart) : 0;
}

namespace {

// What is at a name: nothing, a file on the disk (with its attributes), a
// device (CON, NUL, LPT1: written in place), or what could not be found out.
struct ExistingName {
    bool exists = false;
    bool device = false;
    DWORD attributes = 0;
    std::string failure;
};

ExistingName existingName(const std::wstring& path) {
    ExistingName existing;
    // Neither read nor write asked for: this open only looks. A link is
    // looked at itself, never followed.
    HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) existing.failure = systemErrorText(error);
        return existing;
    }
    existing.exists = true;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        existing.device = true;
    } else {
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(handle, &information)) {
            existing.attributes = information.dwFileAttributes;
        } else {
            existing.failure = systemErrorText(GetLastError());
        }
    }
    CloseHandle(handle);
    return existing;
}

// A device cannot be replaced by a renamed file: it is written in place.
OutputFileOpening openDeviceInPlace(const std::wstring& path) {
    OutputFileOpening opening;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        opening.failure = systemErrorText(GetLastError());
        return opening;
    }
    opening.file.descriptor = descriptorFor(handle, _O_WRONLY);
    if (opening.file.descriptor < 0) opening.failure = "too many open files";
    return opening;
}

// Six letters and digits that no other temporary file of this program is
// likely to have: the process, the moment and a count. A clash only means
// another try.
std::string temporarySuffix(unsigned attempt) {
    static std::atomic<unsigned> count{0};
    std::uint64_t mix = (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^ GetTickCount64() ^
                        (static_cast<std::uint64_t>(++count) * 0x9E3779B97F4A7C15ULL) ^ attempt;
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += letters[mix % 62];
        mix /= 62;
        mix ^= mix << 13;
    }
    return suffix;
}

// The temporary file's name beside the target's, within the system's limit
// for a name however long the target's.
std::filesystem::path temporaryName(const std::filesystem::path& target, unsigned attempt) {
    const std::string name = besideNamePart(utf8Path(target.filename()));
    return target.parent_path() / systemPath("." + name + ".kinscribe-" + temporarySuffix(attempt));
}

}  // namespace

// Closes the descriptor and removes the temporary file, if any: the name the
// output was meant for keeps what it had.
void abandonOutputFile(OutputFile& file) {
    if (file.descriptor >= 0) _close(file.descriptor);
    file.descriptor = -1;
    if (!file.temporaryPath.empty()) {
        DeleteFileW(wideFromUtf8(file.temporaryPath).c_str());
        clearPendingFile(file.temporaryPath);
        file.temporaryPath.clear();
    }
}

OutputFileOpening createOutputFile(const std::string& unixPath) {
    OutputFileOpening opening;
    const std::filesystem::path target = systemPath(unixPath);
    if (target.filename().empty()) {
        opening.failure = "it is a directory";
        return opening;
    }
    const std::wstring wideTarget = target.wstring();
    ExistingName existing = existingName(wideTarget);
    if (!existing.failure.empty()) {
        opening.failure = existing.failure;
        return opening;
    }
    if (existing.device) return openDeviceInPlace(wideTarget);
    if (existing.exists) {
        if (existing.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            opening.failure = "it is a symbolic link";
            return opening;
        }
        if (existing.attributes & FILE_ATTRIBUTE_DIRECTORY) {
            opening.failure = "it is a directory";
            return opening;
        }
        // Moving a file over a read-only one would get round its attribute.
        if (existing.attributes & FILE_ATTRIBUTE_READONLY) {
            opening.failure = systemErrorText(ERROR_ACCESS_DENIED);
            return opening;
        }
    }

    for (unsigned attempt = 0;; ++attempt) {
        const std::filesystem::path temporary = temporaryName(target, attempt);
        // Shared for deleting: the console's control handler may remove the
        // file while it is open (platform/pendingfile.h).
        HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 100) continue;
            opening.failure = systemErrorText(error);
            return opening;
        }
        const std::string temporaryPath = utf8Path(temporary);
        registerPendingFile(temporaryPath);
        opening.file.descriptor = descriptorFor(handle, _O_WRONLY);
        if (opening.file.descriptor < 0) {
            DeleteFileW(temporary.c_str());
            clearPendingFile(temporaryPath);
            opening.failure = "too many open files";
            return opening;
        }
        opening.file.temporaryPath = temporaryPath;
        opening.file.targetPath = unixPath;
        return opening;
    }
}

std::string writeToFile(OutputFile& file, std::string_view bytes) {
    HANDLE handle = handleOf(file.descriptor);
    while (!bytes.empty()) {
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), wanted, &written, nullptr)) {
            std::string failure = systemErrorText(GetLastError());
            if (file.failure.empty()) file.failure = failure;
            return failure;
        }
        bytes.remove_prefix(written);
    }
    return "";
}

std::string closeOutputFile(OutputFile& file) {
    if (file.descriptor < 0) return "";
    std::string failure = file.failure;
    // A full disk may only show when the data reach it. A device (the
    // console, NUL) has nothing to wait for.
    if (failure.empty() && !file.temporaryPath.empty() && !FlushFileBuffers(handleOf(file.descriptor))) {
        failure = systemErrorText(GetLastError());
    }
    int closing = _close(file.descriptor);
    file.descriptor = -1;
    if (closing != 0 && failure.empty()) failure = "the file could not be closed";
    if (file.temporaryPath.empty()) return failure;

    // Written through: the new name is on the disk when the move returns.
    if (failure.empty() && !MoveFileExW(wideFromUtf8(file.temporaryPath).c_str(), wideFromUtf8(file.targetPath).c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = systemErrorText(GetLastError());
    }
    if (!failure.empty()) {
        abandonOutputFile(file);
        return failure;
    }
    clearPendingFile(file.temporaryPath);
    file.temporaryPath.clear();
    return "";
}

FolderMaking makePendingFolder(const std::string& unixPath) {
    FolderMaking making;
    // The console's control handler runs on a thread of its own: the folder
    // is kept for it before it is made, and forgotten when it is not made.
    registerPendingFolder(unixPath);
    making.made = CreateDirectoryW(wideFromUtf8(unixPath).c_str(), nullptr) != 0;
    if (!making.made) {
        const DWORD error = GetLastError();
        clearPendingFolder(unixPath);
        making.taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
        making.failure = systemErrorText(error);
    }
    return making;
}

std::string makeNewFolder(const std::string& unixPath) {
    return CreateDirectoryW(wideFromUtf8(unixPath).c_str(), nullptr) != 0 ? std::string()
                                                                          : systemErrorText(GetLastError());
}

namespace {

// The path in the form that the system takes past 260 characters: whole,
// behind "\\?\"; a network path or one in that form already as it is.
std::wstring longPathForm(const std::string& unixPath) {
    const std::wstring wide = wideFromUtf8(unixPath);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
    if (full.rfind(L"\\\\", 0) == 0) return full;
    return L"\\\\?\\" + full;
}

// The first failure's code, 0 when all is gone.
DWORD removeTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : error;
    }
    // A link to a folder is removed, not followed.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return RemoveDirectoryW(path.c_str()) != 0 ? 0 : GetLastError();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
            SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        return DeleteFileW(path.c_str()) != 0 ? 0 : GetLastError();
    }
    DWORD failure = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const DWORD error = removeTree(path + L"\\" + name);
            if (failure == 0) failure = error;
        } while (FindNextFileW(search, &found) != 0);
        FindClose(search);
    }
    if (RemoveDirectoryW(path.c_str()) == 0 && failure == 0) failure = GetLastError();
    return failure;
}

}  // namespace

std::string removeFolderTree(const std::string& unixPath) {
    const DWORD failure = removeTree(longPathForm(unixPath));
    return failure == 0 ? std::string() : systemErrorText(failure);
}

std::string writeNewFile(const std::string& unixPath, std::string_view bytes) {
    HANDLE handle = CreateFileW(wideFromUtf8(unixPath).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return systemErrorText(GetLastError());
    OutputFile file(descriptorFor(handle, _O_WRONLY));
    if (file.descriptor < 0) return "too many open files";
    std::string failure = writeToFile(file, bytes);
    const int closing = _close(file.descriptor);
    file.descriptor = -1;
    if (closing != 0 && failure.empty()) failure = "the file could not be closed";
    return failure;
}
