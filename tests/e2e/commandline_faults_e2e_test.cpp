// The command line under faults, run as real processes: a header that counts
// more than its file holds, a signal, a memory or file-size limit and a named
// pipe while a job writes, and arguments that hold terminal control codes.
// Whatever happens, a job's output file is whole or as it was, and no
// temporary file is left beside it.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "open_holdup.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::fileBytes;

struct Limits {
    std::optional<rlim_t> fileSize;  // RLIMIT_FSIZE, bytes
    std::optional<rlim_t> memory;    // RLIMIT_AS, bytes; never for a sanitized program
};

#ifdef KINSCRIBE_BINARY_SANITIZED
constexpr bool sanitizedProgram = true;
#else
constexpr bool sanitizedProgram = false;
#endif

// The program started in the folder with stdin from /dev/null, stdout and
// stderr into files of the folder (stdout into stdoutName), under the limits,
// with every signal's action the default one.
pid_t startProgram(const fs::path& folder, const std::vector<std::string>& arguments, const Limits& limits = {},
                   const std::string& stdoutName = ".stdout") {
    std::vector<std::string> argv = {KINSCRIBE_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const std::string outPath = (folder / stdoutName).string();
    const std::string errPath = (folder / ".stderr").string();
    pid_t pid = fork();
    if (pid != 0) return pid;
    // The child: only calls that are safe after fork.
    auto redirect = [](int target, const char* path, int flags) {
        int descriptor = open(path, flags, 0644);
        if (descriptor < 0 || dup2(descriptor, target) < 0) _exit(126);
        close(descriptor);
    };
    if (chdir(folder.c_str()) != 0) _exit(126);
    redirect(0, "/dev/null", O_RDONLY);
    redirect(1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    redirect(2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    for (int signalNumber : {SIGXFSZ, SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(signalNumber, SIG_DFL);
    // SIGQUIT's own action would leave a core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (limits.fileSize) {
        rlimit limit{*limits.fileSize, *limits.fileSize};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (limits.memory) {
        rlimit limit{*limits.memory, *limits.memory};
        setrlimit(RLIMIT_AS, &limit);
    }
    execv(KINSCRIBE_BINARY, pointers.data());
    _exit(127);
}

struct Ended {
    int status = -1;       // the exit status, or -1 when ended by a signal
    int signalNumber = 0;  // the signal that ended it
    std::string out;
    std::string err;
};

Ended waitForProgram(pid_t pid, const fs::path& folder, const std::string& stdoutName = ".stdout") {
    int waitStatus = 0;
    Ended ended;
    if (waitpid(pid, &waitStatus, 0) != pid) return ended;
    if (WIFEXITED(waitStatus)) ended.status = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) ended.signalNumber = WTERMSIG(waitStatus);
    ended.out = fileBytes(folder / stdoutName);
    ended.err = fileBytes(folder / ".stderr");
    return ended;
}

Ended runProgram(const fs::path& folder, const std::vector<std::string>& arguments, const Limits& limits = {},
                 const std::string& stdoutName = ".stdout") {
    return waitForProgram(startProgram(folder, arguments, limits, stdoutName), folder, stdoutName);
}

// The temporary files an output file is written to before its rename.
std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".kinscribe-") != std::string::npos) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

// One surname, a given name and a birth for each of count individuals.
std::string manyPeople(int count) {
    std::string description;
    for (int rin = 1; rin <= count; ++rin) {
        description += "person " + std::to_string(rin) + "\n  surname Lindqvist" + std::to_string(rin % 90) +
                       "\n  given Erik" + std::to_string(rin % 70) + "\n  sex M\n  birth 12 MAR 1821 | Göteborg\n" +
                       (rin % 3 == 0 ? "  note A cooper of Göteborg, who sailed for Québec.\n" : "");
    }
    return description;
}

class CommandLineFaults : public testing::Test {
protected:
    fs::path database(const std::string& name, const std::string& description) {
        fs::path folderOfIt = folder.path() / name;
        fs::create_directory(folderOfIt);
        buildFixture(folderOfIt.string(), description);
        return folderOfIt;
    }
    // The header's count field of INDIV2.DAT, bytes 1 to 10, made the text.
    static void setIndividualCount(const fs::path& db, const std::string& field) {
        std::fstream file(db / "INDIV2.DAT", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(1);
        file.write(field.data(), static_cast<std::streamsize>(field.size()));
    }
    Ended run(const std::vector<std::string>& arguments, const Limits& limits = {}) {
        return runProgram(folder.path(), arguments, limits);
    }

    e2e::TemporaryDirectory folder;
};

// RINs past the records INDIV2.DAT holds are not individuals, and no count
// past what a 16-bit reference names is taken: every command is as quick as
// on the file's own count, with one warning.
TEST_F(CommandLineFaults, AHeaderCountingMoreThanTheFileHoldsIsBoundedByTheFile) {
    const fs::path sample = database("sample", e2e::sampleFamily());
    const std::string whole = run({"worksheet", "sample", "all"}).out;
    const std::string found = run({"find", "sample"}).out;
    ASSERT_FALSE(whole.empty());
    setIndividualCount(sample, "999999999 ");
    // Should the count drive a job again, it fails here at once instead of
    // filling the disk or the memory.
    Limits bounded{std::uint64_t{16} << 20, std::uint64_t{512} << 20};
    if (sanitizedProgram) bounded.memory.reset();
    const std::string warning =
        "kinscribe: warning: sample/INDIV2.DAT: the header counts 999999999 individuals, the file holds 43; the "
        "others are left out\n";

    Ended all = run({"worksheet", "sample", "all"}, bounded);
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out, whole);
    EXPECT_EQ(all.err, warning);
    Ended everyone = run({"find", "sample"}, bounded);
    EXPECT_EQ(everyone.status, 0);
    EXPECT_EQ(everyone.out, found);
    EXPECT_EQ(everyone.err, warning);
    Ended past = run({"worksheet", "sample", "500000"}, bounded);
    EXPECT_EQ(past.status, 1);
    EXPECT_EQ(past.out, "");
    EXPECT_EQ(past.err, warning + "kinscribe: RIN 500000: RINs must be between 1 and 43\n");
    Ended gedcom = run({"gedcom", "sample"}, bounded);
    EXPECT_EQ(gedcom.status, 0);
    EXPECT_EQ(gedcom.err, warning);
    EXPECT_NE(gedcom.out.find("0 @I43@ INDI"), std::string::npos);

    // A file of more records than a reference can name.
    fs::resize_file(sample / "INDIV2.DAT", 92 * 40001);
    setIndividualCount(sample, "40000     ");
    Ended beyond = run({"worksheet", "sample", "40000"}, bounded);
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.err, "kinscribe: warning: sample/INDIV2.DAT: the header counts 40000 individuals, more than a "
                          "reference can name (32767); the others are left out\n"
                          "kinscribe: RIN 40000: RINs must be between 1 and 32767\n");
}

// A count field without a number: no individuals, as the database's rules
// have it, and the commands say so; their status is what it was.
TEST_F(CommandLineFaults, AHeaderWithoutACountIsSaidToHoldNoIndividuals) {
    const fs::path sample = database("sample", e2e::sampleFamily());
    setIndividualCount(sample, "          ");
    const std::string warning =
        "kinscribe: warning: sample/INDIV2.DAT: the header holds no count: the database says it holds no "
        "individuals\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{"worksheet", "sample", "all"}, 0, warning},
        {{"find", "sample"}, 1, warning + "kinscribe: no match found\n"},
        {{"gedcom", "sample"}, 0, warning},
        // No RIN is one of no individuals; none is said to be between 1 and 0.
        {{"worksheet", "sample", "1"}, 1, warning + "kinscribe: RIN 1: the database holds no individuals\n"},
        {{"pedigree", "sample", "1"}, 1, warning + "kinscribe: RIN 1: the database holds no individuals\n"},
        {{"descendants", "sample", "2"}, 1, warning + "kinscribe: RIN 2: the database holds no individuals\n"},
        {{"relationship", "sample", "1", "2"}, 1, warning + "kinscribe: RIN 1: the database holds no individuals\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Ended ended = run(c.arguments);
        EXPECT_EQ(ended.status, c.status);
        EXPECT_EQ(ended.err, c.err);
    }
}

// SIGTERM, SIGINT or SIGHUP while -o is written: the temporary file is
// removed, the file of that name keeps what it had, and the program ends by
// that signal. The job is held at its first open of NAME2.DAT, which comes
// after the temporary file is made.
TEST_F(CommandLineFaults, ASignalDuringOutputLeavesTheOldFileAndNoTemporaryOne) {
    database("sample", e2e::sampleFamily());
    const std::vector<std::vector<std::string>> jobs = {
        {"worksheet", "-o", "out", "sample", "all"},
        {"worksheet", "--format=pdf", "-o", "out", "sample", "all"},
        {"gedcom", "-o", "out", "sample"},
    };
    for (const auto& job : jobs) {
        for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(testing::PrintToString(job) + " " + strsignal(signalNumber));
            std::ofstream(folder.path() / "out") << "old";
            pid_t pid = -1;
            {
                e2e::OpenHoldUp holdUp(folder.path() / "sample" / "NAME2.DAT");
                if (!holdUp.holding()) GTEST_SKIP() << holdUp.failure();
                pid = startProgram(folder.path(), job);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (temporaryFiles(folder.path()).empty() && std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                ASSERT_EQ(temporaryFiles(folder.path()).size(), 1u);
                kill(pid, signalNumber);
            }
            Ended ended = waitForProgram(pid, folder.path());
            EXPECT_EQ(ended.signalNumber, signalNumber) << ended.err;
            EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
            EXPECT_EQ(fileBytes(folder.path() / "out"), "old");
        }
    }
}

// SIGTERM, SIGINT or SIGHUP while a site is written: the half-made folder
// beside the site's name goes with all it holds, the name keeps what it had
// (nothing, or the site written before), and the program ends by that
// signal. The signal comes once the new folder is there, while its pages are
// written: a database large enough takes far longer than the wait for it.
TEST_F(CommandLineFaults, ASignalDuringASiteLeavesNoHalfMadeFolder) {
    database("many", manyPeople(8000));
    const auto newFolders = [this] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().find(".kinscribe-new-") != std::string::npos)
                found.push_back(entry.path().filename().string());
        }
        return found;
    };
    for (bool oldSite : {false, true}) {
        if (oldSite) {
            ASSERT_EQ(run({"site", "-o", "site", "many"}).status, 0);
        }
        const std::string oldIndex = oldSite ? fileBytes(folder.path() / "site" / "index.html") : std::string();
        for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(oldSite ? "over an old site " : "") + strsignal(signalNumber));
            const pid_t pid = startProgram(folder.path(), {"site", "-o", "site", "many"});
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (newFolders().empty() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_EQ(newFolders().size(), 1u);
            // Some of its pages written.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            kill(pid, signalNumber);
            Ended ended = waitForProgram(pid, folder.path());
            EXPECT_EQ(ended.signalNumber, signalNumber) << ended.err;
            EXPECT_EQ(newFolders(), std::vector<std::string>{});
            EXPECT_EQ(fs::exists(folder.path() / "site"), oldSite);
            if (oldSite) {
                EXPECT_EQ(fileBytes(folder.path() / "site" / "index.html"), oldIndex);
            }
        }
    }
}

