/*
 * Reads fixed-size records by kind, from the files of a directory or from a snapshot's bytes. In a
 * directory source two nesting counters, raised by beginOperation and lowered by endOperation,
 * decide which handle a read goes through: one held by the operation, one held by the scan, or one
 * opened for that call alone. The counters, handles and pieces change inside const methods without
 * a lock, so a source belongs to one thread at a time. Both sources fill with zeros what they do
 * not hold.
 */
#include "database/recordsource.h"

#include <algorithm>
#include <cstring>

int recordSizeOf(RecordKind kind) {
    switch (kind) {
    case RecordKind::individual: return individualRecordSize;
    case RecordKind::marriage: return marriageRecordSize;
    case RecordKind::name: return nameRecordSize;
    case RecordKind::notes: return notesRecordSize;
    }
    // Reached only by a value that is none of the four kinds. With no default in the switch, a
    // compiler can warn of a kind added without its case.
    return 0;
}

const char* fileNameOf(RecordKind kind) {
    switch (kind) {
    case RecordKind::individual: return individualsFile;
    case RecordKind::marriage: return marriagesFile;
    case RecordKind::name: return namesFile;
    case RecordKind::notes: return notesFile;
    }
    return "";
}

// --- The files of a directory ----------------------------------------------

namespace {

// A worksheet reads the same few records of NAME2.DAT again and again, and
// worksheet all reads INDIV2.DAT in order, so single reads go through pieces
// of 4 KiB, each read from the file once in the operation.
constexpr std::int64_t pieceSize = 4096;
// A file larger than this is read again past it rather than kept whole.
constexpr std::size_t piecesKept = 1024;

// Shared by every DirectorySource of the process, but only readItem looks at it: runs and header
// counts still go through held handles.
bool everyReadOpens = false;

}  // namespace

void setEveryReadOpensItsFile(bool opens) { everyReadOpens = opens; }

DirectorySource::DirectorySource(std::string databaseDir) : dir(std::move(databaseDir)) {}

DirectorySource::~DirectorySource() = default;

void DirectorySource::beginOperation(Holding holding) const { ++(holding == Holding::runs ? scans : operations); }

// Each call needs an earlier beginOperation with the same holding, or the counter passes zero and
// the handles stay. Of two nested operations the inner end takes the count from 2 to 1 and keeps
// everything; the outer one takes it to 0, and assigning an empty array closes the files and drops
// their pieces.
void DirectorySource::endOperation(Holding holding) const {
    if (holding == Holding::runs) {
        if (--scans == 0) scanned = {};
    } else if (--operations == 0) {
        held = {};
    }
}

// The kind's enumerator value, 0 to 3, is its slot in held, so a new kind needs a larger array.
// The pointer is good until the outermost operation ends.
DatabaseFile* DirectorySource::heldFile(RecordKind kind) const {
    if (operations == 0) return nullptr;
    std::unique_ptr<DatabaseFile>& file = held[static_cast<std::size_t>(kind)].file;
    if (!file) file = std::make_unique<DatabaseFile>(dir, fileNameOf(kind));
    return file.get();
}

// An operation's handle wins even while a scan is open. Outside both, the reference points into
// the caller's once, which must therefore outlive every use of it.
DatabaseFile& DirectorySource::runFile(RecordKind kind, std::unique_ptr<DatabaseFile>& once) const {
    if (DatabaseFile* file = heldFile(kind)) return *file;
    std::unique_ptr<DatabaseFile>& file = scans > 0 ? scanned[static_cast<std::size_t>(kind)] : once;
    if (!file) file = std::make_unique<DatabaseFile>(dir, fileNameOf(kind));
    return *file;
}

