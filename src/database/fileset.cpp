/*
 * Opens the database's record files, reads them by position, and works out how many records a job
 * may take. A DatabaseFile owns its descriptor until the destructor or fail closes it, and
 * failures to open or read end in fail, which throws a FatalError. A header count goes from the
 * raw bytes through parseCountField into a HeaderCount, beside the number of records the file's
 * size allows. The usable count and the warning are both worked out from that pair.
 */
#include "database/fileset.h"

#include "database/numbertext.h"
#include "platform/fatalerror.h"
#include "platform/files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int headerLength = 21;

// The header's count field, bytes 1 to 10.
std::string headerCountField(DatabaseFile& file) {
    std::uint8_t header[headerLength];
    std::size_t got = file.readAt(0, header, headerLength);
    if (got < headerLength) {
        file.fail("the header is " + std::to_string(got) + " bytes long, shorter than 21 bytes");
    }
    return std::string(reinterpret_cast<const char*>(header) + 1, 10);
}

}  // namespace

std::int32_t HeaderCount::usable() const {
    // Compared in 64 bits because recordsInFile can exceed 32; the clamp then makes the cast
    // exact. A count of 40000 in a file of 35000 records gives 32767, and a negative count gives
    // 0.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::min<std::int64_t>(counted, recordsInFile), 0, highestReference));
}

std::int64_t recordsAfterHeader(DatabaseFile& file, int recordSize) {
    return headerCountOfField("", fileSize(file.fd), recordSize).recordsInFile;
}

HeaderCount headerCountOfField(std::string_view field, std::int64_t fileBytes, int recordSize) {
    HeaderCount count;
    count.counted = parseCountField(field);
    count.holdsNumber = startsWithNumber(field);
    // Rounding up counts a last record cut short, and the 1 taken off is record 0. With 92-byte
    // records, 200 bytes give 291 / 92 = 3, so 2; an empty file comes to -1, which max raises to
    // 0.
    count.recordsInFile = std::max<std::int64_t>((fileBytes + recordSize - 1) / recordSize - 1, 0);
    return count;
}

HeaderCount readHeaderCountOf(DatabaseFile& file, int recordSize) {
    return headerCountOfField(headerCountField(file), fileSize(file.fd), recordSize);
}

std::string headerCountWarning(const HeaderCount& count, const char* items) {
    if (!count.holdsNumber) return std::string("the header holds no count: the database says it holds no ") + items;
    const std::string counted = "the header counts " + std::to_string(count.counted) + " " + items;
    if (count.counted > count.recordsInFile) {
        return counted + ", the file holds " + std::to_string(count.recordsInFile) + "; the others are left out";
    }
    if (count.counted > highestReference) {
        return counted + ", more than a reference can name (" + std::to_string(highestReference) +
               "); the others are left out";
    }
    return "";
}

DatabaseFile::DatabaseFile(std::string_view databaseDir, std::string_view fileName, IfMissing ifMissing)
    : dosPath(databaseFilePath(databaseDir, fileName)) {
    InputFileOpening opening = openInputFile(dosPath);
    unixPath = opening.unixPath;
    fd = opening.descriptor;
    if (fd >= 0 || (ifMissing == IfMissing::stayClosed && opening.missing)) return;
    fail(opening.failure);
}

DatabaseFile::~DatabaseFile() { closeInputFile(fd); }

void DatabaseFile::fail(const std::string& reason) {
    // A throw out of the constructor skips the destructor, so the descriptor must be closed here.
    // Setting fd to -1 keeps the destructor from closing the same number again after a failed
    // read.
    closeInputFile(fd);
    fd = -1;
    std::string message = "Cannot read the database file " + dosPath;
    if (unixPath != dosPath) message += " (" + unixPath + ")";
    FatalError failure(message + ": " + reason);
    failure.commandLineMessage = "cannot read the database file " + unixPath + ": " + reason;
    throw failure;
}

std::size_t DatabaseFile::readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t length) {
    FileRead read = readFileAt(fd, offset, buffer, length);
    if (!read.failure.empty()) fail(read.failure);
    std::memset(buffer + read.count, 0, length - read.count);
    return read.count;
}

void DatabaseFile::readItem(std::int32_t itemNumber, int recordSize, std::uint8_t* record) {
    if (itemNumber < 0) {
        std::memset(record, 0, static_cast<std::size_t>(recordSize));
        return;
    }
    // Widened before multiplying: a large item number times the record size can pass 32 bits.
    readAt(static_cast<std::int64_t>(itemNumber) * recordSize, record, static_cast<std::size_t>(recordSize));
}

std::string databaseFilePath(std::string_view databaseDir, std::string_view fileName) {
    return std::string(databaseDir) + std::string(fileName);
}

std::int32_t parseCountField(std::string_view field) {
    // In the default rounding mode ties go to the even number, so 2.5 becomes 2. The limits are
    // tested on the double, since converting one that is out of range is undefined.
    double value = std::nearbyint(leadingNumberValue(field));
    // A count that does not fit 32 bits is held at the nearest one that does.
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

bool holdsIndividualsFile(std::string_view databaseDir) {
    return DatabaseFile(databaseDir, individualsFile, DatabaseFile::IfMissing::stayClosed).fd >= 0;
}
