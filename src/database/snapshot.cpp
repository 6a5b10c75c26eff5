#include "database/snapshot.h"

#include "platform/files.h"

#include <algorithm>

namespace {

// Items 1 to the limit, as far as the file goes, read in one pass.
SnapshotFile readItems(DatabaseFile& file, int recordSize, std::int32_t limit) {
    SnapshotFile items;
    items.path = file.unixPath;
    items.recordSize = recordSize;
    items.itemsHeld = limit;
    items.bytes.resize(static_cast<std::size_t>(items.itemsHeld + 1) * static_cast<std::size_t>(recordSize));
    file.readAt(0, items.bytes.data(), items.bytes.size());
    return items;
}

// All that a reference can name, as far as the file goes.
SnapshotFile readReferencedItems(DatabaseFile& file, int recordSize) {
    const std::int64_t held = std::min<std::int64_t>(recordsAfterHeader(file, recordSize), highestReference);
    return readItems(file, recordSize, static_cast<std::int32_t>(held));
}

}  // namespace

DatabaseSnapshot takeSnapshot(std::string_view databaseDir) {
    DatabaseSnapshot snapshot;
    {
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
        snapshot.names = readReferencedItems(names, nameRecordSize);
    }
    {
        DatabaseFile notes(databaseDir, notesFile);
        snapshot.notes = readReferencedItems(notes, notesRecordSize);
    }
    return snapshot;
}