void DirectorySource::readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const {
    const int size = recordSizeOf(kind);
    // A reference that names no record reads as zeros without touching the file.
    if (itemNumber < 0) {
        std::memset(record, 0, static_cast<std::size_t>(size));
        return;
    }
    if (operations == 0 || everyReadOpens) {
        DatabaseFile(dir, fileNameOf(kind)).readItem(itemNumber, size, record);
        return;
    }
    // Bytes past the end of the file read as zero, as they do from the file.
    DatabaseFile& file = *heldFile(kind);
    auto& pieces = held[static_cast<std::size_t>(kind)].pieces;
    // Widened to 64 bits before the multiplication, so a high item number cannot overflow the
    // offset.
    std::int64_t offset = static_cast<std::int64_t>(itemNumber) * size;
    auto length = static_cast<std::size_t>(size);
    // A record may lie across two pieces. Were records 100 bytes long, item 40 would start at
    // 4000: 96 bytes come from piece 0, then 4 from the start of piece 1.
    while (length > 0) {
        const std::int64_t index = offset / pieceSize;
        const auto within = static_cast<std::size_t>(offset % pieceSize);
        auto piece = pieces.find(index);
        if (piece == pieces.end()) {
            // At 1024 pieces, 4 MiB, all are dropped at once. This comes before the new piece is
            // added, so the iterator used below never points to a dropped one.
            if (pieces.size() >= piecesKept) pieces.clear();
            // The vector starts as zeros, so whatever readAt leaves untouched in the last piece is
            // zero too.
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pieceSize));
            file.readAt(index * pieceSize, bytes.data(), bytes.size());
            piece = pieces.emplace(index, std::move(bytes)).first;
        }
        const std::size_t count = std::min(length, static_cast<std::size_t>(pieceSize) - within);
        std::memcpy(record, piece->second.data() + within, count);
        record += count;
        offset += static_cast<std::int64_t>(count);
        length -= count;
    }
}

std::size_t DirectorySource::readItems(RecordKind kind, std::int64_t first, std::int64_t count,
                                       std::uint8_t* buffer) const {
    const int size = recordSizeOf(kind);
    std::unique_ptr<DatabaseFile> once;
    // The run bypasses the pieces and goes straight into the buffer, which must have room for
    // count * size bytes.
    return runFile(kind, once).readAt(first * size, buffer, static_cast<std::size_t>(count * size));
}

HeaderCount DirectorySource::headerCount(RecordKind kind) const {
    // Read afresh: the count as the file has it now.
    std::unique_ptr<DatabaseFile> once;
    return readHeaderCountOf(runFile(kind, once), recordSizeOf(kind));
}

std::int32_t DirectorySource::recordsHeld(RecordKind kind) const {
    std::unique_ptr<DatabaseFile> once;
    const std::int64_t records = recordsAfterHeader(runFile(kind, once), recordSizeOf(kind));
    // The cap is applied in 64 bits, before the narrowing, so the cast cannot cut off high bits.
    return static_cast<std::int32_t>(std::min<std::int64_t>(records, highestReference));
}

std::string DirectorySource::fileName(RecordKind kind) const {
    std::unique_ptr<DatabaseFile> once;
    // The path is taken from an open file, so asking for it opens the file when no handle is held.
    return runFile(kind, once).unixPath;
}

// --- Bytes in memory -------------------------------------------------------

SnapshotSource::SnapshotSource(DatabaseSnapshot snapshot) : held(std::move(snapshot)) {}

void SnapshotSource::readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const {
    const auto size = static_cast<std::size_t>(recordSizeOf(kind));
    // Item 0, the header record, counts as not held here and comes back as zeros.
    if (const std::uint8_t* bytes = itemBytes(kind, itemNumber)) {
        std::memcpy(record, bytes, size);
    } else {
        std::memset(record, 0, size);
    }
}

std::size_t SnapshotSource::readItems(RecordKind kind, std::int64_t first, std::int64_t count,
                                      std::uint8_t* buffer) const {
    const SnapshotFile& file = fileOf(kind);
    const auto size = static_cast<std::size_t>(file.recordSize);
    const auto wanted = static_cast<std::size_t>(count) * size;
    const auto start = static_cast<std::size_t>(std::max<std::int64_t>(first, 0)) * size;
    // The comparison comes first because the subtraction is unsigned and would wrap for a start
    // past the end. With 250 bytes of 100-byte records, first 2 and count 3: start is 200, wanted
    // 300, had 50, and the other 250 bytes become zeros.
    const std::size_t had = start < file.bytes.size() ? std::min(wanted, file.bytes.size() - start) : 0;
    if (had > 0) std::memcpy(buffer, file.bytes.data() + start, had);
    std::memset(buffer + had, 0, wanted - had);
    return had;
}

HeaderCount SnapshotSource::headerCount(RecordKind kind) const {
    // Every kind but marriage gets the individuals' count, so the answer has a meaning for those
    // two kinds alone.
    return kind == RecordKind::marriage ? held.marriageCount : held.individualCount;
}
