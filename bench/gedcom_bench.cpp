// The GEDCOM export of 32767 individuals in families, in process and as a
// whole process, in 5.5.1 and in 7.0 side by side, beside reading the
// database's four files once, and beside Gramps exporting the same people
// from its own database.
#include "bench_databases.h"
#include "bench_process.h"

#include "exchange/gedcom.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void gedcomReadFourFilesOnce(benchmark::State& state) {
    for (auto _ : state) readFourFiles(largeFamilyDatabase());
}
BENCHMARK(gedcomReadFourFilesOnce)->Unit(benchmark::kMillisecond);

void exportInProcess(benchmark::State& state, GedcomVersion version) {
    const std::string& database = largeFamilyDatabase();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const OpenedDatabase opened = OpenedDatabase::wholeFilesOf(database);
        GedcomExport gedcom(opened, GedcomStamp{"24 DEC 2026", "05:47:41"}, "bench", std::nullopt, version);
        bytes = 0;
        for (std::string_view piece = gedcom.next(); !piece.empty(); piece = gedcom.next()) {
            benchmark::DoNotOptimize(piece.data());
            bytes += piece.size();
        }
        if (!gedcom.warnings.empty()) state.SkipWithError(gedcom.warnings.front().c_str());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void gedcomExport(benchmark::State& state) { exportInProcess(state, GedcomVersion::v551); }
BENCHMARK(gedcomExport)->Unit(benchmark::kMillisecond);

void gedcom70Export(benchmark::State& state) { exportInProcess(state, GedcomVersion::v70); }
BENCHMARK(gedcom70Export)->Unit(benchmark::kMillisecond);

// What comes before the first record: the four files read whole and the
// individuals and families to export marked.
void gedcomExportStart(benchmark::State& state) {
    for (auto _ : state) {
        const OpenedDatabase opened = OpenedDatabase::wholeFilesOf(largeFamilyDatabase());
        GedcomExport gedcom(opened, GedcomStamp{"24 DEC 2026", "05:47:41"}, "bench");
        benchmark::DoNotOptimize(&gedcom);
    }
}
BENCHMARK(gedcomExportStart)->Unit(benchmark::kMillisecond);

void processGedcomReadFourFiles(benchmark::State& state) {
    runProcess(state, "/bin/cat", fourFilePaths(largeFamilyDatabase()));
}
BENCHMARK(processGedcomReadFourFiles)->Unit(benchmark::kMillisecond);

void processGedcom(benchmark::State& state) { runProcess(state, KINSCRIBE_BINARY, {"gedcom", largeFamilyDatabase()}); }
BENCHMARK(processGedcom)->Unit(benchmark::kMillisecond);

void processGedcom70(benchmark::State& state) {
    runProcess(state, KINSCRIBE_BINARY, {"gedcom", "--gedcom-version=7.0", largeFamilyDatabase()});
}
BENCHMARK(processGedcom70)->Unit(benchmark::kMillisecond);

// Each iteration Gramps exports its tree of the same 32767 people as GEDCOM;
// the tree is made once, before, by Gramps importing this program's export of
// them (some 45 s). Skipped where Gramps is not installed.
void grampsExport(benchmark::State& state) {
    static GrampsHome home;
    static const bool ready = [] {
        const std::string gedcom = home.path + "people.ged";
        return runToEnd(KINSCRIBE_BINARY, {"gedcom", "-o", gedcom, largeFamilyDatabase()}) &&
               home.run({"-y", "-q", "-C", "bench", "-i", gedcom});
    }();
    if (!ready) {
        state.SkipWithError("gramps could not make its tree (is it installed?)");
        return;
    }
    for (auto _ : state) {
        if (!home.run({"-y", "-q", "-O", "bench", "-e", home.path + "out.ged"})) state.SkipWithError("gramps failed");
    }
}
BENCHMARK(grampsExport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
