// The name list on 32767 individuals: built from the database files as F3
// builds it, beside reading the four files once; one key at its filter line,
// filtered and drawn; and find --name as a whole process, beside reading
// INDIV2.DAT and NAME2.DAT once as a process.
#include "bench_databases.h"
#include "bench_process.h"

#include "database/family.h"
#include "database/fileset.h"
#include "database/opendatabase.h"
#include "database/snapshot.h"
#include "headless.h"
#include "search/databasecheck.h"
#include "search/findinglistscreen.h"
#include "search/namelist.h"
#include "search/namelistscreen.h"

#include <benchmark/benchmark.h>

namespace {

NameList nameListOf(const std::string& database) {
    const SnapshotSource source(takeSnapshot(database));
    const FamilyNavigator family(source, source.snapshot().counts);
    return buildNameList(family);
}

// F3 to the list ready: the four files read whole, each record's names
// looked up, folded and sorted.
void nameListBuilt(benchmark::State& state) {
    const std::string& database = largeDatabase();
    for (auto _ : state) {
        NameList list = nameListOf(database);
        benchmark::DoNotOptimize(list.entries.data());
    }
}
BENCHMARK(nameListBuilt)->Unit(benchmark::kMillisecond);

void readFourFilesBesideTheNameList(benchmark::State& state) {
    for (auto _ : state) readFourFiles(largeDatabase());
}
BENCHMARK(readFourFilesBesideTheNameList)->Unit(benchmark::kMillisecond);

// The list shown with "given7 " typed, then one key more ("s", so that
// "given7 s" keeps the 110 Given7, Given70 to Given79 of every surname),
// then Esc: the list drawn whole, then one key filtered over all 32767 and
// drawn; so an upper bound of one key's answer.
void oneKeyFilteredAndDrawn(benchmark::State& state) {
    const NameList list = nameListOf(largeDatabase());
    headless::reset();
    for (auto _ : state) {
        NameListView view;
        view.filter = "given7 ";
        headless::pushKeys({'s', keys::escape});
        benchmark::DoNotOptimize(pickFromNameList(list, view));
    }
}
BENCHMARK(oneKeyFilteredAndDrawn)->Unit(benchmark::kMillisecond);

// The same filter alone, without a screen.
void oneFilterOfTheList(benchmark::State& state) {
    const NameList list = nameListOf(largeDatabase());
    std::vector<std::size_t> matches;
    for (auto _ : state) {
        filterNameList(list, parseNameQuery("given7 s"), matches);
        benchmark::DoNotOptimize(matches.data());
    }
}
BENCHMARK(oneFilterOfTheList)->Unit(benchmark::kMillisecond);

// F5 at the list to the findings drawn: the list built and the files read
// whole before it, as F3 leaves them, then every check made over those
// files and the findings drawn whole, then Esc.
void findingListOpened(benchmark::State& state, const std::string& database) {
    OpenedDatabase whole = OpenedDatabase::wholeFilesOf(database);
    const NameList list = buildNameList(whole.family());
    headless::reset();
    std::size_t findings = 0;
    for (auto _ : state) {
        const DatabaseFindings found = checkDatabase(whole.family(), CheckOptions{});
        FindingListView view;
        headless::pushKeys({keys::escape});
        benchmark::DoNotOptimize(pickFromFindings(found, list, view));
        findings = found.all().size();
    }
    state.counters["findings"] = static_cast<double>(findings);
}
void findingListOpenedOnNames(benchmark::State& state) { findingListOpened(state, largeDatabase()); }
BENCHMARK(findingListOpenedOnNames)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
void findingListOpenedOnFamilies(benchmark::State& state) { findingListOpened(state, largeFamilyDatabase()); }
BENCHMARK(findingListOpenedOnFamilies)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The findings filtered by one key ("given7 s" as above) and drawn.
void oneKeyOfTheFindingsFilteredAndDrawn(benchmark::State& state) {
    OpenedDatabase whole = OpenedDatabase::wholeFilesOf(largeDatabase());
    const NameList list = buildNameList(whole.family());
    const DatabaseFindings found = checkDatabase(whole.family(), CheckOptions{});
    headless::reset();
    for (auto _ : state) {
        FindingListView view;
        view.filter = "given7 ";
        headless::pushKeys({'s', keys::escape});
        benchmark::DoNotOptimize(pickFromFindings(found, list, view));
    }
}
BENCHMARK(oneKeyOfTheFindingsFilteredAndDrawn)->Unit(benchmark::kMillisecond);

void processFindName(benchmark::State& state) {
    runProcess(state, KINSCRIBE_BINARY, {"find", "--name=given7 surname7", largeDatabase()});
}
BENCHMARK(processFindName)->Unit(benchmark::kMillisecond);

void processFindNameJson(benchmark::State& state) {
    runProcess(state, KINSCRIBE_BINARY, {"find", "--name=given7 surname7", "--format=json", largeDatabase()});
}
BENCHMARK(processFindNameJson)->Unit(benchmark::kMillisecond);

// The floor: the two files find --name reads, read once by a process.
void processReadIndividualsAndNames(benchmark::State& state) {
    runProcess(state, "/bin/cat", {largeDatabase() + individualsFile, largeDatabase() + namesFile});
}
BENCHMARK(processReadIndividualsAndNames)->Unit(benchmark::kMillisecond);

}  // namespace