// The folders beside the site's name that the program makes on the way.
std::vector<std::string> besideFolders(const fs::path& folder, const std::string& kind) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".kinscribe-" + kind) != std::string::npos)
            found.push_back(entry.path().filename().string());
    }
    return found;
}

// Waits up to seconds for the path; whether it is there.
bool waitFor(const std::function<bool()>& there, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!there() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return there();
}

// A signal while the old site is removed, once the new one has taken its
// place: the removal is finished, and nothing of the old site stays beside
// the new one. The old site's people folder holds the removal up inside its
// opening while the signal comes.
TEST_F(CommandLineFaults, ASignalWhileTheOldSiteIsRemovedFinishesTheRemoval) {
    database("many", manyPeople(300));
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        ASSERT_EQ(run({"site", "--title=Old", "-o", "site", "many"}).status, 0);
        pid_t pid = -1;
        {
            e2e::OpenHoldUp holdUp(folder.path() / "site" / "people");
            if (!holdUp.holding()) GTEST_SKIP() << holdUp.failure();
            pid = startProgram(folder.path(), {"site", "--title=New", "-o", "site", "many"});
            ASSERT_TRUE(waitFor([this] { return !besideFolders(folder.path(), "old-").empty(); }, 20));
            // The removal waits in the opening of the old people folder.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            kill(pid, signalNumber);
        }
        Ended ended = waitForProgram(pid, folder.path());
        EXPECT_EQ(ended.signalNumber, signalNumber) << ended.err;
        EXPECT_EQ(besideFolders(folder.path(), "old-"), std::vector<std::string>{});
        EXPECT_EQ(besideFolders(folder.path(), "new-"), std::vector<std::string>{});
        EXPECT_NE(fileBytes(folder.path() / "site" / "index.html").find("<h1>New</h1>"), std::string::npos);
        EXPECT_TRUE(fs::exists(folder.path() / "site" / "people" / "300.html"));
        for (const std::string& left : besideFolders(folder.path(), "old-")) fs::remove_all(folder.path() / left);
    }
}

