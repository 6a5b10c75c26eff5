// Where a database's records come from: the four files of a directory, read
// as they are on disk, or their bytes held in memory (a snapshot, a test's or
// a fuzzer's database). Whoever reads records reads them through a source.
#pragma once

#include "database/fileset.h"
#include "database/snapshot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum class RecordKind { individual, marriage, name, notes };

// The size of a kind's records, and the file that holds them.
int recordSizeOf(RecordKind kind);
const char* fileNameOf(RecordKind kind);

class RecordSource {
public:
    virtual ~RecordSource() = default;

    // Item itemNumber (record itemNumber + 1) into record, recordSizeOf(kind)
    // bytes: zeros where the source has none (past the end, a negative item).
    // A file that cannot be read ends the run (FatalError), as every database
    // read does.
    virtual void readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const = 0;

    // Items first to first + count - 1 one after the other into buffer, for a
    // job that goes through a file: how many of the bytes the source had; the
    // rest is zeros.
    virtual std::size_t readItems(RecordKind kind, std::int64_t first, std::int64_t count,
                                  std::uint8_t* buffer) const = 0;

    // The header's count of INDIV2.DAT or MARR2.DAT beside what the file holds.
    virtual HeaderCount headerCount(RecordKind kind) const = 0;
};

// The files of a database directory (code page 437, ready for
// databaseFilePath). Single records go through the read scope in force
// (database/fileset.h); runs of records and the header counts are read
// afresh through a handle the source opens at its first such read and keeps
// while it lives.
class DirectorySource final : public RecordSource {
public:
    explicit DirectorySource(std::string databaseDir);
    ~DirectorySource() override;

    void readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const override;
    std::size_t readItems(RecordKind kind, std::int64_t first, std::int64_t count, std::uint8_t* buffer) const override;
    HeaderCount headerCount(RecordKind kind) const override;

    const std::string& databaseDir() const { return dir; }

private:
    DatabaseFile& heldFile(RecordKind kind) const;

    std::string dir;
    mutable std::array<std::unique_ptr<DatabaseFile>, 4> held;
};

// A snapshot's bytes (database/snapshot.h): items 1 to what each file held
// when it was taken, zeros past them.
class SnapshotSource final : public RecordSource {
public:
    explicit SnapshotSource(DatabaseSnapshot snapshot);

    void readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const override;
    std::size_t readItems(RecordKind kind, std::int64_t first, std::int64_t count, std::uint8_t* buffer) const override;
    HeaderCount headerCount(RecordKind kind) const override;

    // The bytes of an item the snapshot holds, to be read in place; nullptr
    // for any other number.
    const std::uint8_t* itemBytes(RecordKind kind, std::int32_t itemNumber) const {
        return snapshotItem(fileOf(kind), itemNumber);
    }
    const DatabaseSnapshot& snapshot() const { return held; }

private:
    const SnapshotFile& fileOf(RecordKind kind) const {
        switch (kind) {
        case RecordKind::individual: return held.individuals;
        case RecordKind::marriage: return held.marriages;
        case RecordKind::name: return held.names;
        case RecordKind::notes: break;
        }
        return held.notes;
    }

    DatabaseSnapshot held;
};
