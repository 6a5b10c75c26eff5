// The program in a pseudo-terminal: the time from start to the first menu,
// the bytes it sends to draw a menu and to move the bar, beside their floors
// (starting a program that does nothing; the cells that change).
#include "bench_databases.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Terminal {
    pid_t child = -1;
    int master = -1;
};

// The program in a pseudo-terminal of 80 x 25; with a Windows program, under
// wine (scripts/wine-run.sh, in the Windows build's prefix).
Terminal startInTerminal(const char* program, const std::string& directory, bool underWine = false) {
    Terminal terminal;
    winsize size{25, 80, 0, 0};
    terminal.child = forkpty(&terminal.master, nullptr, nullptr, &size);
    if (terminal.child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        if (underWine) {
            const std::string wineRun = KINSCRIBE_SOURCE_DIR "/scripts/wine-run.sh";
            const std::string prefix = KINSCRIBE_SOURCE_DIR "/build-windows/wineprefix";
            execl(wineRun.c_str(), wineRun.c_str(), prefix.c_str(), program, static_cast<char*>(nullptr));
        } else {
            execl(program, program, static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    return terminal;
}

void stop(Terminal& terminal) {
    // The whole process group: under wine the program is a grandchild.
    kill(-terminal.child, SIGKILL);
    kill(terminal.child, SIGKILL);
    waitpid(terminal.child, nullptr, 0);
    close(terminal.master);
}

// Reads what the program sends until the text has come (or the output goes
// quiet for the given time); returns the bytes read.
std::string readUntil(Terminal& terminal, const std::string& text, int quietMilliseconds) {
    std::string received;
    char buffer[4096];
    for (;;) {
        pollfd input{terminal.master, POLLIN, 0};
        if (poll(&input, 1, quietMilliseconds) <= 0) return received;
        ssize_t got = read(terminal.master, buffer, sizeof buffer);
        if (got <= 0) return received;
        received.append(buffer, static_cast<std::size_t>(got));
        if (!text.empty() && received.find(text) != std::string::npos) return received;
    }
}

void send(Terminal& terminal, const std::string& keys) {
    ssize_t ignored = write(terminal.master, keys.data(), keys.size());
    (void)ignored;
}

// The caption's last glyphs end the first drawing of a menu.
const std::string menuDrawn = "or use mouse";

void startUpToTheFirstMenu(benchmark::State& state) {
    const std::string& database = sampleDatabase();
    for (auto _ : state) {
        Terminal terminal = startInTerminal(KINSCRIBE_BINARY, database);
        readUntil(terminal, menuDrawn, 5000);
        state.PauseTiming();
        stop(terminal);
        state.ResumeTiming();
    }
}
BENCHMARK(startUpToTheFirstMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: a program that starts and ends at once.
void startAProgramThatDoesNothing(benchmark::State& state) {
    for (auto _ : state) {
        Terminal terminal = startInTerminal("/bin/true", "/");
        readUntil(terminal, "", 1000);
        waitpid(terminal.child, nullptr, 0);
        close(terminal.master);
    }
}
BENCHMARK(startAProgramThatDoesNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes to the terminal: the title screen with the first menu, the identify
// menu over a cleared screen, one move of the bar.
void bytesSentToTheTerminal(benchmark::State& state) {
    const std::string& database = sampleDatabase();
    std::size_t titleAndMenu = 0, identifyMenu = 0, barMove = 0;
    for (auto _ : state) {
        Terminal terminal = startInTerminal(KINSCRIBE_BINARY, database);
        titleAndMenu = readUntil(terminal, menuDrawn, 5000).size();
        readUntil(terminal, "", 100);
        send(terminal, "1");
        identifyMenu = readUntil(terminal, "", 200).size();
        send(terminal, "\x1b[B");
        barMove = readUntil(terminal, "", 200).size();
        stop(terminal);
    }
    state.counters["titleAndFirstMenu"] = static_cast<double>(titleAndMenu);
    state.counters["identifyMenu"] = static_cast<double>(identifyMenu);
    state.counters["barMove"] = static_cast<double>(barMove);
}
BENCHMARK(bytesSentToTheTerminal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// --- Under wine (after make windows) -------------------------------------

const std::string windowsProgram = KINSCRIBE_SOURCE_DIR "/build-windows/kinscribe.exe";
const std::string windowsDoNothing = KINSCRIBE_SOURCE_DIR "/build-windows/kinscribe_do_nothing.exe";

bool windowsBuildThere(benchmark::State& state) {
    if (access(windowsProgram.c_str(), R_OK) == 0 && access(windowsDoNothing.c_str(), R_OK) == 0) return true;
    state.SkipWithError("no Windows build: make windows first");
    return false;
}

void startUpToTheFirstMenuUnderWine(benchmark::State& state) {
    if (!windowsBuildThere(state)) return;
    const std::string& database = sampleDatabase();
    for (auto _ : state) {
        Terminal terminal = startInTerminal(windowsProgram.c_str(), database, true);
        readUntil(terminal, menuDrawn, 30000);
        state.PauseTiming();
        stop(terminal);
        state.ResumeTiming();
    }
}
BENCHMARK(startUpToTheFirstMenuUnderWine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void startAProgramThatDoesNothingUnderWine(benchmark::State& state) {
    if (!windowsBuildThere(state)) return;
    for (auto _ : state) {
        Terminal terminal = startInTerminal(windowsDoNothing.c_str(), "/", true);
        readUntil(terminal, "", 5000);
        waitpid(terminal.child, nullptr, 0);
        close(terminal.master);
    }
}
BENCHMARK(startAProgramThatDoesNothingUnderWine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The clock ticks (user and system) the processes of a name have used, in
// the session given (or in any, for 0).
long ticksOf(const std::string& name, pid_t session = 0) {
    long ticks = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos ||
            line.substr(open + 1, close - open - 1) != name) {
            continue;
        }
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        // Fields 3 on: the session is field 6; utime and stime are 14 and 15.
        long processTicks = 0;
        bool inSession = session == 0;
        for (int number = 3; number <= 15 && fields >> field; ++number) {
            if (number == 6) inSession = inSession || std::stol(field) == session;
            if (number >= 14) processTicks += std::stol(field);
        }
        if (inSession) ticks += processTicks;
    }
    return ticks;
}

// The CPU the program and wine's server use in 10 s at the location menu.
void cpuWaitingAtAMenuUnderWine(benchmark::State& state) {
    if (!windowsBuildThere(state)) return;
    for (auto _ : state) {
        Terminal terminal = startInTerminal(windowsProgram.c_str(), sampleDatabase(), true);
        readUntil(terminal, menuDrawn, 30000);
        readUntil(terminal, "", 500);
        const long program = ticksOf("kinscribe.exe", terminal.child);
        const long server = ticksOf("wineserver");
        readUntil(terminal, "", 10000);
        state.counters["ticksToStart"] = static_cast<double>(program);
        state.counters["programTicks"] = static_cast<double>(ticksOf("kinscribe.exe", terminal.child) - program);
        state.counters["wineserverTicks"] = static_cast<double>(ticksOf("wineserver") - server);
        stop(terminal);
    }
}
BENCHMARK(cpuWaitingAtAMenuUnderWine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
