#include "platform/files.h"

#include "platform/codepage.h"
#include "platform/dosfiles.h"
#include "platform/pendingfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A named pipe without a writer, or some devices, would hold a plain open
// (or its first read) for good; opened this way, any file opens at once and
// is then refused unless it is a regular file, for which the flag changes
// nothing.
int openWithoutWaiting(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// Why an open file cannot be read as data; empty when it is a regular file.
std::string notARegularFile(int descriptor) {
    struct stat info {};
    if (fstat(descriptor, &info) != 0) return std::strerror(errno);
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "not a regular file (a directory)";
    if (S_ISFIFO(info.st_mode)) return "not a regular file (a named pipe)";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "not a regular file (a device)";
    return "not a regular file";
}

}  // namespace

InputFileOpening openInputFile(std::string_view dosName) {
    InputFileOpening opening;
    // A name spelled exactly as on disk opens at once; only a name in another
    // case needs the directory walk.
    opening.unixPath = dosNameSpelling(dosName);
    int descriptor = openWithoutWaiting(opening.unixPath);
    if (descriptor < 0 && errno == ENOENT) {
        opening.unixPath = resolveDosPath(dosName);
        descriptor = openWithoutWaiting(opening.unixPath);
    }
    if (descriptor < 0) {
        int error = errno;
        opening.missing = error == ENOENT || error == ENOTDIR;
        opening.failure = std::strerror(error);
        return opening;
    }
    opening.failure = notARegularFile(descriptor);
    if (!opening.failure.empty()) {
        close(descriptor);
        return opening;
    }
    opening.descriptor = descriptor;
    return opening;
}

void closeInputFile(int descriptor) {
    if (descriptor >= 0) close(descriptor);
}

FileRead readFileAt(int descriptor, std::int64_t offset, std::uint8_t* buffer, std::size_t length) {
    FileRead read;
    while (read.count < length) {
        ssize_t got = pread(descriptor, buffer + read.count, length - read.count,
                            static_cast<off_t>(offset) + static_cast<off_t>(read.count));
        if (got < 0) {
            if (errno == EINTR) continue;
            read.failure = std::strerror(errno);
            break;
        }
        if (got == 0) break;
        read.count += static_cast<std::size_t>(got);
    }
    return read;
}

std::int64_t fileSize(int descriptor) {
    struct stat info {};
    return fstat(descriptor, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

namespace {

mode_t currentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The temporary file's name beside the target's, within the system's limit
// for a name however long the target's.
std::string temporaryPattern(const std::filesystem::path& target) {
    std::filesystem::path directory = target.parent_path();
    return (directory / ("." + besideNamePart(target.filename().string()) + ".kinscribe-XXXXXX")).string();
}

// A device (the terminal, /dev/null) or a named pipe cannot be replaced by a
// renamed file: it is written in place. The open does not wait: a named pipe
// that no program reads would hold it for good, so it is refused; then the
// writes wait as writes to a pipe do.
OutputFileOpening openDeviceInPlace(const std::string& unixPath, bool namedPipe) {
    OutputFileOpening opening;
    int descriptor = open(unixPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        opening.failure =
            errno == ENXIO && namedPipe ? "it is a named pipe that no program reads" : std::strerror(errno);
        return opening;
    }
    int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        opening.failure = std::strerror(errno);
        close(descriptor);
        return opening;
    }
    opening.file.descriptor = descriptor;
    return opening;
}

std::string syncDirectory(const std::string& directory) {
    int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return std::strerror(errno);
    std::string failure;
    if (fsync(descriptor) != 0 && errno != EINVAL) failure = std::strerror(errno);
    close(descriptor);
    return failure;
}

}  // namespace

// Closes the descriptor and removes the temporary file, if any: the name the
// output was meant for keeps what it had.
void abandonOutputFile(OutputFile& file) {
    if (file.descriptor >= 0) close(file.descriptor);
    file.descriptor = -1;
    if (!file.temporaryPath.empty()) {
        unlink(file.temporaryPath.c_str());
        clearPendingFile(file.temporaryPath);
        file.temporaryPath.clear();
    }
}

OutputFileOpening createOutputFile(const std::string& unixPath) {
    OutputFileOpening opening;
    const std::filesystem::path target(unixPath);
    if (target.filename().empty()) {
        opening.failure = std::strerror(EISDIR);
        return opening;
    }
    struct stat existing {};
    bool exists = lstat(unixPath.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        opening.failure = std::strerror(errno);
        return opening;
    }
    mode_t mode = 0666 & ~currentUmask();
    if (exists) {
        if (S_ISLNK(existing.st_mode)) {
            opening.failure = "it is a symbolic link";
            return opening;
        }
        if (S_ISDIR(existing.st_mode)) {
            opening.failure = std::strerror(EISDIR);
            return opening;
        }
        if (!S_ISREG(existing.st_mode)) return openDeviceInPlace(unixPath, S_ISFIFO(existing.st_mode));
        // Renaming over a file the user may not write would get round its mode.
        if (faccessat(AT_FDCWD, unixPath.c_str(), W_OK, AT_EACCESS) != 0) {
            opening.failure = std::strerror(errno);
            return opening;
        }
        mode = existing.st_mode & 0777;
    }

    std::string temporary = temporaryPattern(target);
    // A signal between the file's making and its registering would end the
    // program with the file left behind: the signals that remove it
    // (removePendingFileOnSignals) wait until it is registered.
    int descriptor = -1;
    int making = 0;
    {
        const EndingSignalsHeld held;
        descriptor = mkostemp(temporary.data(), O_CLOEXEC);
        making = errno;
        if (descriptor >= 0) registerPendingFile(temporary);
    }
    if (descriptor < 0) {
        opening.failure = std::strerror(making);
        return opening;
    }
    opening.file.descriptor = descriptor;
    opening.file.temporaryPath = temporary;
    opening.file.targetPath = unixPath;
    // The owner first: a change of owner may clear mode bits. Only root may
    // give a file away, so elsewhere the file is the user's, as a new one is.
    if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid())) {
        if (fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
            // Not permitted: the new file stays the user's.
        }
    }
    if (fchmod(descriptor, mode) != 0) {
        opening.failure = std::strerror(errno);
        abandonOutputFile(opening.file);
    }
    return opening;
}

