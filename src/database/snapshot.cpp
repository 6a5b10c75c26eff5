/*
 * Builds a DatabaseSnapshot from the four database files or from their bytes in memory. For
 * individuals and marriages the header count is read first, because it limits how many items are
 * held; names and notes are limited by the file's length and the highest number a reference can
 * have. Both ways keep the header record in the buffer, so snapshotItem can find item n at n times
 * the record size.
 */
#include "database/snapshot.h"

#include "platform/fatalerror.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>

namespace {

// Items 1 to the limit, as far as the file goes, read in one pass.
SnapshotFile readItems(DatabaseFile& file, int recordSize, std::int32_t limit) {
    SnapshotFile items;
    items.path = file.unixPath;
    items.recordSize = recordSize;
    items.itemsHeld = limit;
    // The extra record is the header: with a limit of 3 and 92-byte records the buffer has 368
    // bytes, and item 3 fills the last 92. The resize zeroes the buffer before the read.
    items.bytes.resize(static_cast<std::size_t>(items.itemsHeld + 1) * static_cast<std::size_t>(recordSize));
    file.readAt(0, items.bytes.data(), items.bytes.size());
    return items;
}

// All that a reference can name, as far as the file goes.
SnapshotFile readReferencedItems(DatabaseFile& file, int recordSize) {
    // The cap also makes the cast to 32 bits below lossless.
    const std::int64_t held = std::min<std::int64_t>(recordsAfterHeader(file, recordSize), highestReference);
    return readItems(file, recordSize, static_cast<std::int32_t>(held));
}

// Items 1 to the limit of a file's bytes held in memory.
SnapshotFile itemsOfBytes(const char* fileName, std::string_view bytes, int recordSize, std::int32_t limit) {
    SnapshotFile items;
    items.path = fileName;
    items.recordSize = recordSize;
    items.itemsHeld = limit;
    // Zeroing the whole buffer first makes a last record that is cut short end in zeros.
    items.bytes.assign(static_cast<std::size_t>(limit + 1) * static_cast<std::size_t>(recordSize), 0);
    // Taking the smaller size keeps the copy inside both buffers; bytes past the limit are left
    // out.
    std::memcpy(items.bytes.data(), bytes.data(), std::min(bytes.size(), items.bytes.size()));
    return items;
}

HeaderCount headerCountOfBytes(const char* fileName, std::string_view bytes, int recordSize) {
    constexpr std::size_t headerLength = 21;
    // This test must come before the count field is cut out below, which needs bytes 1 to 10 to be
    // there.
    if (bytes.size() < headerLength) {
        const std::string reason =
            "the header is " + std::to_string(bytes.size()) + " bytes long, shorter than 21 bytes";
        // The failure carries two wordings of the same reason, the second for the command line, so
        // a change to one belongs in the other as well.
        FatalError failure(std::string("Cannot read the database file ") + fileName + ": " + reason);
        failure.commandLineMessage = std::string("cannot read the database file ") + fileName + ": " + reason;
        throw failure;
    }
    return headerCountOfField(bytes.substr(1, 10), static_cast<std::int64_t>(bytes.size()), recordSize);
}

std::int32_t referencedItemsOfBytes(std::string_view bytes, int recordSize) {
    // Only recordsInFile is used from the result, because names and notes are not limited by a
    // count in their header.
    const std::int64_t held = headerCountOfField("", static_cast<std::int64_t>(bytes.size()), recordSize).recordsInFile;
    return static_cast<std::int32_t>(std::min<std::int64_t>(held, highestReference));
}

}  // namespace

DatabaseSnapshot snapshotOfFileBytes(std::string_view individuals, std::string_view marriages, std::string_view names,
                                     std::string_view notes) {
    DatabaseSnapshot snapshot;
    // Individuals are checked first, so when both headers are too short the error names the
    // individuals file. The lengths of the names and notes headers are not checked here.
    snapshot.individualCount = headerCountOfBytes(individualsFile, individuals, individualRecordSize);
    // counts keeps the figure the header gives, while usable() decides how many items are held, so
    // the two can differ.
    snapshot.counts.individualCount = snapshot.individualCount.counted;
    snapshot.individuals =
        itemsOfBytes(individualsFile, individuals, individualRecordSize, snapshot.individualCount.usable());
    snapshot.marriageCount = headerCountOfBytes(marriagesFile, marriages, marriageRecordSize);
    snapshot.counts.marriageCount = snapshot.marriageCount.counted;
    snapshot.marriages = itemsOfBytes(marriagesFile, marriages, marriageRecordSize, snapshot.marriageCount.usable());
    snapshot.names = itemsOfBytes(namesFile, names, nameRecordSize, referencedItemsOfBytes(names, nameRecordSize));
    snapshot.notes = itemsOfBytes(notesFile, notes, notesRecordSize, referencedItemsOfBytes(notes, notesRecordSize));
    return snapshot;
}

DatabaseSnapshot takeSnapshot(std::string_view databaseDir) {
    DatabaseSnapshot snapshot;
    {
        // The count and the records come from the same open file. Each block ends the life of its
        // DatabaseFile before the next one is made, and the snapshot keeps its own copy of the
        // bytes.
        DatabaseFile individuals(databaseDir, individualsFile);
        snapshot.individualCount = readHeaderCountOf(individuals, individualRecordSize);
        snapshot.counts.individualCount = snapshot.individualCount.counted;
        snapshot.individuals = readItems(individuals, individualRecordSize, snapshot.individualCount.usable());
    }
    {
        DatabaseFile marriages(databaseDir, marriagesFile);
        snapshot.marriageCount = readHeaderCountOf(marriages, marriageRecordSize);
        snapshot.counts.marriageCount = snapshot.marriageCount.counted;
        snapshot.marriages = readItems(marriages, marriageRecordSize, snapshot.marriageCount.usable());
    }
    {
        DatabaseFile names(databaseDir, namesFile);
        // No header count is read here: a reference may name any text the file holds, up to
        // highestReference.
        snapshot.names = readReferencedItems(names, nameRecordSize);
    }
    {
        DatabaseFile notes(databaseDir, notesFile);
        snapshot.notes = readReferencedItems(notes, notesRecordSize);
    }
    return snapshot;
}
