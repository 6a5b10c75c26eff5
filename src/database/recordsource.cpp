/*
 * Serves database records by kind and item number, either from the files of a directory or from a
 * snapshot in memory. Both sources take record sizes from the same table of kinds, and an item's
 * number times that size is its byte offset, because the header fills record 0. DirectorySource
 * opens its own handles on demand for runs and header counts, while SnapshotSource copies from
 * bytes it owns.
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
    // Reached only by a value outside the enumeration, as the switch covers all four kinds.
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

DirectorySource::DirectorySource(std::string databaseDir) : dir(std::move(databaseDir)) {}

DirectorySource::~DirectorySource() = default;

// The kind's enumeration value is the index into held, so that array needs a slot for each kind.
// The handle is opened on first use, which is why held is mutable; the reference stays good while
// the source lives.
DatabaseFile& DirectorySource::heldFile(RecordKind kind) const {
    std::unique_ptr<DatabaseFile>& file = held[static_cast<std::size_t>(kind)];
    if (!file) file = std::make_unique<DatabaseFile>(dir, fileNameOf(kind));
    return *file;
}

// This path does not touch the held handles, so a source used for single items alone opens none of
// them.
void DirectorySource::readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const {
    readRecordInto(dir, fileNameOf(kind), recordSizeOf(kind), itemNumber, record);
}

std::size_t DirectorySource::readItems(RecordKind kind, std::int64_t first, std::int64_t count,
                                       std::uint8_t* buffer) const {
    // As first is 64 bits wide, so is the offset; individual 3 starts at 3 * 92 = 276.
    const int size = recordSizeOf(kind);
    return heldFile(kind).readAt(first * size, buffer, static_cast<std::size_t>(count * size));
}

HeaderCount DirectorySource::headerCount(RecordKind kind) const {
    // Read afresh: the count as the file has it now.
    return readHeaderCountOf(heldFile(kind), recordSizeOf(kind));
}

// --- Bytes in memory -------------------------------------------------------

SnapshotSource::SnapshotSource(DatabaseSnapshot snapshot) : held(std::move(snapshot)) {}

void SnapshotSource::readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const {
    const auto size = static_cast<std::size_t>(recordSizeOf(kind));
    // Item 0 and negative numbers give nullptr too, so they read as zeros just like items past the
    // end.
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
    // Comparing start with the size first keeps the unsigned subtraction from wrapping. With 210
    // bytes of 21-byte records, items 8 to 11 start at 168 and want 84 bytes: 42 are copied and 42
    // zeroed.
    const std::size_t had = start < file.bytes.size() ? std::min(wanted, file.bytes.size() - start) : 0;
    if (had > 0) std::memcpy(buffer, file.bytes.data() + start, had);
    std::memset(buffer + had, 0, wanted - had);
    return had;
}

HeaderCount SnapshotSource::headerCount(RecordKind kind) const {
    // Any kind but marriage gets the individuals' count, fixed when the snapshot was taken.
    return kind == RecordKind::marriage ? held.marriageCount : held.individualCount;
}
