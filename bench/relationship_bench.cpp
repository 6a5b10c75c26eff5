// How two people are related, in a database of 32767 individuals in one long
// line of families, beside reading its four files once: two people 20
// generations apart (a man and his ancestor), and the most a search costs
// there, two people found to be no blood kin only once one has been followed
// up through every generation above him, and then linked by marriage only
// through the line down from his father (a search of everyone linked).
#include "bench_databases.h"
#include "bench_process.h"

#include "database/fileset.h"
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "driver/channel.h"
#include "report/relationship.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// In the line of families, marriage m is of husband 3m - 2 and wife 3m - 1,
// and the second child 3m + 1 is the husband of the next: the first child of
// marriage 10019 has the husband of marriage 10019 - k for his ancestor k + 1
// generations up.
constexpr std::int32_t deepChild = 3 * 10019;
constexpr std::int32_t ancestorTwentyUp = 3 * 10000 - 2;
// A wife has no parents in the database: the wife of a marriage further down
// the line than the child's is no blood kin of his, as the search finds only
// once it has been up through all of his 10019 generations; she is his 879th
// great-nephew's wife.
constexpr std::int32_t wifeFurtherDown = 3 * 10900 - 1;

void relationshipToFile(benchmark::State& state, std::int32_t first, std::int32_t second) {
    const std::string& database = largeFamilyDatabase();
    const DatabaseCounts counts = OpenedDatabase::forTheProgram(database).counts();
    const std::string output = (std::filesystem::temp_directory_path() / "kinscribe-bench-relationship.txt").string();
    for (auto _ : state) {
        const DirectorySource source(database);
        FamilyNavigator family(source, counts);
        const ReadOperation reads(source);
        ChannelOpening file = openFileChannel(output, "RELATION.TXT");
        composeRelationship(family, first, second, reportDocument(*file.channel));
        finishReport(*file.channel);
    }
    std::filesystem::remove(output);
}

void relationshipReadFourFilesOnce(benchmark::State& state) {
    for (auto _ : state) readFourFiles(largeFamilyDatabase());
}
BENCHMARK(relationshipReadFourFilesOnce)->Unit(benchmark::kMillisecond);

void relationshipTwentyGenerationsApart(benchmark::State& state) {
    relationshipToFile(state, deepChild, ancestorTwentyUp);
}
BENCHMARK(relationshipTwentyGenerationsApart)->Unit(benchmark::kMillisecond);

void relationshipByMarriageOnlyAfterEveryGeneration(benchmark::State& state) {
    relationshipToFile(state, deepChild, wifeFurtherDown);
}
BENCHMARK(relationshipByMarriageOnlyAfterEveryGeneration)->Unit(benchmark::kMillisecond);

}  // namespace
