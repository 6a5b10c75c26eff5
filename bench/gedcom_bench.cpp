// The GEDCOM export of 32767 individuals in families, in process and as a
// whole process, beside reading the database's four files once.
#include "bench_databases.h"
#include "bench_process.h"

#include "report/gedcom.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void gedcomReadFourFilesOnce(benchmark::State& state) {
    for (auto _ : state) readFourFiles(largeFamilyDatabase());
}
BENCHMARK(gedcomReadFourFilesOnce)->Unit(benchmark::kMillisecond);

void gedcomExport(benchmark::State& state) {
    const std::string& database = largeFamilyDatabase();
    std::size_t bytes = 0;
    for (auto _ : state) {
        GedcomExport gedcom(database, GedcomStamp{"24 DEC 2026", "05:47:41"}, "bench");
        bytes = 0;
        for (std::string_view piece = gedcom.next(); !piece.empty(); piece = gedcom.next()) {
            benchmark::DoNotOptimize(piece.data());
            bytes += piece.size();
        }
        if (!gedcom.warnings.empty()) state.SkipWithError(gedcom.warnings.front().c_str());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(gedcomExport)->Unit(benchmark::kMillisecond);

// What comes before the first record: the four files read whole and the
// individuals and families to export marked.
void gedcomExportStart(benchmark::State& state) {
    for (auto _ : state) {
        GedcomExport gedcom(largeFamilyDatabase(), GedcomStamp{"24 DEC 2026", "05:47:41"}, "bench");
        benchmark::DoNotOptimize(gedcom.familyWritten.data());
    }
}
BENCHMARK(gedcomExportStart)->Unit(benchmark::kMillisecond);

void processGedcomReadFourFiles(benchmark::State& state) {
    runProcess(state, "/bin/cat", fourFilePaths(largeFamilyDatabase()));
}
BENCHMARK(processGedcomReadFourFiles)->Unit(benchmark::kMillisecond);

void processGedcom(benchmark::State& state) {
    runProcess(state, KINSCRIBE_BINARY, {"gedcom", largeFamilyDatabase()});
}
BENCHMARK(processGedcom)->Unit(benchmark::kMillisecond);

} // namespace
