#include "database/opendatabase.h"
#include "driver/channel.h"
#include "fixture_builder.h"
#include "headless.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Three people and a marriage; the headers' counts are set by each test.
const std::string family = "person 1\n surname Weber\n given Hans\n sex M\n note Clockmaker.\n"
                           "person 2\n surname Roth\n given Lena\n sex F\n"
                           "person 3\n surname Weber\n given Eva\n sex F\n"
                           "marriage 1\n husband 1\n wife 2\n children 3\n";

std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class OpenedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }
    TempDir folder;
};

// The same records, names and counts whether the database is read from its
// directory, from its files read whole, or from their bytes.
TEST_F(OpenedDatabaseTest, TheSameDatabaseFromItsDirectoryItsWholeFilesAndItsBytes) {
    const FixtureFiles files = buildFixture(folder.path, family);
    OpenedDatabase fromBytes = OpenedDatabase::ofFileBytes(bytesOf(files.individuals), bytesOf(files.marriages),
                                                           bytesOf(files.names), bytesOf(files.notes));
    OpenedDatabase opened[] = {OpenedDatabase::forTheProgram(folder.prefix()),
                               OpenedDatabase::forACommand(folder.prefix()),
                               OpenedDatabase::wholeFilesOf(folder.prefix()), std::move(fromBytes)};
    const char* const ways[] = {"for the program", "for a command", "whole files", "bytes"};
    for (std::size_t i = 0; i < std::size(opened); ++i) {
        SCOPED_TRACE(ways[i]);
        OpenedDatabase& database = opened[i];
        const ReadOperation reads = database.readOperation();
        EXPECT_EQ(database.counts(), (DatabaseCounts{3, 1}));
        EXPECT_EQ(database.countWarnings(), std::vector<std::string>{});
        EXPECT_EQ(database.family().fullName(3), "Eva WEBER");
        const std::optional<std::int16_t> roth = database.textNumber("ROTH");
        ASSERT_TRUE(roth.has_value());
        EXPECT_EQ(database.text(*roth), "Roth");
        EXPECT_EQ(database.family().individual(2).surnameRef, *roth);
        EXPECT_EQ(database.textNumber("Rot"), std::nullopt);
        const std::vector<MarriageLink> marriages = database.family().marriagesOf(database.family().individual(1), 1);
        ASSERT_EQ(marriages.size(), 1u);
        EXPECT_EQ(marriages[0].spouseRin, 2);
        EXPECT_EQ(database.family().notesText(database.family().individual(1).notesNo, 1).find("Clockmaker."), 0u);
        EXPECT_EQ(database.directory(), i == 3 ? "" : folder.prefix());
    }
}