// A second signal of another kind while the first one's removal of the
// half-made folder goes on waits for it: the folder goes whole. The new
// folder's people folder holds the removal up inside its opening while the
// second signal comes.
TEST_F(CommandLineFaults, ASecondSignalWaitsForTheHalfMadeSiteToGo) {
    database("many", manyPeople(8000));
    const std::pair<int, int> pairs[] = {{SIGTERM, SIGINT}, {SIGINT, SIGQUIT}, {SIGHUP, SIGTERM}, {SIGQUIT, SIGHUP}};
    for (auto [first, second] : pairs) {
        SCOPED_TRACE(std::string(strsignal(first)) + " then " + strsignal(second));
        const pid_t pid = startProgram(folder.path(), {"site", "-o", "site", "many"});
        fs::path people;
        ASSERT_TRUE(waitFor(
            [&] {
                const std::vector<std::string> made = besideFolders(folder.path(), "new-");
                if (!made.empty()) people = folder.path() / made.front() / "people";
                return !made.empty() && fs::exists(people / "1.html");
            },
            20));
        {
            e2e::OpenHoldUp holdUp(people);
            if (!holdUp.holding()) {
                kill(pid, SIGKILL);
                waitForProgram(pid, folder.path());
                GTEST_SKIP() << holdUp.failure();
            }
            kill(pid, first);
            // The first signal's removal waits in the opening of the people folder.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            kill(pid, second);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Ended ended = waitForProgram(pid, folder.path());
        EXPECT_NE(ended.signalNumber, 0) << ended.err;
        EXPECT_EQ(besideFolders(folder.path(), "new-"), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(folder.path() / "site"));
        for (const std::string& left : besideFolders(folder.path(), "new-")) fs::remove_all(folder.path() / left);
    }
}

// Past a file-size limit (ulimit -f) a job says so and ends with 1, instead
// of dying of SIGXFSZ: the file keeps what it had, nothing is left beside it.
TEST_F(CommandLineFaults, AFileSizeLimitIsAFailedWrite) {
    database("many", manyPeople(3000));
    const Limits limits{64 * 1024, std::nullopt};
    const std::vector<std::vector<std::string>> jobs = {
        {"worksheet", "-o", "out", "many", "all"},
        {"worksheet", "--format=pdf", "-o", "out", "many", "all"},
        {"gedcom", "-o", "out", "many"},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(testing::PrintToString(job));
        std::ofstream(folder.path() / "out") << "old";
        Ended ended = run(job, limits);
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.err, "kinscribe: cannot write out: File too large\n");
        EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
        EXPECT_EQ(fileBytes(folder.path() / "out"), "old");
    }
    // Standard output redirected to a file, under the same limit.
    Ended redirected = runProgram(folder.path(), {"worksheet", "many", "all"}, limits, "redirected");
    EXPECT_EQ(redirected.status, 1);
    EXPECT_EQ(redirected.err, "kinscribe: cannot write to standard output: File too large\n");
}

