// Programs run as processes by the benchmarks, and the floor the database
// jobs are set beside: the four files read once.
#pragma once

#include "test_files.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The program run to its end with stdin and stdout on /dev/null (or stdout
// into the file named), found on PATH when its name has no "/"; false when
// it could not be started or did not end with status 0. environment: NAME=VALUE
// in place of the variable of that name, or NAME alone to leave it out.
bool runToEnd(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment = {}, const std::string& outputPath = "/dev/null");

// The same, its exit status (-1 when it could not be started or was ended
// by a signal); with quietErrors its stderr on /dev/null.
int runToStatus(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, const std::string& outputPath, bool quietErrors);

// Each iteration one run of the program.
void runProcess(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments);
// The same, with the counter peakMemoryMB: the most memory a run held at
// once (its peak resident set), as GNU time reports it of one run before
// the timed ones. Through time, since a program started straight from the
// benchmark would count the benchmark's own memory from before its start;
// not in the timed runs, which would count time's own start.
void runProcessMeasuringMemory(benchmark::State& state, const std::string& program,
                               const std::vector<std::string>& arguments);

// Gramps with a home of its own in a scratch folder (removed with it), run
// on its command line: no display, no settings or trees of the user's.
struct GrampsHome {
    // gramps with these arguments run to its end, its output in gramps.log
    // of the home; false when it failed.
    bool run(const std::vector<std::string>& arguments) const;
    TempDir folder;
    std::string path = folder.prefix();  // with a trailing slash
};

// The database's four files read to their ends, each once, in blocks of 64 KiB.
void readFourFiles(const std::string& databaseDir);
// The paths of the four files, for a process that reads them.
std::vector<std::string> fourFilePaths(const std::string& databaseDir);
