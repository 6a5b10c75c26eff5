#include "platform/files.h"

#include "platform/codepage.h"
#include "platform/dosfiles.h"

#include <cerrno>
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

} // namespace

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

OutputFile::~OutputFile() {
    if (descriptor >= 0) close(descriptor);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0) close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

OutputFileOpening createOutputFile(const std::string& unixPath) {
    OutputFileOpening opening;
    opening.file.descriptor = open(unixPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (opening.file.descriptor < 0) opening.failure = std::strerror(errno);
    return opening;
}

std::string writeToFile(OutputFile& file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(file.descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        done += static_cast<std::size_t>(written);
    }
    return "";
}

std::string closeOutputFile(OutputFile& file) {
    if (file.descriptor < 0) return "";
    std::string failure;
    // A full disk may only show when the data reach it. A file that cannot be
    // synchronised (a device, a read-only file system) has nothing to wait for.
    if (fsync(file.descriptor) != 0 && errno != EINVAL && errno != EROFS) failure = std::strerror(errno);
    if (close(file.descriptor) != 0 && failure.empty()) failure = std::strerror(errno);
    file.descriptor = -1;
    return failure;
}

bool sameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

bool namesOneOfFiles(const std::string& unixPath, const std::vector<std::string>& files) {
    const std::string spelling = upperCaseLetters(absoluteSpelling(unixPath));
    for (const std::string& file : files) {
        if (sameFile(unixPath, file) || spelling == upperCaseLetters(absoluteSpelling(file))) return true;
    }
    return false;
}

std::string absoluteSpelling(const std::string& unixPath) {
    const std::filesystem::path path(unixPath);
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(directory, error);
    if (error) return unixPath;
    return (real / path.filename()).string();
}
