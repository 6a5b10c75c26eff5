// The web site of a database (kinscribe site, as a whole process) beside its
// floor, writing the same files of the same sizes, and beside Gramps' web
// site report (its narrated web site, from its command line) on the same
// people, in one run: the families of three of largeFamilyDatabase, 2001 of
// them and all 32767. Gramps' tree is made once, before, by Gramps importing
// this program's GEDCOM export of the database; each iteration writes a
// whole site afresh. Gramps' are skipped where it is not installed.
#include "bench_databases.h"
#include "bench_process.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string& familyDatabaseOf(std::int64_t individuals) {
    return individuals == 2001 ? smallerFamilyDatabase() : largeFamilyDatabase();
}

void removeSite(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// A written site's files: each one's path inside it and its size.
struct SiteFile {
    std::filesystem::path path;
    std::uintmax_t bytes = 0;
};

std::vector<SiteFile> siteFiles(const std::string& site) {
    std::vector<SiteFile> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site, error)) {
        if (entry.is_regular_file())
            files.push_back({std::filesystem::relative(entry.path(), site), entry.file_size()});
    }
    return files;
}

void countSite(benchmark::State& state, const std::vector<SiteFile>& files) {
    std::uintmax_t bytes = 0;
    for (const SiteFile& file : files) bytes += file.bytes;
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// kinscribe site, everyone shown as Gramps is asked to show them; its files
// kept for the floor.
std::map<std::int64_t, std::vector<SiteFile>> writtenSites;

bool writeSite(std::int64_t individuals, const std::string& site) {
    return runToEnd(KINSCRIBE_BINARY, {"site", "--include-living", "-o", site, familyDatabaseOf(individuals)});
}

void siteBesideGramps(benchmark::State& state) {
    const std::int64_t individuals = state.range(0);
    familyDatabaseOf(individuals);
    ScratchFolder scratch;
    const std::string site = scratch.path + "site";
    for (auto _ : state) {
        state.PauseTiming();
        removeSite(site);
        state.ResumeTiming();
        if (!writeSite(individuals, site)) {
            state.SkipWithError("kinscribe site failed");
            return;
        }
    }
    writtenSites[individuals] = siteFiles(site);
    countSite(state, writtenSites[individuals]);
}
BENCHMARK(siteBesideGramps)->Arg(2001)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the same folders and files, each of the same size, written
// from memory (open, write, close) by one process that has nothing to read.
void siteFilesFloor(benchmark::State& state) {
    const std::int64_t individuals = state.range(0);
    ScratchFolder scratch;
    if (!writtenSites.count(individuals)) {
        if (!writeSite(individuals, scratch.path + "site")) {
            state.SkipWithError("kinscribe site failed");
            return;
        }
        writtenSites[individuals] = siteFiles(scratch.path + "site");
    }
    const std::vector<SiteFile>& files = writtenSites[individuals];
    std::uintmax_t largest = 0;
    for (const SiteFile& file : files) largest = std::max(largest, file.bytes);
    const std::vector<char> bytes(largest, 'x');
    const std::filesystem::path floor = scratch.path + "floor";
    for (auto _ : state) {
        state.PauseTiming();
        removeSite(floor);
        state.ResumeTiming();
        std::filesystem::path folder;
        for (const SiteFile& file : files) {
            const std::filesystem::path path = floor / file.path;
            if (path.parent_path() != folder) {
                folder = path.parent_path();
                std::filesystem::create_directories(folder);
            }
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || write(fd, bytes.data(), file.bytes) != static_cast<ssize_t>(file.bytes)) {
                state.SkipWithError("could not write the files");
                if (fd >= 0) close(fd);
                return;
            }
            close(fd);
        }
    }
    countSite(state, files);
}
BENCHMARK(siteFilesFloor)->Arg(2001)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(3);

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
        ready[individuals] = !home.path.empty() &&
                             runToEnd(KINSCRIBE_BINARY, {"gedcom", "-o", gedcom, familyDatabaseOf(individuals)}) &&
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
    countSite(state, siteFiles(site));
}
BENCHMARK(grampsSite)->Arg(2001)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
