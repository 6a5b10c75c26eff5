// The family model over both sources: the links it gives, in the orders the
// reports use, and the damage it says, once each, on a damaged database.
#include "damaged_links.h"
#include "database/family.h"
#include "database/notestext.h"
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "database/snapshot.h"
#include "fixture_builder.h"
#include "platform/fatalerror.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Kind = Damage::Kind;
using Link = Damage::Link;

// Every walk a report makes, over every individual the counts name, twice.
std::vector<Damage> damageOfEveryWalk(FamilyNavigator& family, PastCount pastCount) {
    std::vector<Damage> said;
    family.reportDamageTo([&](const Damage& damage) { said.push_back(damage); });
    for (int round = 0; round < 2; ++round) {
        for (std::int32_t rin = 1; rin <= family.counts().individualCount; ++rin) {
            const IndividualRecord individual = family.individual(rin);
            family.parentsOf(individual, rin);
            for (const MarriageLink& marriage : family.marriagesOf(individual, rin, pastCount)) {
                if (marriage.pastCount) continue;
                std::vector<ChildLink> children;
                family.childChain(marriage.marriage.firstChildRin, marriage.marriageNo, children, pastCount);
            }
            family.notesText(individual.notesNo, rin);
        }
    }
    return said;
}

TEST(FamilyNavigatorTest, DamageIsSaidOnceEachFromEitherSource) {
    TempDir folder;
    buildFixture(folder.path, damagedLinksDatabase);
    // The snapshot holds the 17 individuals the file has; the directory is
    // taken at the header's count of 40, as the interactive program takes it.
    const DirectorySource directory(folder.prefix());
    const SnapshotSource snapshot(takeSnapshot(folder.prefix()));
    // What every walk meets, in the order the walks meet it. A deleted
    // individual's sex letter is no M: its marriages are walked as a wife's.
    const std::vector<Damage> inTheDirectory = {
        {Kind::chainReturns, Link::marriages, 1, 1}, {Kind::chainReturns, Link::children, 1, 6},
        {Kind::pastCount, Link::children, 2, 500},   {Kind::pastCount, Link::marriages, 3, 40},
        {Kind::deleted, Link::children, 3, 9},       {Kind::pastCount, Link::marriages, 4, -1},
        {Kind::pastCount, Link::parents, 5, 99},     {Kind::deleted, Link::spouse, 11, 12},
        {Kind::deleted, Link::spouse, 13, 13},       {Kind::deleted, Link::spouse, 14, 13},
        {Kind::deleted, Link::father, 15, 13},       {Kind::deleted, Link::mother, 15, 14},
        {Kind::chainReturns, Link::notes, 16, 1},
    };
    // Within the 17 individuals the file holds, marriage 6's husband 30 is
    // past the count too.
    std::vector<Damage> inTheSnapshot = inTheDirectory;
    inTheSnapshot.insert(inTheSnapshot.begin() + 3, {Kind::pastCount, Link::spouse, 2, 30});
    struct Case {
        const char* what;
        const RecordSource& source;
        DatabaseCounts counts;
        const std::vector<Damage>& expected;
    };
    const Case cases[] = {
        {"the directory at the header's counts", directory, OpenedDatabase::forTheProgram(folder.prefix()).counts(),
         inTheDirectory},
        {"the snapshot at what the files hold",
         snapshot,
         {snapshot.snapshot().individuals.itemsHeld, snapshot.snapshot().marriages.itemsHeld},
         inTheSnapshot},
    };
    for (const Case& c : cases) {
        FamilyNavigator family(c.source, c.counts);
        for (PastCount pastCount : {PastCount::follow, PastCount::end}) {
            EXPECT_EQ(damageOfEveryWalk(family, pastCount),
                      pastCount == PastCount::follow ? c.expected : std::vector<Damage>{})
                << c.what << ": each damage said once for the navigator's life";
        }
        // Without a report, nothing is said and the walks are the same.
        FamilyNavigator quiet(c.source, c.counts);
        const IndividualRecord man = quiet.individual(1);
        std::vector<std::int16_t> marriages;
        for (const MarriageLink& link : quiet.marriagesOf(man, 1)) marriages.push_back(link.marriageNo);
        EXPECT_EQ(marriages, (std::vector<std::int16_t>{1, 2})) << c.what << ": the chain ends where it comes back";
        std::vector<std::int16_t> children;
        for (const ChildLink& child : quiet.childrenOf(6, 1)) children.push_back(child.rin);
        EXPECT_EQ(children, (std::vector<std::int16_t>{7, 6})) << c.what << ": the last of the chain first";
    }
}

