// A whole worksheet into a file: the sample's largest family, and a man with
// 20 marriages of 30 children each.
#include "bench_databases.h"

#include "database/fileset.h"
#include "database/opendatabase.h"
#include "driver/channel.h"
#include "report/worksheet.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// Timed work is the loop body: opening the output, composing the worksheet and finishing the
// report. The database is opened once before the loop, so that cost stays out of the figure, and
// each pass opens the same path again instead of gathering new files.
void worksheetToFile(benchmark::State& state, const std::string& database, std::int32_t rin) {
    OpenedDatabase opened = OpenedDatabase::forTheProgram(database);
    std::string output = (std::filesystem::temp_directory_path() / "kinscribe-bench-worksheet.txt").string();
    for (auto _ : state) {
        ChannelOpening file = openFileChannel(output, "WORKSHEET.TXT");
        const ReadOperation reads = opened.readOperation();
        composeWorksheet(opened.family(), rin, true, reportDocument(*file.channel));
        finishReport(*file.channel);
    }
    // Removed only after the last pass, so the deletion is not timed either.
    std::filesystem::remove(output);
}

void sampleLargestFamily(benchmark::State& state) { worksheetToFile(state, sampleDatabase(), 1); }
BENCHMARK(sampleLargestFamily)->Unit(benchmark::kMicrosecond);

// The floor: the sample's four files read once each.
void readTheSampleFilesOnce(benchmark::State& state) {
    // Allocated before the loop so that the floor measures opening, reading and closing, not
    // memory.
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        for (const char* name : {individualsFile, marriagesFile, namesFile, notesFile}) {
            int fd = open((sampleDatabase() + name).c_str(), O_RDONLY);
            // A result of 0 (the end of the file) or below ends the loop; the bytes themselves are
            // not used.
            while (read(fd, buffer.data(), buffer.size()) > 0) {
            }
            close(fd);
        }
    }
}
BENCHMARK(readTheSampleFilesOnce)->Unit(benchmark::kMicrosecond);

void twentyMarriagesOfThirtyChildren(benchmark::State& state) { worksheetToFile(state, wideFamilyDatabase(), 1); }
BENCHMARK(twentyMarriagesOfThirtyChildren)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, so a source linked with this one registers its benchmarks without a main of its
// own.
BENCHMARK_MAIN();
