/*
 * Reads fixed-size records by item number from the database files and works out how many records a
 * header's count can stand for. A read finds its bytes at item number times record size, and
 * whatever the file lacks comes back as zeros. Inside a DatabaseReadScope, readRecordInto goes
 * through file handles and 4 KiB pieces kept in the one readScopes object; outside, it opens the
 * file for that single read. Failures to open or read, and headers that are too short, end in
 * DatabaseFile::fail, which throws a FatalError.
 */
#include "database/fileset.h"

#include "database/numbertext.h"
#include "platform/fatalerror.h"
#include "platform/files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>

namespace {

// The least a header must have, although only its bytes 1 to 10 are used.
constexpr int headerLength = 21;

std::int32_t readCount(std::string_view databaseDir, const char* fileName) {
    DatabaseFile file(databaseDir, fileName);
    return readHeaderCount(file);
}

// The header's count field, bytes 1 to 10.
std::string headerCountField(DatabaseFile& file) {
    std::uint8_t header[headerLength];
    std::size_t got = file.readAt(0, header, headerLength);
    // The missing bytes were filled with zeros, so only the returned length tells a short header
    // from a whole one. fail does not return.
    if (got < headerLength) {
        file.fail("the header is " + std::to_string(got) + " bytes long, shorter than 21 bytes");
    }
    return std::string(reinterpret_cast<const char*>(header) + 1, 10);
}

}  // namespace

std::int32_t readHeaderCount(DatabaseFile& file) { return parseCountField(headerCountField(file)); }

// The smaller of the two counts, held between 0 and 32767: a header count of 500 over 120 records
// gives 120, and a negative count gives 0. The comparison is made in 64 bits, and the result is
// narrowed only once it is sure to fit.
std::int32_t HeaderCount::usable() const {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::min<std::int64_t>(counted, recordsInFile), 0, highestReference));
}

std::int64_t recordsAfterHeader(DatabaseFile& file, int recordSize) {
    // Only the number of records is wanted here; the count parsed from the field is dropped.
    return headerCountOfField("", fileSize(file.fd), recordSize).recordsInFile;
}

HeaderCount headerCountOfField(std::string_view field, std::int64_t fileBytes, int recordSize) {
    HeaderCount count;
    count.counted = parseCountField(field);
    // Tells a header that says 0 from one that holds no number, since both are counted as 0.
    count.holdsNumber = startsWithNumber(field);
    // Rounds up so that a cut-off last record counts, then takes off the header. A file of 200
    // bytes with 92-byte records gives 291 / 92 = 3, less 1 = 2, the second having just 16 bytes.
    // An empty file would give -1 and is held at 0.
    count.recordsInFile = std::max<std::int64_t>((fileBytes + recordSize - 1) / recordSize - 1, 0);
    return count;
}

HeaderCount readHeaderCountOf(DatabaseFile& file, int recordSize) {
    return headerCountOfField(headerCountField(file), fileSize(file.fd), recordSize);
}

// At most one warning is given, the first that applies: no number, then more than the file holds,
// then more than a reference can name.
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
    // With stayClosed only a missing file is let pass; one that is there but cannot be opened
    // still fails.
    if (fd >= 0 || (ifMissing == IfMissing::stayClosed && opening.missing)) return;
    fail(opening.failure);
}

DatabaseFile::~DatabaseFile() { closeInputFile(fd); }

// Closes the file itself, because a constructor that throws runs no destructor. Setting fd to -1
// keeps the destructor, where it does run, from closing the same descriptor number again.
void DatabaseFile::fail(const std::string& reason) {
    closeInputFile(fd);
    fd = -1;
    std::string message = "Cannot read the database file " + dosPath;
    if (unixPath != dosPath) message += " (" + unixPath + ")";
    FatalError failure(message + ": " + reason);
    // The command line message names only the path that was opened; the other one gives the DOS
    // path first and adds the opened one where they differ.
    failure.commandLineMessage = "cannot read the database file " + unixPath + ": " + reason;
    throw failure;
}

std::size_t DatabaseFile::readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t length) {
    FileRead read = readFileAt(fd, offset, buffer, length);
    if (!read.failure.empty()) fail(read.failure);
    // Clears the rest of the buffer so callers can decode a whole record without checking the
    // length; those that must know use the returned count.
    std::memset(buffer + read.count, 0, length - read.count);
    return read.count;
}

void DatabaseFile::readItem(std::int32_t itemNumber, int recordSize, std::uint8_t* record) {
    if (itemNumber < 0) {
        std::memset(record, 0, static_cast<std::size_t>(recordSize));
        return;
    }
    // Widened before multiplying: item 8388608 of 256-byte records lies at 2147483648, one more
    // than 32 bits can hold.
    readAt(static_cast<std::int64_t>(itemNumber) * recordSize, record, static_cast<std::size_t>(recordSize));
}

// No separator is put in between, so the directory must end with its own.
std::string databaseFilePath(std::string_view databaseDir, std::string_view fileName) {
    return std::string(databaseDir) + std::string(fileName);
}

