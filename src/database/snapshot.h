// The four database files read whole, each once, for a job that goes through
// every record (the GEDCOM export): the records as they were at that moment,
// and how many of them each file holds.
#pragma once

#include "database/fileset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One file's records: item n (1 to itemsHeld) at byte n * recordSize. A
// last record cut short reads as zero where the file ends.
struct SnapshotFile {
    std::string path;  // the Unix path read, for messages
    int recordSize = 0;
    std::int32_t itemsHeld = 0;
    std::vector<std::uint8_t> bytes;
};

struct DatabaseSnapshot {
    DatabaseCounts counts;  // as the headers say
    HeaderCount individualCount;
    HeaderCount marriageCount;
    // RINs 1 to the count, as far as the file goes, 32767 at most
    SnapshotFile individuals;
    // marriages 1 to the count, as far as the file goes, 32767 at most
    SnapshotFile marriages;
    SnapshotFile names;  // texts 1 to 32767, as far as the file goes
    SnapshotFile notes;  // notes records 1 to 32767, as far as the file goes
};

// A missing or unreadable file, or a header shorter than 21 bytes, ends the
// job with the message every database read gives.
DatabaseSnapshot takeSnapshot(std::string_view databaseDir);

// The same of the four files' bytes as they would be on disk, header records
// included, for tests and fuzzers; the files are named by their names alone.
DatabaseSnapshot snapshotOfFileBytes(std::string_view individuals, std::string_view marriages, std::string_view names,
                                     std::string_view notes);

// The bytes of an item the file holds; nullptr for any other number.
inline const std::uint8_t* snapshotItem(const SnapshotFile& file, std::int32_t item) {
    if (item < 1 || item > file.itemsHeld) return nullptr;
    return file.bytes.data() + static_cast<std::size_t>(item) * static_cast<std::size_t>(file.recordSize);
}