// A chain that runs on past the count: the worksheet follows it as the
// files hold it, the export ends it there.
TEST(FamilyNavigatorTest, ALinkPastTheCountIsFollowedOrEndsTheChain) {
    TempDir folder;
    buildFixture(folder.path, R"(
individual-count 2
person 1
  sex      M
person 2
  sex      F
person 3
  sex      M
person 4
  sex      F
person 5
  sex      M
marriage 1
  husband  1
  children 2, 3, 4, 5
)");
    const DirectorySource source(folder.prefix());
    FamilyNavigator family(source, OpenedDatabase::forTheProgram(folder.prefix()).counts());
    const struct {
        PastCount pastCount;
        std::size_t most;
        std::vector<std::int16_t> rins;
    } cases[] = {
        {PastCount::follow, wholeChain, {2, 3, 4, 5}},
        {PastCount::end, wholeChain, {2, 3}},
        {PastCount::follow, 3, {2, 3, 4}},
        {PastCount::follow, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<ChildLink> links;
        family.childChain(2, 1, links, c.pastCount, c.most);
        std::vector<std::int16_t> rins;
        for (const ChildLink& link : links) {
            rins.push_back(link.rin);
            EXPECT_EQ(link.pastCount, link.rin > 2) << link.rin;
        }
        EXPECT_EQ(rins, c.rins) << c.most;
    }
    // The worksheet's order: the first of the chain as far as the table
    // holds, the last of them first.
    std::vector<std::int16_t> shown;
    for (const ChildLink& child : family.childrenOf(2, 1, 3)) shown.push_back(child.rin);
    EXPECT_EQ(shown, (std::vector<std::int16_t>{4, 3, 2}));
}

// A chain of children longer than the links a walk looks through one by
// one, that comes back at its far end: found all the same, and a walk after
// it is not confused by the marks the first one left.
TEST(FamilyNavigatorTest, ALongChainThatComesBackEndsThere) {
    std::string description = "individual-count 200\n";
    for (int rin = 1; rin <= 200; ++rin) {
        description += "person " + std::to_string(rin) + "\n  sex M\n";
        description += "  set nextSiblingRin " + std::to_string(rin == 200 ? 100 : rin + 1) + "\n";
    }
    TempDir folder;
    buildFixture(folder.path, description);
    const DirectorySource source(folder.prefix());
    FamilyNavigator family(source, OpenedDatabase::forTheProgram(folder.prefix()).counts());
    std::vector<Damage> said;
    family.reportDamageTo([&](const Damage& damage) { said.push_back(damage); });
    std::vector<ChildLink> links;
    family.childChain(1, 7, links);
    EXPECT_EQ(links.size(), 200u);
    EXPECT_EQ(said, (std::vector<Damage>{{Kind::chainReturns, Link::children, 7, 100}}));
    family.childChain(150, 8, links);
    EXPECT_EQ(links.size(), 101u) << "150 to 200, then 100 to 149";
    EXPECT_EQ(links.back().rin, 149);
}

TEST(FamilyNavigatorTest, ASnapshotOfBytesReadsAsTheFilesWould) {
    TempDir folder;
    buildFixture(folder.path, damagedLinksDatabase);
    auto bytesOf = [&](const char* name) {
        std::vector<std::uint8_t> bytes = readFile(folder.prefix() + name);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string individuals = bytesOf(individualsFile);
    const SnapshotSource memory(
        snapshotOfFileBytes(individuals, bytesOf(marriagesFile), bytesOf(namesFile), bytesOf(notesFile)));
    const SnapshotSource disk(takeSnapshot(folder.prefix()));
    EXPECT_EQ(memory.snapshot().individualCount.counted, 40);
    EXPECT_EQ(memory.snapshot().individuals.itemsHeld, 17);
    for (RecordKind kind : {RecordKind::individual, RecordKind::marriage, RecordKind::name, RecordKind::notes}) {
        std::vector<std::uint8_t> fromMemory(20 * static_cast<std::size_t>(recordSizeOf(kind)));
        std::vector<std::uint8_t> fromDisk(fromMemory.size());
        EXPECT_EQ(memory.readItems(kind, 0, 20, fromMemory.data()), disk.readItems(kind, 0, 20, fromDisk.data()));
        EXPECT_EQ(fromMemory, fromDisk) << fileNameOf(kind);
    }
    FamilyNavigator family(memory, {17, 6});
    EXPECT_EQ(family.fullName(1), "WEBER");
    // The notes record links to itself: its text is read once.
    EXPECT_EQ(family.notesText(family.individual(16).notesNo, 16), std::string("Round and round.") + notesLineBreak);
    // A header cut short is said as the files' is.
    try {
        snapshotOfFileBytes(individuals.substr(0, 20), "", "", "");
        ADD_FAILURE() << "a header of 20 bytes was taken";
    } catch (const FatalError& failure) {
        EXPECT_EQ(failure.commandLineMessage,
                  "cannot read the database file INDIV2.DAT: the header is 20 bytes long, shorter than 21 bytes");
    }
}

}  // namespace
