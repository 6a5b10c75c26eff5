#include "database/fileset.h"

#include "database/numbertext.h"
#include "platform/dosfiles.h"
#include "platform/fatalerror.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int headerLength = 21;

// A named pipe without a writer, or some devices, would hold a plain open
// (or its first read) for good; opened this way, any file opens at once and
// is then refused unless it is a regular file, for which the flag changes
// nothing.
int openWithoutWaiting(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// Why an open file cannot be a database file; empty when it is a regular file.
std::string notARegularFile(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return std::strerror(errno);
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "not a regular file (a directory)";
    if (S_ISFIFO(info.st_mode)) return "not a regular file (a named pipe)";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "not a regular file (a device)";
    return "not a regular file";
}

std::int32_t readCount(std::string_view databaseDir, const char* fileName) {
    DatabaseFile file(databaseDir, fileName);
    return readHeaderCount(file);
}

} // namespace

std::int32_t readHeaderCount(DatabaseFile& file) {
    std::uint8_t header[headerLength];
    std::size_t got = file.readAt(0, header, headerLength);
    if (got < headerLength) {
        file.fail("the header is " + std::to_string(got) + " bytes long, shorter than 21 bytes");
    }
    return parseCountField(std::string_view(reinterpret_cast<const char*>(header) + 1, 10));
}

DatabaseFile::DatabaseFile(std::string_view databaseDir, std::string_view fileName, IfMissing ifMissing)
    : dosPath(databaseFilePath(databaseDir, fileName)), unixPath(dosNameSpelling(dosPath)) {
    // A name spelled exactly as on disk opens at once; only a name in another
    // case needs the directory walk.
    fd = openWithoutWaiting(unixPath);
    if (fd < 0 && errno == ENOENT) {
        unixPath = resolveDosPath(dosPath);
        fd = openWithoutWaiting(unixPath);
    }
    if (fd < 0) {
        if (ifMissing == IfMissing::stayClosed && (errno == ENOENT || errno == ENOTDIR)) return;
        fail(std::strerror(errno));
    }
    if (std::string reason = notARegularFile(fd); !reason.empty()) fail(reason);
}

DatabaseFile::~DatabaseFile() {
    if (fd >= 0) close(fd);
}

void DatabaseFile::fail(const std::string& reason) {
    if (fd >= 0) close(fd);
    fd = -1;
    std::string message = "Cannot read the database file " + dosPath;
    if (unixPath != dosPath) message += " (" + unixPath + ")";
    throw FatalError(message + ": " + reason);
}

std::size_t DatabaseFile::readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t length) {
    std::memset(buffer, 0, length);
    std::size_t total = 0;
    while (total < length) {
        ssize_t got = pread(fd, buffer + total, length - total, static_cast<off_t>(offset) + static_cast<off_t>(total));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(std::strerror(errno));
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void DatabaseFile::readItem(std::int32_t itemNumber, int recordSize, std::uint8_t* record) {
    if (itemNumber < 0) {
        std::memset(record, 0, static_cast<std::size_t>(recordSize));
        return;
    }
    readAt(static_cast<std::int64_t>(itemNumber) * recordSize, record, static_cast<std::size_t>(recordSize));
}

std::string databaseFilePath(std::string_view databaseDir, std::string_view fileName) {
    return std::string(databaseDir) + std::string(fileName);
}

std::vector<std::uint8_t> readRecord(std::string_view databaseDir, std::string_view fileName, int recordSize,
                                     std::int32_t itemNumber) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(recordSize), 0);
    // A reference that names no record reads as zeros without touching the file.
    if (itemNumber < 0) return record;
    DatabaseFile file(databaseDir, fileName);
    file.readItem(itemNumber, recordSize, record.data());
    return record;
}

std::int32_t parseCountField(std::string_view field) {
    double value = std::nearbyint(leadingNumberValue(field));
    // A count that does not fit 32 bits is held at the nearest one that does.
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

bool holdsIndividualsFile(std::string_view databaseDir) {
    return DatabaseFile(databaseDir, individualsFile, DatabaseFile::IfMissing::stayClosed).fd >= 0;
}

DatabaseCounts readDatabaseCounts(std::string_view databaseDir) {
    DatabaseCounts counts;
    counts.individualCount = readCount(databaseDir, individualsFile);
    counts.marriageCount = readCount(databaseDir, marriagesFile);
    return counts;
}