// A command takes no more than the files hold and says so once for each
// header, as it reads it; the interactive program takes the headers' counts
// as they stand and says nothing.
TEST_F(OpenedDatabaseTest, TheCountsAreClampedOnceAndEachWarnedOnce) {
    const struct {
        const char* header;
        DatabaseCounts clamped;
        DatabaseCounts asTheHeadersSay;
        std::vector<std::string> warnings;  // after the folder
    } cases[] = {
        {"", {3, 1}, {3, 1}, {}},
        {"individual-count 2\n", {2, 1}, {2, 1}, {}},
        {"individual-count -4\n", {0, 1}, {-4, 1}, {}},
        {"individual-count 40\nmarriage-count 9\n",
         {3, 1},
         {40, 9},
         {"INDIV2.DAT: the header counts 40 individuals, the file holds 3; the others are left out",
          "MARR2.DAT: the header counts 9 marriages, the file holds 1; the others are left out"}},
        {"marriage-count none\n",
         {3, 0},
         {3, 0},
         {"MARR2.DAT: the header holds no count: the database says it holds no marriages"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        TempDir scratch;
        const FixtureFiles files = buildFixture(scratch.path, family + c.header);
        std::vector<std::string> expected;
        for (const std::string& warning : c.warnings) expected.push_back(scratch.prefix() + warning);

        std::vector<std::string> said;
        const OpenedDatabase command = OpenedDatabase::forACommand(
            scratch.prefix(), [&said](const std::string& warning) { said.push_back(warning); });
        EXPECT_EQ(command.counts(), c.clamped);
        EXPECT_EQ(said, expected);
        EXPECT_EQ(command.countWarnings(), expected);

        said.clear();
        const OpenedDatabase whole = OpenedDatabase::wholeFilesOf(
            scratch.prefix(), [&said](const std::string& warning) { said.push_back(warning); });
        EXPECT_EQ(whole.counts(), c.clamped);
        EXPECT_EQ(said, expected);

        const OpenedDatabase program = OpenedDatabase::forTheProgram(scratch.prefix());
        EXPECT_EQ(program.counts(), c.asTheHeadersSay);
        EXPECT_EQ(program.countWarnings(), std::vector<std::string>{});
        EXPECT_EQ(program.individualHeader().usable(), c.clamped.individualCount);

        // Bytes name their files alone.
        const OpenedDatabase bytes = OpenedDatabase::ofFileBytes(bytesOf(files.individuals), bytesOf(files.marriages),
                                                                 bytesOf(files.names), bytesOf(files.notes));
        EXPECT_EQ(bytes.counts(), c.clamped);
        EXPECT_EQ(bytes.countWarnings(), c.warnings);
    }
}

// The interactive program holds no file between operations, so a database
// changed between two of them is read as it is now; a command's whole life
// is one operation, each file opened once for it.
TEST_F(OpenedDatabaseTest, TheProgramKeepsNothingBetweenOperationsAndACommandIsOne) {
    buildFixture(folder.path, family);
    const std::size_t before = openDescriptorCount();
    {
        const OpenedDatabase program = OpenedDatabase::forTheProgram(folder.prefix());
        EXPECT_EQ(openDescriptorCount(), before);
        {
            const ReadOperation reads = program.readOperation();
            EXPECT_EQ(program.family().fullName(1), "Hans WEBER");
            EXPECT_EQ(openDescriptorCount(), before + 2);
        }
        EXPECT_EQ(openDescriptorCount(), before);
        buildFixture(folder.path, "person 1\n surname Vogt\n given Hans\n sex M\n");
        const ReadOperation reads = program.readOperation();
        EXPECT_EQ(program.family().fullName(1), "Hans VOGT");
    }
    EXPECT_EQ(openDescriptorCount(), before);
    {
        const OpenedDatabase command = OpenedDatabase::forACommand(folder.prefix());
        EXPECT_EQ(openDescriptorCount(), before + 2) << "the headers' files are held for the command";
        EXPECT_EQ(command.family().fullName(1), "Hans VOGT");
        command.family().individual(1);
        EXPECT_EQ(openDescriptorCount(), before + 3);
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

// A scan holds the handle of its runs for the whole search; each individual
// it shows is an operation of its own, whose files close when it ends.
TEST_F(OpenedDatabaseTest, AScanHoldsItsRunsAndTheIndividualsItShowsAreOperationsOfTheirOwn) {
    buildFixture(folder.path, family);
    const OpenedDatabase database = OpenedDatabase::forTheProgram(folder.prefix());
    const std::size_t before = openDescriptorCount();
    {
        const ReadOperation scan = database.scanOperation();
        std::vector<std::uint8_t> run(3 * individualRecordSize);
        EXPECT_EQ(database.source().readItems(RecordKind::individual, 1, 3, run.data()), run.size());
        database.source().headerCount(RecordKind::individual);
        EXPECT_EQ(openDescriptorCount(), before + 1);
        {
            const ReadOperation shown = database.readOperation();
            EXPECT_EQ(database.text(database.family().individual(2).surnameRef), "Roth");
            EXPECT_EQ(openDescriptorCount(), before + 3);
        }
        EXPECT_EQ(openDescriptorCount(), before + 1);
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

// A sink that notes how many descriptors are open at each piece.
struct DescriptorWatch final : DocumentSink {
    void add(const DocumentPiece&) override { most = std::max(most, openDescriptorCount()); }
    std::size_t most = 0;
};

// A worksheet composed by the interactive program is one operation: each of
// the four files open once while it is composed, none after.
TEST_F(OpenedDatabaseTest, AWorksheetIsOneOperation) {
    buildFixture(folder.path, family);
    OpenedDatabase database = OpenedDatabase::forTheProgram(folder.prefix());
    const std::size_t before = openDescriptorCount();
    DescriptorWatch watch;
    composeReport(WorksheetRequest{database, 1, true}, {ReportKind::worksheet, 1, 0}, watch);
    EXPECT_EQ(watch.most, before + 4);
    EXPECT_EQ(openDescriptorCount(), before);
}

}  // namespace
