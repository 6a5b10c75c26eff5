// Reading and formatting records: one individual, a full name, a date, and
// every individual of a 32767-individual database beside reading its file once.
#include "bench_databases.h"

#include "database/datefield.h"
#include "database/fileset.h"
#include "database/individual.h"
#include "database/names.h"
#include "database/opendatabase.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Outside an operation: every read opens and closes its file.
void readIndividualOnce(benchmark::State& state) {
    const OpenedDatabase database = OpenedDatabase::forTheProgram(largeDatabase());
    std::int32_t rin = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(database.family().individual(rin));
        rin = rin % 32767 + 1;
    }
}
BENCHMARK(readIndividualOnce);

void formatFullNameOfOne(benchmark::State& state) {
    const OpenedDatabase database = OpenedDatabase::forTheProgram(largeDatabase());
    IndividualRecord individual = database.family().individual(12345);
    for (auto _ : state) benchmark::DoNotOptimize(formatFullName(database.source(), individual));
}
BENCHMARK(formatFullNameOfOne);

void formatDateOfOne(benchmark::State& state) {
    // Unpacks to year 0x73 * 16 + 0xA = 1850, month 0 * 2 + 1 = 1, day 5, qualifier about, offset
    // 1, so formatDate goes through its qualifier and second-year branches.
    const DateField date{0x73, 0xA0, 0x95, 0x01};
    for (auto _ : state) benchmark::DoNotOptimize(formatDate(date));
}
BENCHMARK(formatDateOfOne);

void readEveryIndividual(benchmark::State& state) {
    const OpenedDatabase database = OpenedDatabase::forTheProgram(largeDatabase());
    for (auto _ : state) {
        for (std::int32_t rin = 1; rin <= 32767; ++rin) benchmark::DoNotOptimize(database.family().individual(rin));
    }
    state.SetItemsProcessed(state.iterations() * 32767);
}
BENCHMARK(readEveryIndividual)->Unit(benchmark::kMillisecond);

// The floor: the whole of INDIV2.DAT read once through one handle.
void readIndividualsFileOnce(benchmark::State& state) {
    std::string path = largeDatabase() + individualsFile;
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        int fd = open(path.c_str(), O_RDONLY);
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
    }
}
BENCHMARK(readIndividualsFileOnce)->Unit(benchmark::kMillisecond);

}  // namespace
