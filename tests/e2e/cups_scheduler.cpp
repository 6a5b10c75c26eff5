/*
 * Runs a throwaway cupsd as a child process and hands tests the bytes it would have sent to a
 * printer. The constructor writes the configuration, forks cupsd, waits until its socket answers
 * and only then adds the queue through lpadmin; when one of these steps throws, the child is
 * stopped first. A job travels from the client through cupsd to a shell backend, which appends it
 * to a capture file and then adds a line to a second file, and the waiting methods poll that
 * second file. scheduler_ holds the child's process id and is -1 while there is nothing to stop.
 * Callers ask unavailableReason() before they construct an object.
 */
#include "cups_scheduler.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

namespace fs = std::filesystem;

// One word in three roles: the queue's name, the file name of the backend script and the scheme of
// the device URI. cupsd picks a backend by the URI's scheme, so a change here must also reach the
// literal "capture:" in the lpadmin calls and in the script.
constexpr const char* queueName = "capture";

// Appends each job to the file its device URI names (capture:/path), then
// notes the job as finished, so that a test never reads half a job. With no
// arguments a backend only names its device.
constexpr const char* captureBackend = R"(#!/bin/sh
if [ "$#" -eq 0 ]; then
    echo 'direct capture "Unknown" "Job capture for tests"'
    exit 0
fi
capture="${DEVICE_URI#capture:}"
if [ "$#" -ge 6 ]; then
    cat -- "$6" >>"$capture" || exit 1
else
    cat >>"$capture" || exit 1
fi
printf '%s\n' "$1" >>"$capture.finished"
)";

// Returns the first executable match in search order, so the caller's PATH wins over the sbin
// folders appended to it.
std::optional<fs::path> findProgram(const std::string& name) {
    // Building a std::string from a null pointer is undefined, hence the test for an unset PATH;
    // the search then covers the sbin folders alone.
    std::string searchPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // Administration programs live in sbin, which a user's PATH may lack.
    searchPath += ":/usr/sbin:/usr/local/sbin:/sbin";
    std::stringstream folders(searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry, as between the colons of "/bin::/usr/bin", means the current directory
        // to a shell. It is skipped here, so a program lying in the working directory is not
        // picked up that way.
        if (folder.empty()) continue;
        fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Where the installed filters, helpers and cups-exec live.
std::optional<fs::path> systemServerBin() {
    for (const char* folder : {"/usr/lib/cups", "/usr/libexec/cups"}) {
        // The overload with an error code answers false where the other would throw, so a folder
        // that cannot be examined counts as absent and the next one is tried.
        std::error_code ignored;
        if (fs::is_directory(fs::path(folder) / "daemon", ignored)) return fs::path(folder);
    }
    return std::nullopt;
}

// The configuration files have no quoting, and a device URI would need
// escaping: the scheduler's folder must be spelled plainly.
bool plainlySpelled(const std::string& path) {
    // Letters, digits and four punctuation marks pass: "/tmp/e2e-a1" is accepted, "/tmp/my tests"
    // fails at the space. The ranges are compared directly, so the locale has no say in what
    // counts as a letter.
    return std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
               c == '_' || c == '-';
    });
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // The text may still sit in the stream's buffer, so it is flushed before the state is tested;
    // an error met later in the destructor would go unnoticed. A failed open is caught here too,
    // since the stream stays failed.
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Connects instead of looking for the socket's file, because the file appears when the address is
// bound, before the server listens. The connection is closed at once and carries no request.
bool acceptsConnections(const fs::path& socketPath) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy() adds no terminator; the zeroed structure and the byte held back supply it. A longer
    // path would be cut silently, which the constructor's limit on the folder's length prevents.
    socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
    bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// The process has ended (and is reaped) within the timeout.
bool ended(pid_t process, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pid_t done = waitpid(process, nullptr, WNOHANG);
        // waitpid gives 0 while the child runs and its id once it has been reaped. ECHILD means
        // there is no such child left to wait for, which counts as ended as well. After a true
        // result the id may be given to another process, so callers must forget it.
        if (done == process || (done < 0 && errno == ECHILD)) return true;
        // Tested after waitpid, so a timeout of 0ms still makes one check; start() uses that to
        // look without waiting.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace

// Reports the first obstacle found. The constructor does not ask by itself, and
// writeConfiguration() and start() use the results of the same lookups without testing them, so a
// caller must have got nothing from here first.
std::optional<std::string> CupsScheduler::unavailableReason() {
    if (geteuid() != 0) {
        return "a private CUPS scheduler needs root (cupsd runs the capture backend as root and hands its spool "
               "to the lp group); run the tests as root, as CI does";
    }
    if (!findProgram("cupsd")) return "cupsd is not installed (Debian package cups, see scripts/install-deps.sh)";
    if (!findProgram("lpadmin")) return "lpadmin is not installed (Debian package cups-client)";
    if (!systemServerBin()) return "no CUPS server programs in /usr/lib/cups or /usr/libexec/cups";
    return std::nullopt;
}

CupsScheduler::CupsScheduler() {
    // A Unix socket address on Linux holds 108 bytes with its terminator. A folder of 80
    // characters plus "/cups.sock" makes 90, which leaves room.
    if (!plainlySpelled(folder_.path().string()) || folder_.path().string().size() > 80) {
        throw std::runtime_error("the temporary folder " + folder_.path().string() +
                                 " cannot hold a scheduler socket (too long or not plainly spelled)");
    }
    // These paths must be set before writeConfiguration() and start(), which both read them.
    serverRoot_ = folder_.path() / "etc";
    socketPath_ = folder_.path() / "cups.sock";
    capturePath_ = folder_.path() / "jobs.bin";
    // A destructor does not run for an object whose constructor threw, so cupsd would outlive the
    // failure without the handler below. The folder is a member already built, and is destroyed
    // after the handler has stopped the process that uses it.
    try {
        writeConfiguration();
        start();
        // The order matters: a queue must exist before it can be made the default. After -p, the
        // option -E enables the queue and lets it accept jobs; without it, jobs would not be
        // taken.
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"lpadmin", "-p", queueName, "-E", "-v", "capture:" + capturePath_.string()},
              std::vector<std::string>{"lpadmin", "-d", queueName}}) {
            ProcessResult result = administer(command);
            if (result.status != 0) {
                throw std::runtime_error("lpadmin " + command.at(1) + " failed (" + std::to_string(result.status) +
                                         "): " + result.errors + "\n" + diagnostics());
            }
        }
    } catch (...) {
        stop();
        throw;
    }
}