std::string writeToFile(OutputFile& file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(file.descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (file.failure.empty()) file.failure = std::strerror(errno);
            return std::strerror(errno);
        }
        done += static_cast<std::size_t>(written);
    }
    return "";
}

std::string closeOutputFile(OutputFile& file) {
    if (file.descriptor < 0) return "";
    std::string failure = file.failure;
    // A full disk may only show when the data reach it. A device that cannot
    // be synchronised has nothing to wait for.
    if (failure.empty() && fsync(file.descriptor) != 0 && errno != EINVAL && errno != EROFS) {
        failure = std::strerror(errno);
    }
    int closing = close(file.descriptor);
    file.descriptor = -1;
    if (closing != 0 && failure.empty()) failure = std::strerror(errno);
    if (file.temporaryPath.empty()) return failure;

    if (failure.empty() && rename(file.temporaryPath.c_str(), file.targetPath.c_str()) != 0) {
        failure = std::strerror(errno);
    }
    if (!failure.empty()) {
        abandonOutputFile(file);
        return failure;
    }
    clearPendingFile(file.temporaryPath);
    file.temporaryPath.clear();
    // The new name itself on the disk.
    std::string directory = std::filesystem::path(file.targetPath).parent_path().string();
    return syncDirectory(directory.empty() ? "." : directory);
}

FolderMaking makePendingFolder(const std::string& unixPath) {
    FolderMaking making;
    // As for a temporary file: the signals that remove the folder wait until
    // it is kept for them.
    int error = 0;
    {
        const EndingSignalsHeld held;
        making.made = mkdir(unixPath.c_str(), 0777) == 0;
        error = errno;
        if (making.made) registerPendingFolder(unixPath);
    }
    if (!making.made) {
        making.taken = error == EEXIST;
        making.failure = std::strerror(error);
    }
    return making;
}

std::string makeNewFolder(const std::string& unixPath) {
    return mkdir(unixPath.c_str(), 0777) == 0 ? std::string() : std::string(std::strerror(errno));
}

std::string removeFolderTree(const std::string& unixPath) {
    std::error_code error;
    std::filesystem::remove_all(unixPath, error);
    return error ? error.message() : std::string();
}

std::string writeNewFile(const std::string& unixPath, std::string_view bytes) {
    OutputFile file(open(unixPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666));
    if (file.descriptor < 0) return std::strerror(errno);
    std::string failure = writeToFile(file, bytes);
    const int closing = close(file.descriptor);
    file.descriptor = -1;
    if (closing != 0 && failure.empty()) failure = std::strerror(errno);
    return failure;
}
