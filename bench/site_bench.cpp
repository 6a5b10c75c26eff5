// The web site of 32767 individuals in families, in process and as the
// whole command, beside its floor: the same number of files of the same
// sizes written into a new folder.
#include "bench_databases.h"
#include "bench_process.h"

#include "database/fileset.h"
#include "site/site.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path scratchFolder() { return fs::temp_directory_path() / "kinscribe-bench-site"; }

SiteOptions benchOptions() {
    SiteOptions options;
    options.exportDay = CalendarDay{2026, 12, 25};
    return options;
}

// What the site of the database holds: its folders and its files' sizes,
// from a site written once.
struct SiteShape {
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    std::uintmax_t bytes = 0;
};

const SiteShape& largeSiteShape() {
    static const SiteShape shape = [] {
        SiteShape made;
        const fs::path folder = scratchFolder() / "shape";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string& database = largeFamilyDatabase();
        writeSite(OpenedDatabase::wholeFilesOf(database), benchOptions(), folder.string());
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = fs::relative(entry.path(), folder).string();
            if (entry.is_directory()) {
                made.folders.push_back(name);
            } else {
                made.files.emplace_back(name, entry.file_size());
                made.bytes += entry.file_size();
            }
        }
        fs::remove_all(folder);
        return made;
    }();
    return shape;
}

// A new empty folder for each iteration, the last one removed outside the time.
fs::path freshFolder(benchmark::State& state) {
    state.PauseTiming();
    const fs::path folder = scratchFolder() / "site";
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    return folder;
}

void siteCounters(benchmark::State& state, const SiteShape& shape) {
    state.counters["files"] = static_cast<double>(shape.files.size());
    state.counters["MB"] = static_cast<double>(shape.bytes) / 1e6;
}

void siteOfLargeFamily(benchmark::State& state) {
    const std::string& database = largeFamilyDatabase();
    const SiteShape& shape = largeSiteShape();
    for (auto _ : state) {
        const fs::path folder = freshFolder(state);
        SiteWriting writing = writeSite(OpenedDatabase::wholeFilesOf(database), benchOptions(), folder.string());
        if (!writing.failure.empty()) state.SkipWithError(writing.failure.c_str());
    }
    siteCounters(state, shape);
    fs::remove_all(scratchFolder());
}
BENCHMARK(siteOfLargeFamily)->Unit(benchmark::kMillisecond);

// The floor: the same folders and files, each file's bytes written at once.
void siteFloorSameFilesAndSizes(benchmark::State& state) {
    const SiteShape& shape = largeSiteShape();
    std::uintmax_t largest = 0;
    for (const auto& file : shape.files) largest = std::max(largest, file.second);
    const std::string bytes(static_cast<std::size_t>(largest), 'x');
    for (auto _ : state) {
        const fs::path folder = freshFolder(state);
        for (const std::string& name : shape.folders) fs::create_directory(folder / name);
        for (const auto& [name, size] : shape.files) {
            const int descriptor = open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (descriptor < 0 || write(descriptor, bytes.data(), static_cast<std::size_t>(size)) < 0) {
                state.SkipWithError("cannot write the floor's files");
            }
            close(descriptor);
        }
    }
    siteCounters(state, shape);
    fs::remove_all(scratchFolder());
}
BENCHMARK(siteFloorSameFilesAndSizes)->Unit(benchmark::kMillisecond);

// The other floor: the written site copied whole by `cp -r` into a new
// folder, as a process, as the command is one.
void siteFloorCopiedTree(benchmark::State& state) {
    const fs::path written = scratchFolder() / "written";
    fs::remove_all(written);
    fs::create_directories(written);
    writeSite(OpenedDatabase::wholeFilesOf(largeFamilyDatabase()), benchOptions(), written.string());
    const fs::path copy = scratchFolder() / "copy";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(copy);
        state.ResumeTiming();
        if (!runToEnd("cp", {"-r", written.string(), copy.string()})) state.SkipWithError("cp -r failed");
    }
    siteCounters(state, largeSiteShape());
    fs::remove_all(scratchFolder());
}
BENCHMARK(siteFloorCopiedTree)->Unit(benchmark::kMillisecond);

// The whole command, replacing the site it wrote the time before (the old
// one moved aside and removed, within the time).
void processSite(benchmark::State& state) {
    const fs::path folder = scratchFolder() / "command";
    fs::remove_all(folder);
    fs::create_directories(folder.parent_path());
    runProcess(state, KINSCRIBE_BINARY, {"site", "-o", folder.string(), largeFamilyDatabase()});
    fs::remove_all(scratchFolder());
}
BENCHMARK(processSite)->Unit(benchmark::kMillisecond);

}  // namespace
