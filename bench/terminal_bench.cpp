// The program in a pseudo-terminal: the time from start to the first menu,
// the bytes it sends to draw a menu and to move the bar, beside their floors
// (starting a program that does nothing; the cells that change).
#include "bench_databases.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Terminal {
    pid_t child = -1;
    int master = -1;
};

Terminal startInTerminal(const char* program, const std::string& directory) {
    Terminal terminal;
    winsize size{25, 80, 0, 0};
    terminal.child = forkpty(&terminal.master, nullptr, nullptr, &size);
    if (terminal.child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return terminal;
}

void stop(Terminal& terminal) {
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

} // namespace
