/*
 * Opens a database from a directory, from a snapshot or from file bytes, and ties the record
 * source, the header counts and the family navigator into one object. Each way of opening makes
 * its source first, reads the headers from it and then hands both to the private constructor. The
 * ways differ in whether counts are held to what the files can bear, and in how long a read
 * operation lasts. Text lookups go straight to the source.
 */
#include "database/opendatabase.h"

#include "database/names.h"

#include <tuple>
#include <utility>

OpenedDatabase::Headers OpenedDatabase::readHeaders(const RecordSource& source, CountsTaken taken,
                                                    const CountWarning& warn) {
    Headers headers;
    const bool withinTheFiles = taken == CountsTaken::withinTheFiles;
    // Each count is warned of as it is read, before the next file is opened.
    const std::tuple<RecordKind, HeaderCount&, std::int32_t&, const char*> kinds[] = {
        {RecordKind::individual, headers.individuals, headers.counts.individualCount, "individuals"},
        {RecordKind::marriage, headers.marriages, headers.counts.marriageCount, "marriages"}};
    // The tuples hold references into headers, so assigning to count and navigatorCount fills the
    // result itself.
    for (const auto& [kind, count, navigatorCount, items] : kinds) {
        count = source.headerCount(kind);
        navigatorCount = withinTheFiles ? count.usable() : count.counted;
        // Counts taken as the headers say are passed on unchecked, and leave the warnings empty.
        if (!withinTheFiles) continue;
        if (std::string warning = headerCountWarning(count, items); !warning.empty()) {
            headers.warnings.push_back(source.fileName(kind) + ": " + warning);
            // The warning is kept in the headers even when no callback was given.
            if (warn) warn(headers.warnings.back());
        }
    }
    return headers;
}

// The navigator is built on *records, not on the parameter, which is null once moved from.
OpenedDatabase::OpenedDatabase(std::unique_ptr<RecordSource> source, std::string directory, Headers headers,
                               bool oneOperation)
    : records(std::move(source)), dir(std::move(directory)), wholeLifeOneOperation(oneOperation),
      individuals(headers.individuals), marriages(headers.marriages), warnings(std::move(headers.warnings)),
      navigator(*records, headers.counts) {}

// Moving the pointer leaves the source itself where it is on the heap, so the navigator's source
// keeps its address. The flag is cleared in the object moved from, so that the operation is ended
// once, by the new owner.
OpenedDatabase::OpenedDatabase(OpenedDatabase&& other) noexcept
    : records(std::move(other.records)), dir(std::move(other.dir)),
      wholeLifeOneOperation(std::exchange(other.wholeLifeOneOperation, false)), individuals(other.individuals),
      marriages(other.marriages), warnings(std::move(other.warnings)), navigator(std::move(other.navigator)) {}

OpenedDatabase::~OpenedDatabase() {
    // Matches the beginOperation in forACommand, with the same holding; for objects opened
    // otherwise the flag is false and nothing is ended.
    if (wholeLifeOneOperation && records) records->endOperation(RecordSource::Holding::everyRead);
}

OpenedDatabase OpenedDatabase::forTheProgram(std::string databaseDir) {
    auto source = std::make_unique<DirectorySource>(databaseDir);
    Headers headers;
    {
        // The headers are read in one operation: each file opened once.
        const ReadOperation opening(*source);
        // The block makes the operation end before the source is moved into the object below.
        headers = readHeaders(*source, CountsTaken::asTheHeadersSay, {});
    }
    return OpenedDatabase(std::move(source), std::move(databaseDir), std::move(headers), false);
}

OpenedDatabase OpenedDatabase::forACommand(std::string databaseDir, const CountWarning& warn) {
    auto source = std::make_unique<DirectorySource>(databaseDir);
    // The command's one operation begins with its headers: each file is
    // opened once for the whole command.
    source->beginOperation(RecordSource::Holding::everyRead);
    Headers headers = readHeaders(*source, CountsTaken::withinTheFiles, warn);
    // True hands the operation begun above to the object, whose destructor ends it.
    return OpenedDatabase(std::move(source), std::move(databaseDir), std::move(headers), true);
}

OpenedDatabase OpenedDatabase::wholeFilesOf(std::string_view databaseDir, const CountWarning& warn) {
    auto source = std::make_unique<SnapshotSource>(takeSnapshot(databaseDir));
    Headers headers = readHeaders(*source, CountsTaken::withinTheFiles, warn);
    return OpenedDatabase(std::move(source), std::string(databaseDir), std::move(headers), false);
}

OpenedDatabase OpenedDatabase::ofSnapshot(DatabaseSnapshot snapshot) {
    auto source = std::make_unique<SnapshotSource>(std::move(snapshot));
    Headers headers = readHeaders(*source, CountsTaken::withinTheFiles, {});
    // A snapshot comes with no directory, so the object's is empty.
    return OpenedDatabase(std::move(source), "", std::move(headers), false);
}

OpenedDatabase OpenedDatabase::ofFileBytes(std::string_view individuals, std::string_view marriages,
                                           std::string_view names, std::string_view notes) {
    return ofSnapshot(snapshotOfFileBytes(individuals, marriages, names, notes));
}

std::optional<std::int16_t> OpenedDatabase::textNumber(std::string_view text) const {
    return findTextNumber(*records, text);
}

std::optional<std::int16_t> OpenedDatabase::textNumberInCapitals(std::string_view text) const {
    return findTextNumberInCapitals(*records, text);
}
