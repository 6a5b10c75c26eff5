// The web site of a database beside Gramps' web site report (its narrated
// web site, from its command line) on the same people, in one run: the
// families of three of largeFamilyDatabase, 2001 of them and all 32767.
// Gramps' tree is made once, before, by Gramps importing this program's
// GEDCOM export of the database; each iteration writes a whole site afresh.
// Skipped where Gramps is not installed.
#include "bench_databases.h"
#include "bench_process.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

const std::string& familyDatabaseOf(int individuals) {
    return individuals == 2001 ? smallerFamilyDatabase() : largeFamilyDatabase();
}

void removeSite(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::uintmax_t folderBytes(const std::string& path, std::uintmax_t& files) {
    std::uintmax_t bytes = 0;
    files = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        bytes += entry.file_size();
    }
    return bytes;
}

void countSite(benchmark::State& state, const std::string& path) {
    std::uintmax_t files = 0;
    const std::uintmax_t bytes = folderBytes(path, files);
    state.counters["files"] = static_cast<double>(files);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// kinscribe site, everyone shown as Gramps is asked to show them.
void siteBesideGramps(benchmark::State& state) {
    const int individuals = static_cast<int>(state.range(0));
    const std::string& database = familyDatabaseOf(individuals);
    const std::string site =
        std::filesystem::path(database).parent_path().parent_path() / ("site-" + std::to_string(individuals));
    for (auto _ : state) {
        state.PauseTiming();
        removeSite(site);
        state.ResumeTiming();
        if (!runToEnd(KINSCRIBE_BINARY, {"site", "--include-living", "-o", site, database})) {
            state.SkipWithError("kinscribe site failed");
            break;
        }
    }
    countSite(state, site);
    removeSite(site);
}
BENCHMARK(siteBesideGramps)->Arg(2001)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

// Gramps' pages of what the site holds: a page per person (with its
// ancestor tree) and per surname, and the index; no pages of places,
// events, sources, families or media, which the site does not have. The
// living are shown with all their data, as --include-living does.
const char* const grampsSiteOptions = "name=navwebpage,living_people=99,ancestortree=True,inc_places=False,"
                                      "inc_events=False,inc_sources=False,inc_repository=False,inc_families=False,"
                                      "inc_addressbook=False,inc_stats=False,gallery=False,inc_gendex=False";

void grampsSite(benchmark::State& state) {
    const int individuals = static_cast<int>(state.range(0));
    static std::map<int, GrampsHome> homes;
    GrampsHome& home = homes[individuals];
    const std::string tree = "bench";
    static std::map<int, bool> ready;
    if (!ready.count(individuals)) {
        const std::string gedcom = home.path + "/people.ged";
        ready[individuals] = !home.path.empty() &&
                             runToEnd(KINSCRIBE_BINARY, {"gedcom", "-o", gedcom, familyDatabaseOf(individuals)}) &&
                             home.run({"-y", "-q", "-C", tree, "-i", gedcom});
    }
    if (!ready[individuals]) {
        state.SkipWithError("gramps could not make its tree (is it installed?)");
        return;
    }
    const std::string site = home.path + "/site";
    for (auto _ : state) {
        state.PauseTiming();
        removeSite(site);
        state.ResumeTiming();
        if (!home.run({"-y", "-q", "-O", tree, "-a", "report", "-p", grampsSiteOptions + (",target=" + site)})) {
            state.SkipWithError("gramps' report failed (see gramps.log of its home)");
            break;
        }
    }
    countSite(state, site);
}
BENCHMARK(grampsSite)->Arg(2001)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
