// with-cups-scheduler COMMAND [ARGUMENT...]: runs a command beside a private
// CUPS scheduler (cups_scheduler.h), for the Windows print spool's tests
// under wine, whose spooler takes its printers from CUPS. The command gets
// the scheduler's client environment and KINSCRIBE_PRINT_CAPTURE, the file
// the default queue "capture" appends its jobs to; a second queue,
// "refusing", takes no jobs. Where no scheduler can be started (not root),
// the command runs without one and the tests that need it skip. Its exit
// status is the command's.
#include "cups_scheduler.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int runCommand(char** argv) {
    pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: with-cups-scheduler COMMAND [ARGUMENT...]\n");
        return 2;
    }
    if (std::optional<std::string> reason = e2e::CupsScheduler::unavailableReason()) {
        std::fprintf(stderr, "with-cups-scheduler: %s; running without a scheduler\n", reason->c_str());
        return runCommand(argv + 1);
    }
    try {
        e2e::CupsScheduler scheduler;
        const std::string refusedCapture = scheduler.capturePath().string() + ".refused";
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"lpadmin", "-p", "refusing", "-E", "-v", "capture:" + refusedCapture},
              std::vector<std::string>{"cupsreject", "refusing"}}) {
            if (e2e::ProcessResult result = scheduler.administer(command); result.status != 0) {
                std::fprintf(stderr, "with-cups-scheduler: %s failed: %s\n", command[0].c_str(), result.errors.c_str());
                return 1;
            }
        }
        for (const std::string& variable : scheduler.clientEnvironment()) {
            std::size_t equals = variable.find('=');
            setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
        setenv("KINSCRIBE_PRINT_CAPTURE", scheduler.capturePath().c_str(), 1);
        return runCommand(argv + 1);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "with-cups-scheduler: %s\n", failure.what());
        return 1;
    }
}
