// The command line's jobs run by this build's program and, side by side in
// the same run, by an earlier build's (the program named by the environment
// variable KINSCRIBE_BEFORE; those runs are skipped without it), each with
// the instructions one run takes as counted by valgrind's callgrind (the
// counter instructions, repeatable where times move with the machine's load;
// left out where valgrind is not installed). For setting a change's cost
// beside what the program cost before it.
#include "bench_databases.h"
#include "bench_process.h"
#include "test_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* beforeProgram() { return std::getenv("KINSCRIBE_BEFORE"); }

// The instructions of one run under callgrind, read from the summary line of
// its log ("Collected : N"); 0 when valgrind cannot run it.
double instructionsOfOneRun(const std::string& program, const std::vector<std::string>& arguments) {
    TempDir logFolder;
    const std::string log = logFolder.prefix() + "callgrind.log";
    std::vector<std::string> counted = {"--tool=callgrind", "--callgrind-out-file=/dev/null", "--log-file=" + log,
                                        program};
    counted.insert(counted.end(), arguments.begin(), arguments.end());
    if (!runToEnd("valgrind", counted)) return 0;
    std::ifstream lines(log);
    double collected = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("Collected : ");
        if (at != std::string::npos) collected = std::strtod(line.c_str() + at + 12, nullptr);
    }
    return collected;
}

// A job of the command line; "{out}" in the arguments is a scratch folder's
// path, made anew for each run.
struct Job {
    const char* name;
    const std::string& (*database)();
    std::vector<std::string> arguments;  // before the database
    std::vector<std::string> after;      // after it
};

const std::vector<Job>& jobs() {
    static const std::vector<Job> all = {
        {"worksheetAll", largeDatabase, {"worksheet"}, {"all"}},
        {"worksheetFamiliesAll", largeFamilyDatabase, {"worksheet", "--no-notes"}, {"all"}},
        {"findSurname", largeDatabase, {"find", "--surname=Surname7"}, {}},
        {"findName", largeDatabase, {"find", "--name=given7 surname7"}, {}},
        {"gedcom", largeFamilyDatabase, {"gedcom"}, {}},
        {"gedcomPrivateLiving", largeFamilyDatabase, {"gedcom", "--private-living"}, {}},
        {"pedigreeTenGenerations", fullPedigreeDatabase, {"pedigree", "--generations=10"}, {"1"}},
        {"descendantsAll", largeFamilyDatabase, {"descendants", "--generations=all"}, {"1"}},
        {"relationship", largeFamilyDatabase, {"relationship"}, {"32767", "2"}},
        {"siteOf2001", smallerFamilyDatabase, {"site", "--include-living", "-o", "{out}"}, {}},
        {"privateSiteOf2001", smallerFamilyDatabase, {"site", "-o", "{out}"}, {}},
    };
    return all;
}

std::vector<std::string> argumentsOf(const Job& job, const std::string& scratch) {
    std::vector<std::string> arguments;
    for (const std::string& argument : job.arguments) arguments.push_back(argument == "{out}" ? scratch : argument);
    arguments.push_back(job.database());
    for (const std::string& argument : job.after) arguments.push_back(argument);
    return arguments;
}

void runJob(benchmark::State& state, const std::string& program, const Job& job) {
    TempDir scratch;
    const std::string out = scratch.prefix() + "site";
    const std::vector<std::string> arguments = argumentsOf(job, out);
    runProcess(state, program, arguments);
    state.counters["instructions"] = instructionsOfOneRun(program, arguments);
}

const bool registered = [] {
    for (const Job& job : jobs()) {
        benchmark::RegisterBenchmark((std::string("beforeAfter/") + job.name + "/now").c_str(),
                                     [&job](benchmark::State& state) { runJob(state, KINSCRIBE_BINARY, job); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("beforeAfter/") + job.name + "/before").c_str(),
                                     [&job](benchmark::State& state) {
                                         const char* before = beforeProgram();
                                         if (before == nullptr) {
                                             state.SkipWithError("KINSCRIBE_BEFORE names no earlier program");
                                             return;
                                         }
                                         runJob(state, before, job);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

}  // namespace
