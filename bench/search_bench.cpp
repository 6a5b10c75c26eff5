// The individual search over 32767 individuals: a whole scan that finds no
// match, to set beside readIndividualsFileOnce (records_bench.cpp).
#include "bench_databases.h"

#include "database/fileset.h"
#include "database/opendatabase.h"
#include "headless.h"
#include "search/scan.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// The search form filled in with a sex of "1", which no one has, then the scan.
void wholeScanWithoutAMatch(benchmark::State& state) {
    const OpenedDatabase database = OpenedDatabase::forTheProgram(largeDatabase());
    headless::reset();
    for (auto _ : state) {
        headless::pushKeys({keys::tab, keys::tab, '1', keys::f1});
        std::int32_t rin = 0;
        findIndividual(database, rin, normalColours, highlightColours);
        if (rin != 0) state.SkipWithError("the scan found someone");
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(largeDatabase() + individualsFile)));
}
BENCHMARK(wholeScanWithoutAMatch)->Unit(benchmark::kMillisecond);

}  // namespace
