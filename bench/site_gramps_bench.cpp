// The web site of a database (kinscribe site, as a whole process) beside
// Gramps' web site report (its narrated web site, from its command line) on
// the same people, in one run: the families of three of largeFamilyDatabase,
// 2001 of them and all 32767 (site_bench.cpp sets the site beside its
// floor). Gramps' tree is made once, before, by Gramps importing this
// program's GEDCOM export of the database; each iteration writes a whole
// site afresh. Gramps' are skipped where it is not installed.
#include "bench_databases.h"
#include "bench_process.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

const std::string& familyDatabaseOf(std::int64_t individuals) {
    return individuals == 2001 ? smallerFamilyDatabase() : largeFamilyDatabase();
}

void removeSite(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// The files a site holds and their bytes, as counters.
void countSite(benchmark::State& state, const std::string& site) {
    std::uintmax_t files = 0;
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site, error)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        bytes += entry.file_size();
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// kinscribe site, everyone shown as Gramps is asked to show them.
void siteBesideGramps(benchmark::State& state) {
    const std::int64_t individuals = state.range(0);
    familyDatabaseOf(individuals);
    const TempDir scratch;
    const std::string site = scratch.prefix() + "site";
    for (auto _ : state) {
        state.PauseTiming();
        removeSite(site);
        state.ResumeTiming();
        if (!runToEnd(KINSCRIBE_BINARY, {"site", "--include-living", "-o", site, familyDatabaseOf(individuals)})) {
            state.SkipWithError("kinscribe site failed");
            return;
        }
    }
    countSite(state, site);
}
BENCHMARK(siteBesideGramps)->Arg(2001)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(3);

// Gramps' pages of what the site holds: a page per person (with its
// ancestor tree) and per surname, and the index; no pages of events,
// sources, families or media, which the site does not have (it writes its
// place pages all the same). The living are shown with all their data, as
// --include-living does.
const char* const grampsSiteOptions = "name=navwebpage,living_people=99,ancestortree=True,inc_places=False,"
                                      "inc_events=False,inc_sources=False,inc_repository=False,inc_families=False,"
                                      "inc_addressbook=False,inc_stats=False,gallery=False,inc_gendex=False";

void grampsSite(benchmark::State& state) {
    const std::int64_t individuals = state.range(0);
    static std::map<std::int64_t, GrampsHome> homes;
    static std::map<std::int64_t, bool> ready;
    GrampsHome& home = homes[individuals];
    const std::string tree = "bench";
    if (!ready.count(individuals)) {
        const std::string gedcom = home.path + "people.ged";
        ready[individuals] = runToEnd(KINSCRIBE_BINARY, {"gedcom", "-o", gedcom, familyDatabaseOf(individuals)}) &&
                             home.run({"-y", "-q", "-C", tree, "-i", gedcom});
    }
    if (!ready[individuals]) {
        state.SkipWithError("gramps could not make its tree (is it installed?)");
        return;
    }
    const std::string site = home.path + "site";
    for (auto _ : state) {
        state.PauseTiming();
        removeSite(site);
        state.ResumeTiming();
        if (!home.run({"-y", "-q", "-O", tree, "-a", "report", "-p", grampsSiteOptions + (",target=" + site)})) {
            state.SkipWithError("gramps' report failed (see gramps.log of its home)");
            return;
        }
    }
    countSite(state, site);
}
BENCHMARK(grampsSite)->Arg(2001)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
