/*
 * Starts programs as child processes for the benchmarks and waits for each to end, with every run
 * going through runToStatus. runToEnd reduces its status to success or failure, and the timing
 * loop, the memory measurement and the Gramps run build on that. The four-file reader is the
 * in-process counterpart: it reads the paths that a process such as cat is given as arguments.
 */
#include "bench_process.h"

#include "database/fileset.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>

extern char** environ;

// argv and envp hold pointers into the caller's strings, not copies, so those strings must outlive
// the spawn. Both arrays end in a null pointer, as posix_spawnp requires.
int runToStatus(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, const std::string& outputPath, bool quietErrors) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Without "=" find gives npos and substr keeps the whole text, so a bare "DISPLAY" matches the
    // inherited "DISPLAY=:0", which is then dropped and not added again below.
    auto nameOf = [](std::string_view variable) { return variable.substr(0, variable.find('=')); };
    std::vector<char*> envp;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        bool replaced = false;
        for (const std::string& given : environment) replaced = replaced || nameOf(given) == nameOf(*variable);
        if (!replaced) envp.push_back(*variable);
    }
    for (const std::string& variable : environment) {
        if (variable.find('=') != std::string::npos) envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC makes each run replace the output of the one before.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (quietErrors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit status is 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool runToEnd(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment, const std::string& outputPath) {
    // Errors are not quieted, so the program's stderr still shows beside the benchmark's own.
    return runToStatus(program, arguments, environment, outputPath, false) == 0;
}

void runProcess(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        if (!runToEnd(program, arguments)) state.SkipWithError("the program failed");
    }
}

void runProcessMeasuringMemory(benchmark::State& state, const std::string& program,
                               const std::vector<std::string>& arguments) {
    // The memory from one run through time before the timed ones, so that
    // the time of time's own process is not counted in the figure.
    char report[] = "/tmp/kinscribe-bench-peak-XXXXXX";
    // mkstemp fills in the X's of report and creates the file; only the name is needed, as time
    // opens it by itself.
    int descriptor = mkstemp(report);
    if (descriptor < 0) {
        state.SkipWithError("no file for time's report");
        return;
    }
    close(descriptor);
    std::vector<std::string> timed = {"-f", "%M", "-o", report, program};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    const bool measured = runToEnd("/usr/bin/time", timed);
    double peakKilobytes = 0;
    std::ifstream reported(report);
    reported >> peakKilobytes;
    // Removed before the result is checked, so that a failed run leaves no file behind either.
    unlink(report);
    if (!measured) {
        state.SkipWithError("the program, or /usr/bin/time, failed");
        return;
    }
    runProcess(state, program, arguments);
    // %M is in kilobytes: 51200 becomes 50.
    state.counters["peakMemoryMB"] = peakKilobytes / 1024;
}

std::vector<std::string> fourFilePaths(const std::string& databaseDir) {
    std::vector<std::string> paths;
    for (const char* file : {individualsFile, marriagesFile, namesFile, notesFile}) paths.push_back(databaseDir + file);
    return paths;
}

void readFourFiles(const std::string& databaseDir) {
    // Static, so that the buffer is allocated once and not in every timed pass.
    static std::vector<char> buffer(1 << 16);
    for (const std::string& path : fourFilePaths(databaseDir)) {
        int fd = open(path.c_str(), O_RDONLY);
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
    }
}

// path ends in a slash, so ".config" lands inside the home; the two bare names at the end take the
// display away.
bool GrampsHome::run(const std::vector<std::string>& arguments) const {
    // GRAMPSHOME too, which Gramps would take over HOME.
    return runToEnd("gramps", arguments,
                    {"HOME=" + path, "LANG=C.UTF-8", "XDG_CONFIG_HOME=" + path + ".config",
                     "XDG_DATA_HOME=" + path + ".local/share", "XDG_CACHE_HOME=" + path + ".cache",
                     "GRAMPSHOME=" + path, "DISPLAY", "WAYLAND_DISPLAY"},
                    path + "gramps.log");
}
