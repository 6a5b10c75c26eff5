// A database opened once, by the program's start or by a command: where its
// records come from, its counts, the family navigator over them, the texts
// of its names, and the reads of one operation at a time. Everything that
// reads the database reads it through this value (or the navigator it gives).
#pragma once

#include "database/family.h"
#include "database/fileset.h"
#include "database/recordsource.h"
#include "database/snapshot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A warning of a count that cannot be taken as it stands: the file's path,
// ": " and what headerCountWarning says.
using CountWarning = std::function<void(const std::string&)>;

class OpenedDatabase {
public:
    // The files of a directory (code page 437, ready for databaseFilePath),
    // read as they are on disk at each operation, the counts as the headers
    // say: the interactive program, which shows what the records say and
    // takes a RIN up to the header's count.
    static OpenedDatabase forTheProgram(std::string databaseDir);
    // The same for one command of the command line, whose whole life is one
    // operation; the counts no more than the files hold, each header whose
    // count cannot be taken as it stands warned of as it is read.
    static OpenedDatabase forACommand(std::string databaseDir, const CountWarning& warn = {});
    // The four files read whole, once, now (a job that reads every record:
    // the export, the site, the name list); the counts no more than the
    // files hold, warned of as forACommand does.
    static OpenedDatabase wholeFilesOf(std::string_view databaseDir, const CountWarning& warn = {});
    // Files held in memory (tests, fuzzers, benchmarks): a snapshot or the
    // four files' bytes as on disk, header records included; the counts no
    // more than the files hold.
    static OpenedDatabase ofSnapshot(DatabaseSnapshot snapshot);
    static OpenedDatabase ofFileBytes(std::string_view individuals, std::string_view marriages, std::string_view names,
                                      std::string_view notes);

    OpenedDatabase(OpenedDatabase&& other) noexcept;
    OpenedDatabase& operator=(OpenedDatabase&&) = delete;
    OpenedDatabase(const OpenedDatabase&) = delete;
    OpenedDatabase& operator=(const OpenedDatabase&) = delete;
    ~OpenedDatabase();

    const RecordSource& source() const { return *records; }
    FamilyNavigator& family() { return navigator; }
    const FamilyNavigator& family() const { return navigator; }
    // The counts within which the navigator takes references as sound.
    const DatabaseCounts& counts() const { return navigator.counts(); }
    // The headers' counts as they were read at the opening, beside what
    // their files held.
    const HeaderCount& individualHeader() const { return individuals; }
    const HeaderCount& marriageHeader() const { return marriages; }
    // What the opening warned of, in the order it was said.
    const std::vector<std::string>& countWarnings() const { return warnings; }
    // The directory the database was opened in; empty for one in memory.
    const std::string& directory() const { return dir; }

    // The text of a text number (0 and below: the empty text), and the
    // number of a text by the names' tree (findTextNumber, database/names.h).
    std::string text(std::int16_t textRef) const { return navigator.text(textRef); }
    std::optional<std::int16_t> textNumber(std::string_view text) const;
    // The same in the code page's capitals (findTextNumberInCapitals).
    std::optional<std::int16_t> textNumberInCapitals(std::string_view text) const;

    // One operation's reads (database/recordsource.h): a worksheet, an
    // individual shown, a look-up of a text; or a scan's runs of records.
    [[nodiscard]] ReadOperation readOperation() const { return ReadOperation(*records); }
    [[nodiscard]] ReadOperation scanOperation() const { return ReadOperation(*records, RecordSource::Holding::runs); }

private:
    // The counts the navigator takes: as the headers say, or no more than
    // the files hold, with the warnings of those not taken as they stand.
    enum class CountsTaken { asTheHeadersSay, withinTheFiles };
    struct Headers {
        HeaderCount individuals;
        HeaderCount marriages;
        DatabaseCounts counts;
        std::vector<std::string> warnings;
    };
    static Headers readHeaders(const RecordSource& source, CountsTaken taken, const CountWarning& warn);
    OpenedDatabase(std::unique_ptr<RecordSource> source, std::string directory, Headers headers, bool oneOperation);

    std::unique_ptr<RecordSource> records;
    std::string dir;
    bool wholeLifeOneOperation = false;  // the operation begun at the opening ends with the value
    HeaderCount individuals;
    HeaderCount marriages;
    std::vector<std::string> warnings;
    FamilyNavigator navigator;
};