// The site under the same limit: the old site as it was, nothing beside it.
TEST_F(CommandLineFaults, AFileSizeLimitLeavesTheOldSite) {
    database("many", manyPeople(3000));
    ASSERT_EQ(run({"site", "-o", "site", "many"}).status, 0);
    const std::string index = fileBytes(folder.path() / "site" / "index.html");
    Ended ended = run({"site", "--title=Another", "-o", "site", "many"}, Limits{64 * 1024, std::nullopt});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.err, "kinscribe: site: cannot write site/names.js: File too large\n");
    EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
    EXPECT_EQ(fileBytes(folder.path() / "site" / "index.html"), index);
}

// Memory that runs out is said in one line, status 1, and takes the
// temporary file with it; never an abort. The limit is swept, since where the
// job runs out depends on the machine: below the least any program needs the
// system cannot start it at all (127); above what the job needs it is done.
TEST_F(CommandLineFaults, MemoryThatRunsOutIsSaidAndLeavesNothing) {
    if (sanitizedProgram) GTEST_SKIP() << "AddressSanitizer cannot start under a limit of address space";
    database("large", manyPeople(32767));
    database("some", manyPeople(300));
    int ranOut = 0;
    const std::vector<std::vector<std::string>> jobs = {
        {"gedcom", "-o", "out", "large"},
        {"worksheet", "-o", "out", "large", "all"},
        {"worksheet", "--format=pdf", "-o", "out", "some", "all"},
    };
    for (const auto& job : jobs) {
        for (rlim_t megabytes = 4; megabytes <= 48; megabytes += 2) {
            SCOPED_TRACE(testing::PrintToString(job) + " under " + std::to_string(megabytes) + " MiB");
            std::ofstream(folder.path() / "out") << "old";
            Ended ended = run(job, Limits{std::nullopt, megabytes << 20});
            EXPECT_EQ(ended.signalNumber, 0) << ended.err;
            EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
            if (ended.status == 127) continue;
            if (ended.status == 0) {
                EXPECT_EQ(ended.err, "");
                EXPECT_NE(fileBytes(folder.path() / "out"), "old");
                continue;
            }
            EXPECT_EQ(ended.status, 1);
            EXPECT_EQ(fileBytes(folder.path() / "out"), "old");
            // One line that says what failed.
            EXPECT_TRUE(ended.err.starts_with("kinscribe: ")) << ended.err;
            EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;
            if (ended.err.find("memory ran out") != std::string::npos) ++ranOut;
        }
    }
    EXPECT_GT(ranOut, 0) << "no limit made the jobs run out of memory";
}