namespace {

// A file the open read scopes hold, and the pieces of it read so far: a
// worksheet reads the same few records of NAME2.DAT again and again, and
// worksheet all reads INDIV2.DAT in order, so reads go through pieces of
// 4 KiB, each read from the file once in the operation.
struct ScopedFile {
    // Held by pointer because a DatabaseFile can be neither copied nor moved, while the vector
    // moves its elements as it grows.
    std::unique_ptr<DatabaseFile> file;
    std::unordered_map<std::int64_t, std::vector<std::uint8_t>> pieces;
};
constexpr std::int64_t pieceSize = 4096;
// A file larger than this is read again past it rather than kept whole.
constexpr std::size_t piecesKept = 1024;

// The files the open read scopes hold, and how deeply scopes are nested.
struct ReadScopes {
    // The files are kept until this is back at 0, so an inner scope shares those of the outer one.
    int depth = 0;
    std::vector<ScopedFile> files;
    bool ignored = false;
};
ReadScopes readScopes;

// The reference holds only until another file is added, which may move the list. A file that fails
// to open is not added.
ScopedFile& scopedFile(std::string_view databaseDir, std::string_view fileName) {
    const std::string dosPath = databaseFilePath(databaseDir, fileName);
    for (ScopedFile& file : readScopes.files) {
        if (file.file->dosPath == dosPath) return file;
    }
    return readScopes.files.emplace_back(ScopedFile{std::make_unique<DatabaseFile>(databaseDir, fileName), {}});
}

// Bytes past the end of the file read as zero, as they do from the file.
void readThroughPieces(ScopedFile& scoped, std::int64_t offset, std::uint8_t* buffer, std::size_t length) {
    // A record may lie across two pieces: item 44 of INDIV2.DAT starts at byte 4048, so 48 bytes
    // come from piece 0 and the other 44 from piece 1.
    while (length > 0) {
        const std::int64_t index = offset / pieceSize;
        const auto within = static_cast<std::size_t>(offset % pieceSize);
        auto piece = scoped.pieces.find(index);
        if (piece == scoped.pieces.end()) {
            // At 1024 pieces, which is 4 MiB, all are dropped and reading starts afresh. This
            // comes before the new piece is added, so the iterator used below stays good.
            if (scoped.pieces.size() >= piecesKept) scoped.pieces.clear();
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pieceSize));
            // Read before it is added, so a failed read leaves no piece of zeros behind to be
            // taken for the file's bytes.
            scoped.file->readAt(index * pieceSize, bytes.data(), bytes.size());
            piece = scoped.pieces.emplace(index, std::move(bytes)).first;
        }
        const std::size_t count = std::min(length, static_cast<std::size_t>(pieceSize) - within);
        std::memcpy(buffer, piece->second.data() + within, count);
        buffer += count;
        offset += static_cast<std::int64_t>(count);
        length -= count;
    }
}

}  // namespace

DatabaseReadScope::DatabaseReadScope() { ++readScopes.depth; }

DatabaseReadScope::~DatabaseReadScope() {
    // Clearing the list closes the handles and drops the pieces, so the next scope sees the files
    // as they are then.
    if (--readScopes.depth == 0) readScopes.files.clear();
}

// Files already held stay open until the outermost scope ends; reads merely pass them by while
// this is set.
void setEveryReadOpensItsFile(bool everyReadOpens) { readScopes.ignored = everyReadOpens; }

void readRecordInto(std::string_view databaseDir, std::string_view fileName, int recordSize, std::int32_t itemNumber,
                    std::uint8_t* record) {
    // A reference that names no record reads as zeros without touching the file.
    if (itemNumber < 0) {
        std::memset(record, 0, static_cast<std::size_t>(recordSize));
        return;
    }
    if (readScopes.depth > 0 && !readScopes.ignored) {
        readThroughPieces(scopedFile(databaseDir, fileName), static_cast<std::int64_t>(itemNumber) * recordSize, record,
                          static_cast<std::size_t>(recordSize));
        return;
    }
    DatabaseFile file(databaseDir, fileName);
    file.readItem(itemNumber, recordSize, record);
}

std::vector<std::uint8_t> readRecord(std::string_view databaseDir, std::string_view fileName, int recordSize,
                                     std::int32_t itemNumber) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(recordSize), 0);
    readRecordInto(databaseDir, fileName, recordSize, itemNumber, record.data());
    return record;
}

std::int32_t parseCountField(std::string_view field) {
    // Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    double value = std::nearbyint(leadingNumberValue(field));
    // A count that does not fit 32 bits is held at the nearest one that does.
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    // Converting a double that does not fit is undefined in C++, so both limits have to be tested
    // before this.
    return static_cast<std::int32_t>(value);
}

bool holdsIndividualsFile(std::string_view databaseDir) {
    // The temporary file is closed again at the end of this statement. Its header is not looked
    // at.
    return DatabaseFile(databaseDir, individualsFile, DatabaseFile::IfMissing::stayClosed).fd >= 0;
}

// These are the counts as the headers state them, not limited to what the files hold;
// HeaderCount::usable gives the limited one.
DatabaseCounts readDatabaseCounts(std::string_view databaseDir) {
    DatabaseCounts counts;
    counts.individualCount = readCount(databaseDir, individualsFile);
    counts.marriageCount = readCount(databaseDir, marriagesFile);
    return counts;
}