// The body runs before the members are destroyed, so cupsd has been stopped before its folder
// goes.
CupsScheduler::~CupsScheduler() { stop(); }

void CupsScheduler::writeConfiguration() const {
    const fs::path& root = folder_.path();
    // create_directories makes parents as well, so "bin/backend" also creates bin, which the links
    // below need.
    for (const char* folder : {"etc", "spool", "spool/tmp", "cache", "state", "log", "home", "bin/backend"}) {
        fs::create_directories(root / folder);
    }
    // Filters run as the scheduler's unprivileged user: it must be able to
    // reach the server programs linked into bin (the folder itself is the
    // owner's alone when made).
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::replace);
    // The installed server programs, all but the backends: only the capture
    // backend can be the device of a queue here.
    for (const fs::directory_entry& entry : fs::directory_iterator(*systemServerBin())) {
        // Besides keeping the real backends out, this avoids a clash: bin/backend already exists
        // as a folder, and making a link of that name would throw.
        if (entry.path().filename() == "backend") continue;
        fs::create_symlink(entry.path(), root / "bin" / entry.path().filename());
    }
    fs::path backend = root / "bin" / "backend" / queueName;
    writeFile(backend, captureBackend);
    // Owned by root and closed to others: cupsd then runs it as root, which
    // may write into this folder.
    fs::permissions(backend, fs::perms::owner_all, fs::perm_options::replace);

    const std::string r = root.string();
    // Every path cupsd writes to is moved under the root folder. The FatalErrors line makes
    // configuration and listen errors end cupsd, so that start() sees a dead child and reports it
    // at once instead of waiting for its deadline.
    writeFile(serverRoot_ / "cups-files.conf", "ServerRoot " + serverRoot_.string() +
                                                   "\n"
                                                   "RequestRoot " +
                                                   r +
                                                   "/spool\n"
                                                   "TempDir " +
                                                   r +
                                                   "/spool/tmp\n"
                                                   "CacheDir " +
                                                   r +
                                                   "/cache\n"
                                                   "StateDir " +
                                                   r +
                                                   "/state\n"
                                                   "ServerBin " +
                                                   r +
                                                   "/bin\n"
                                                   "ServerKeychain " +
                                                   r +
                                                   "/etc/ssl\n"
                                                   "CreateSelfSignedCerts no\n"
                                                   "AccessLog " +
                                                   r +
                                                   "/log/access_log\n"
                                                   "ErrorLog " +
                                                   r +
                                                   "/log/error_log\n"
                                                   "PageLog " +
                                                   r +
                                                   "/log/page_log\n"
                                                   "Printcap " +
                                                   r +
                                                   "/state/printcap\n"
                                                   "SystemGroup root\n"
                                                   "FileDevice No\n"
                                                   "FatalErrors config listen\n");
    // The socket is the only way in, and it lies in a folder that only root
    // may enter: no authentication is asked for.
    writeFile(serverRoot_ / "cupsd.conf", "LogLevel info\n"
                                          "Listen " +
                                              socketPath_.string() +
                                              "\n"
                                              "Browsing No\n"
                                              "BrowseLocalProtocols none\n"
                                              "DefaultShared No\n"
                                              "WebInterface No\n"
                                              "DefaultAuthType None\n"
                                              "<Location />\n"
                                              "  Order allow,deny\n"
                                              "  Allow all\n"
                                              "</Location>\n"
                                              "<Policy default>\n"
                                              "  <Limit All>\n"
                                              "    Order deny,allow\n"
                                              "  </Limit>\n"
                                              "</Policy>\n");
}

