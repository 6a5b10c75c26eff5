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
#include <unordered_map>
#include <vector>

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

    // How many records of the kind the source holds after record 0 (a last
    // one cut short included), as far as a reference can name them.
    virtual std::int32_t recordsHeld(RecordKind kind) const = 0;

    // The file's name in messages: the path read.
    virtual std::string fileName(RecordKind kind) const = 0;

    // What an operation holds (ReadOperation): every read, or the runs of
    // records and the header counts alone (a scan).
    enum class Holding { everyRead, runs };
    // The reads of one operation (ReadOperation); a source in memory keeps
    // nothing for them.
    virtual void beginOperation(Holding) const {}
    virtual void endOperation(Holding) const {}
};

// The reads of one operation (a worksheet, an individual shown on the form,
// a command of the command line) from a source: while one is open a
// directory's files are each opened at their first read and read through
// that one handle, single records in pieces of 4 KiB each read once, until
// the outermost operation of the source ends. Nothing is kept across
// operations, so a database that another program changes between two
// operations is read as it is now. A scan (one search) holds only the handle
// of its runs of records: the individuals it offers are each an operation of
// their own.
class ReadOperation {
public:
    explicit ReadOperation(const RecordSource& source, RecordSource::Holding holding = RecordSource::Holding::everyRead)
        : source(source), holding(holding) {
        source.beginOperation(holding);
    }
    ~ReadOperation() { source.endOperation(holding); }
    ReadOperation(const ReadOperation&) = delete;
    ReadOperation& operator=(const ReadOperation&) = delete;

private:
    const RecordSource& source;
    RecordSource::Holding holding;
};

// The files of a database directory (code page 437, ready for
// databaseFilePath). Within an operation each file is opened once, at its
// first read: single records are read through pieces of it, runs of records
// and the header counts afresh through its handle; a scan's runs go through
// a handle the scan holds. Outside every operation each read opens and
// closes its file.
class DirectorySource final : public RecordSource {
public:
    explicit DirectorySource(std::string databaseDir);
    ~DirectorySource() override;

    void readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const override;
    std::size_t readItems(RecordKind kind, std::int64_t first, std::int64_t count, std::uint8_t* buffer) const override;
    HeaderCount headerCount(RecordKind kind) const override;
    std::int32_t recordsHeld(RecordKind kind) const override;
    std::string fileName(RecordKind kind) const override;
    void beginOperation(Holding holding) const override;
    void endOperation(Holding holding) const override;

    const std::string& databaseDir() const { return dir; }

private:
    // A file the operation holds, and the pieces of it read so far.
    struct HeldFile {
        std::unique_ptr<DatabaseFile> file;
        std::unordered_map<std::int64_t, std::vector<std::uint8_t>> pieces;
    };
    // The operation's file, opened at its first read; nullptr outside every
    // operation.
    DatabaseFile* heldFile(RecordKind kind) const;
    // The file for a run or a header: the operation's, else the scan's, else
    // opened into once for it.
    DatabaseFile& runFile(RecordKind kind, std::unique_ptr<DatabaseFile>& once) const;

    std::string dir;
    mutable int operations = 0;  // how deeply operations are nested
    mutable int scans = 0;       // and operations that hold runs alone
    mutable std::array<HeldFile, 4> held;
    mutable std::array<std::unique_ptr<DatabaseFile>, 4> scanned;
};

// For measuring what operations save: while set, every single record read
// opens and closes its file, in an operation or not, as reads were made
// before there were operations.
void setEveryReadOpensItsFile(bool everyReadOpens);

// A snapshot's bytes (database/snapshot.h): items 1 to what each file held
// when it was taken, zeros past them.
class SnapshotSource final : public RecordSource {
public:
    explicit SnapshotSource(DatabaseSnapshot snapshot);

    void readItem(RecordKind kind, std::int32_t itemNumber, std::uint8_t* record) const override;
    std::size_t readItems(RecordKind kind, std::int64_t first, std::int64_t count, std::uint8_t* buffer) const override;
    HeaderCount headerCount(RecordKind kind) const override;
    std::int32_t recordsHeld(RecordKind kind) const override { return fileOf(kind).itemsHeld; }
    std::string fileName(RecordKind kind) const override { return fileOf(kind).path; }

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
