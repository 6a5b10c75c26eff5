// The check of a whole database, as a process beside cat of its four files
// in the same run, and in process beside reading the four files once.
#include "bench_databases.h"
#include "bench_process.h"
#include "database/opendatabase.h"
#include "search/databasecheck.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Findings are status 3: the job done all the same.
void runCheck(benchmark::State& state, const std::string& database, const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = {"check"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(database);
    for (auto _ : state) {
        const int status = runToStatus(KINSCRIBE_BINARY, arguments, {}, "/dev/null", true);
        if (status != 0 && status != 3) state.SkipWithError("the check failed");
    }
}

void processCheckFamilies(benchmark::State& state) { runCheck(state, largeFamilyDatabase()); }
BENCHMARK(processCheckFamilies)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Every walk of the check made, but none of the checks that find thousands
// in these made-up families: what the check costs where little is found.
void processCheckFamiliesFindingNothing(benchmark::State& state) {
    runCheck(state, largeFamilyDatabase(), {"--only=broken-link,own-ancestor,death-before-birth,old-age"});
}
BENCHMARK(processCheckFamiliesFindingNothing)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void processCatFamilies(benchmark::State& state) {
    runProcess(state, "/bin/cat", fourFilePaths(largeFamilyDatabase()));
}
BENCHMARK(processCatFamilies)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The least the families' whole check could cost as a process: its four
// files read and the 9.2 MB of its text written, that text already made (the
// check's own output, written once before), by cat.
void processCatFamiliesAndTheirFindings(benchmark::State& state) {
    static const TempDir folder;
    const std::string output = folder.prefix() + "findings.txt";
    if (runToStatus(KINSCRIBE_BINARY, {"check", "-o", output, largeFamilyDatabase()}, {}, "/dev/null", true) != 3) {
        state.SkipWithError("the check failed");
        return;
    }
    std::vector<std::string> files = fourFilePaths(largeFamilyDatabase());
    files.push_back(output);
    runProcess(state, "/bin/cat", files);
}
BENCHMARK(processCatFamiliesAndTheirFindings)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void processCheckNames(benchmark::State& state) { runCheck(state, largeDatabase()); }
BENCHMARK(processCheckNames)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void processCatNames(benchmark::State& state) { runProcess(state, "/bin/cat", fourFilePaths(largeDatabase())); }
BENCHMARK(processCatNames)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// In process: the four files read whole, then every check.
void checkFamiliesInProcess(benchmark::State& state) {
    std::size_t findings = 0;
    for (auto _ : state) {
        OpenedDatabase database = OpenedDatabase::wholeFilesOf(largeFamilyDatabase());
        findings = checkDatabase(database.family(), CheckOptions{}).all().size();
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(checkFamiliesInProcess)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void readFourFamilyFiles(benchmark::State& state) {
    for (auto _ : state) readFourFiles(largeFamilyDatabase());
}
BENCHMARK(readFourFamilyFiles)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