void CupsScheduler::start() {
    std::string program = findProgram("cupsd")->string();
    // With -f cupsd stays in the foreground and does not fork itself away, so the id returned by
    // fork is the one that ended() and kill() must reach.
    std::vector<std::string> argv = {
        program, "-f", "-c", (serverRoot_ / "cupsd.conf").string(), "-s", (serverRoot_ / "cups-files.conf").string()};
    std::vector<char*> arguments;
    // The pointers lead into the strings of argv, so argv must not be changed from here until
    // execv.
    for (std::string& argument : argv) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    // Built before the fork: the test process may have several threads, and a child forked from
    // such a process should not allocate memory before it calls exec.
    std::string outputPath = (folder_.path() / "log" / "cupsd.out").string();
    pid_t parent = getpid();

    scheduler_ = fork();
    if (scheduler_ < 0) throw std::runtime_error("fork failed");
    if (scheduler_ == 0) {
        // Should the test process die, the scheduler goes with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The signal requested above is sent only for a parent that dies after the request. If it
        // died between fork and prctl, the child already has another parent, and this comparison
        // with the id noted beforehand ends it.
        if (getppid() != parent) _exit(127);
        int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // dup2 does not pass on the close-on-exec flag, so descriptors 0, 1 and 2 survive execv
        // while the two originals are closed by it.
        if (nothing < 0 || output < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
            dup2(output, STDERR_FILENO) < 0) {
            _exit(127);
        }
        // Returns only on failure. _exit then leaves without running the exit handlers or flushing
        // the buffers copied from the test process, and the parent meets the failure as a cupsd
        // that ended at start.
        execv(arguments[0], arguments.data());
        _exit(127);
    }

    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!acceptsConnections(socketPath_)) {
        // Checked in every round, so a cupsd that refuses its configuration fails the test within
        // moments and not after ten seconds.
        if (ended(scheduler_, 0ms)) {
            // ended() has reaped the child, so its id is dropped before the throw; otherwise
            // stop() would signal a process id that is no longer ours.
            scheduler_ = -1;
            throw std::runtime_error("cupsd ended at start:\n" + diagnostics());
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Here scheduler_ stays set, because the process still runs; the constructor's handler
            // stops it.
            throw std::runtime_error("cupsd does not listen:\n" + diagnostics());
        }
        std::this_thread::sleep_for(10ms);
    }
}

void CupsScheduler::stop() {
    // Makes repeated calls harmless and covers a failed fork. The test also guards the signals
    // below: kill with -1 addresses every process it may reach, and with 0 the whole process
    // group.
    if (scheduler_ <= 0) return;
    kill(scheduler_, SIGTERM);
    if (!ended(scheduler_, 5s)) {
        kill(scheduler_, SIGKILL);
        // Even a killed child remains as a zombie until it is waited for, so this second call is
        // there to reap it.
        ended(scheduler_, 5s);
    }
    scheduler_ = -1;
}

