#include "database/snapshot.h"

#include "platform/files.h"

#include <algorithm>
#include <limits>

namespace {

// References stored in records are 16-bit: nothing names an item past this.
constexpr std::int32_t highestReference = std::numeric_limits<std::int16_t>::max();

// Items 1 to the limit, as far as the file goes, read in one pass.
SnapshotFile readItems(DatabaseFile& file, int recordSize, std::int64_t limit) {
    SnapshotFile items;
    items.recordSize = recordSize;
    const std::int64_t records = (fileSize(file.fd) + recordSize - 1) / recordSize;
    items.itemsHeld = static_cast<std::int32_t>(std::max<std::int64_t>(std::min(records - 1, limit), 0));
    items.bytes.resize(static_cast<std::size_t>(items.itemsHeld + 1) * static_cast<std::size_t>(recordSize));
    file.readAt(0, items.bytes.data(), items.bytes.size());
    return items;
}

} // namespace

DatabaseSnapshot takeSnapshot(std::string_view databaseDir) {
    DatabaseSnapshot snapshot;
    {
        DatabaseFile individuals(databaseDir, individualsFile);
        snapshot.counts.individualCount = readHeaderCount(individuals);
        snapshot.individuals = readItems(individuals, individualRecordSize, snapshot.counts.individualCount);
    }
    {
        DatabaseFile marriages(databaseDir, marriagesFile);
        snapshot.counts.marriageCount = readHeaderCount(marriages);
        snapshot.marriages = readItems(marriages, marriageRecordSize, snapshot.counts.marriageCount);
    }
    {
        DatabaseFile names(databaseDir, namesFile);
        snapshot.names = readItems(names, nameRecordSize, highestReference);
    }
    {
        DatabaseFile notes(databaseDir, notesFile);
        snapshot.notes = readItems(notes, notesRecordSize, highestReference);
    }
    return snapshot;
}
