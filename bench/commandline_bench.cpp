// The command line, whole process and in process: one worksheet of the
// sample beside starting a program that does nothing; the PDF of all
// worksheets beside that of one, in memory held; worksheet all and find
// on 32767 individuals beside reading the four files once, and beside the
// same jobs with every record read opening its file.
#include "bench_databases.h"
#include "bench_process.h"

#include "database/fileset.h"
#include "database/names.h"
#include "database/opendatabase.h"
#include "driver/commands.h"
#include "platform/codepage.h"
#include "search/matching.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// --- Whole process -----------------------------------------------------------

void startDoNothingProgram(benchmark::State& state) { runProcess(state, "/bin/true", {}); }
BENCHMARK(startDoNothingProgram)->Unit(benchmark::kMillisecond);

void startDoNothingCxxProgram(benchmark::State& state) { runProcess(state, KINSCRIBE_DO_NOTHING, {}); }
BENCHMARK(startDoNothingCxxProgram)->Unit(benchmark::kMillisecond);

void processVersion(benchmark::State& state) { runProcess(state, KINSCRIBE_BINARY, {"--version"}); }
BENCHMARK(processVersion)->Unit(benchmark::kMillisecond);

// RIN 1 of the sample: three marriages, the largest family.
void processSampleWorksheet(benchmark::State& state) {
    runProcess(state, KINSCRIBE_BINARY, {"worksheet", sampleDatabase(), "1"});
}
BENCHMARK(processSampleWorksheet)->Unit(benchmark::kMillisecond);

void processWorksheetAll(benchmark::State& state) {
    runProcess(state, KINSCRIBE_BINARY, {"worksheet", largeDatabase(), "all"});
}
BENCHMARK(processWorksheetAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// The PDF of every worksheet of 32767 individuals, made and written as the
// worksheets come, beside the PDF of one: the memory the run holds at once
// stays near what any PDF needs.
void processSampleWorksheetPdf(benchmark::State& state) {
    runProcessMeasuringMemory(state, KINSCRIBE_BINARY,
                              {"worksheet", "--format=pdf", "-o", "/dev/null", sampleDatabase(), "1"});
}
BENCHMARK(processSampleWorksheetPdf)->Unit(benchmark::kMillisecond);

void processWorksheetAllPdf(benchmark::State& state) {
    runProcessMeasuringMemory(state, KINSCRIBE_BINARY,
                              {"worksheet", "--format=pdf", "-o", "/dev/null", largeDatabase(), "all"});
}
BENCHMARK(processWorksheetAllPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// Surname7: 65 of the 32767.
void processFindSurname(benchmark::State& state) {
    runProcess(state, KINSCRIBE_BINARY, {"find", "--surname=Surname7", largeDatabase()});
}
BENCHMARK(processFindSurname)->Unit(benchmark::kMillisecond);

// --- The floor: the four files read once -------------------------------------

// As a process of its own, beside the program's whole-process figures.
void processReadFourFiles(benchmark::State& state) { runProcess(state, "/bin/cat", fourFilePaths(largeDatabase())); }
BENCHMARK(processReadFourFiles)->Unit(benchmark::kMillisecond);

void readFourFilesOnce(benchmark::State& state) {
    for (auto _ : state) readFourFiles(largeDatabase());
}
BENCHMARK(readFourFilesOnce)->Unit(benchmark::kMillisecond);

// --- In process: one handle a file for the job, or one open a read -----------

// Standard output on /dev/null while the job runs: find writes there.
struct QuietStandardOutput {
    QuietStandardOutput() : saved(dup(STDOUT_FILENO)) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStandardOutput() {
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    int saved;
};

void worksheetAll(benchmark::State& state) {
    setEveryReadOpensItsFile(state.range(0) == 1);
    ReportJob job;
    job.database = largeDatabase();
    job.rins = {"all"};
    job.outputPath = "/dev/null";
    for (auto _ : state) {
        if (runReportJob(job) != exitSuccess) state.SkipWithError("the job failed");
    }
    setEveryReadOpensItsFile(false);
}
// 0: one handle a file for the job; 1: every read opens its file.
BENCHMARK(worksheetAll)->Arg(0)->Arg(1)->ArgName("everyReadOpens")->Unit(benchmark::kMillisecond)->Iterations(3);

void findSurname(benchmark::State& state) {
    FindJob job;
    job.database = largeDatabase();
    job.criteria = {{"surname", "Surname7"}};
    QuietStandardOutput quiet;
    for (auto _ : state) {
        if (runFindJob(job) != exitSuccess) state.SkipWithError("the job failed");
    }
}
BENCHMARK(findSurname)->Unit(benchmark::kMillisecond);

// The same job the way the program read before: every individual read by
// its own open of INDIV2.DAT, and every name by its own open of NAME2.DAT.
void findSurnameOneOpenPerRead(benchmark::State& state) {
    const std::string& database = largeDatabase();
    setEveryReadOpensItsFile(true);
    std::size_t lines = 0;
    for (auto _ : state) {
        const OpenedDatabase opened = OpenedDatabase::forTheProgram(database);
        SearchCriteria criteria;
        criteria.surname = opened.textNumber("Surname7").value_or(0);
        const std::int32_t count = opened.counts().individualCount;
        std::string out;
        for (std::int32_t rin = 1; rin <= count; ++rin) {
            IndividualRecord individual = opened.family().individual(rin);
            if (!matchesCriteria(individual, criteria)) continue;
            out += std::to_string(rin) + "\t" + cp437GlyphsAsUtf8(formatFullName(opened.source(), individual)) + "\t" +
                   cp437GlyphsAsUtf8(formatDate(individual.birth.date)) + "\n";
        }
        lines = static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
        benchmark::DoNotOptimize(out);
    }
    if (lines != 66) state.SkipWithError(("found " + std::to_string(lines)).c_str());
    setEveryReadOpensItsFile(false);
}
BENCHMARK(findSurnameOneOpenPerRead)->Unit(benchmark::kMillisecond);

}  // namespace