// -o naming a named pipe: refused at once when no program reads it, written
// when one does.
TEST_F(CommandLineFaults, ANamedPipeIsWrittenOnlyWhenItHasAReader) {
    database("sample", e2e::sampleFamily());
    const fs::path pipe = folder.path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A program that waits for a reader is stopped after a while.
    pid_t waiting = startProgram(folder.path(), {"worksheet", "-o", "pipe", "sample", "1"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (siginfo_t info{}; std::chrono::steady_clock::now() < deadline;) {
        if (waitid(P_PID, static_cast<id_t>(waiting), &info, WEXITED | WNOWAIT | WNOHANG) != 0 || info.si_pid != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(waiting, SIGKILL);
    Ended unread = waitForProgram(waiting, folder.path());
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.err, "kinscribe: cannot create pipe: it is a named pipe that no program reads\n");

    int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Ended read = run({"worksheet", "-o", "pipe", "sample", "1"});
    std::string got(1 << 16, '\0');
    ssize_t length = ::read(reader, got.data(), got.size());
    close(reader);
    EXPECT_EQ(read.status, 0) << read.err;
    ASSERT_GT(length, 0);
    EXPECT_EQ(got.substr(0, static_cast<std::size_t>(length)), run({"worksheet", "sample", "1"}).out);
}

// A message that quotes an argument or a path shows its control characters
// escaped: none reaches the terminal as a control sequence.
TEST_F(CommandLineFaults, ControlCharactersInMessagesAreEscaped) {
    database("sample", e2e::sampleFamily());
    const std::string title = "\x1b]0;owned\x07";
    const struct {
        std::vector<std::string> arguments;
        std::string err;  // its first line
    } cases[] = {
        {{"find", "--surname=" + title, "sample"}, "kinscribe: --surname=\\x1b]0;owned\\x07: not found in NAME2.DAT"},
        {{"worksheet", "--bogus" + title, "sample", "1"}, "kinscribe: unrecognized option '--bogus\\x1b]0;owned\\x07'"},
        {{"worksheet", "-o", "a\x1b[2J/out", "sample", "1"},
         "kinscribe: cannot create a\\x1b[2J/out: No such file or directory"},
        {{"gedcom", "x\x9b"
                    "2J"},
         "kinscribe: no database in x\\x9b2J: the name has characters the program cannot "
         "read"},
        {{"worksheet", "sample", "1" + title},
         "kinscribe: '1\\x1b]0;owned\\x07' is not a RIN: a RIN is a number, or all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        Ended ended = run(c.arguments);
        EXPECT_NE(ended.status, 0);
        EXPECT_EQ(ended.err.substr(0, ended.err.find('\n')), c.err);
        for (char byte : ended.err) EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << int(byte);
    }
}

}  // namespace