// {"lpadmin", "-d", "capture"} becomes env, the three variables, the full path of lpadmin, -h with
// the socket, then -d capture. An empty command throws at at(0). A command that fails does not
// throw; callers read the status.
ProcessResult CupsScheduler::administer(const std::vector<std::string>& command) const {
    // Resolved here, because env would search PATH alone and miss a program that lies in sbin.
    std::optional<fs::path> program = findProgram(command.at(0));
    if (!program) throw std::runtime_error(command.at(0) + " is not installed");
    // Through env, so that the command reads no client configuration of the machine.
    std::vector<std::string> argv = {"env"};
    for (const std::string& variable : clientEnvironment()) argv.push_back(variable);
    argv.push_back(program->string());
    // Placed before the caller's arguments, so that lpadmin knows its server by the time it
    // reaches -p or -d.
    argv.push_back("-h");
    argv.push_back(socketPath_.string());
    argv.insert(argv.end(), command.begin() + 1, command.end());
    return runProcess(argv);
}

std::vector<std::string> CupsScheduler::clientEnvironment() const {
    return {"CUPS_SERVER=" + socketPath_.string(), "CUPS_SERVERROOT=" + serverRoot_.string(),
            "HOME=" + (folder_.path() / "home").string()};
}

std::optional<std::string> CupsScheduler::waitForJobs(int jobCount, std::chrono::milliseconds timeout) const {
    return waitForJobsAt(capturePath_, jobCount, timeout);
}

std::optional<std::filesystem::path> CupsScheduler::driverPpd() {
    fs::path ppd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
    std::error_code ignored;
    if (fs::exists(ppd, ignored)) return ppd;
    return std::nullopt;
}

void CupsScheduler::addDefaultQueueWithDriver() {
    std::optional<fs::path> ppd = driverPpd();
    if (!ppd) throw std::runtime_error("no PPD for a queue with a driver (Debian package cups-filters)");
    // waitForDriverJobs() spells this file name again; the two must stay the same, or it would
    // wait for a file nobody writes. Both queues share one backend and are kept apart by the path
    // in their URIs.
    const std::string capture = (folder_.path() / "driver-jobs.bin").string();
    // The PPD given with -P is what brings in the filters; the first queue has none and stays raw.
    // Once the second command has run, a job that names no queue lands here and no longer counts
    // for waitForJobs().
    for (const std::vector<std::string>& command : {std::vector<std::string>{"lpadmin", "-p", "withdriver", "-E", "-v",
                                                                             "capture:" + capture, "-P", ppd->string()},
                                                    std::vector<std::string>{"lpadmin", "-d", "withdriver"}}) {
        ProcessResult result = administer(command);
        if (result.status != 0) {
            throw std::runtime_error("lpadmin " + command.at(1) + " failed (" + std::to_string(result.status) +
                                     "): " + result.errors + "\n" + diagnostics());
        }
    }
}

std::optional<std::string> CupsScheduler::waitForDriverJobs(int jobCount, std::chrono::milliseconds timeout) const {
    return waitForJobsAt(folder_.path() / "driver-jobs.bin", jobCount, timeout);
}

std::optional<std::string> CupsScheduler::waitForJobsAt(const fs::path& capture, int jobCount,
                                                        std::chrono::milliseconds timeout) {
    // The suffix must match the one the backend script appends to.
    const fs::path finishedJobs = capture.string() + ".finished";
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string finished = fileBytes(finishedJobs);
        // Each finished job adds one line with its id, so "12\n13\n" satisfies a jobCount of 2.
        // The count runs from the scheduler's start: after waiting for one job, the next wait
        // needs 2. The capture is read after the count, and the backend writes a job before its
        // line, so the counted jobs are complete; a further job may already be there in part.
        if (std::count(finished.begin(), finished.end(), '\n') >= jobCount) return fileBytes(capture);
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

// Reads both files as they stand at the moment of the call, so it must be called while the folder
// exists.
std::string CupsScheduler::diagnostics() const {
    return "cupsd output:\n" + fileBytes(folder_.path() / "log" / "cupsd.out") + "error_log:\n" +
           fileBytes(folder_.path() / "log" / "error_log");
}

}  // namespace e2e
