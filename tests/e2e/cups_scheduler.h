// A private CUPS scheduler for the printer tests: cupsd in the foreground
// with its configuration, spool, logs and state in a temporary folder of its
// own, listening on a Unix socket in that folder only (no network port), and
// one raw queue, the default, whose backend appends every job to a capture
// file. The machine's own CUPS configuration is never read or touched.
#pragma once

#include "tmux_session.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

class CupsScheduler {
public:
    // Why no scheduler can be started here (not root, cupsd or lpadmin
    // missing), or nothing when it can.
    static std::optional<std::string> unavailableReason();

    // Starts cupsd and adds the default queue "capture"; throws
    // std::runtime_error (with the scheduler's log) when that fails.
    CupsScheduler();
    // Stops the scheduler and removes its folder.
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    const std::filesystem::path& socketPath() const { return socketPath_; }
    // The file the queue "capture" appends its jobs to; each finished job
    // adds a line to the file of the same name with ".finished" added.
    const std::filesystem::path& capturePath() const { return capturePath_; }

    // What a client needs to print here and nowhere else: the server, and a
    // client configuration folder and home of this scheduler's own, so that
    // no lpoptions of the machine or the user picks another default queue.
    std::vector<std::string> clientEnvironment() const;

    // The bytes of every job captured so far, once at least jobCount jobs
    // have finished; nothing when they have not by the timeout.
    std::optional<std::string> waitForJobs(int jobCount, std::chrono::milliseconds timeout = 10s) const;

    // A second queue, "withdriver", made the default: a PDF printer with a
    // driver (the generic PDF printer's PPD from cups-filters), whose jobs
    // pass through the scheduler's filters and are captured to a file of
    // their own. Throws when it cannot be added.
    void addDefaultQueueWithDriver();
    // As waitForJobs, for the queue with the driver.
    std::optional<std::string> waitForDriverJobs(int jobCount, std::chrono::milliseconds timeout = 10s) const;
    // The PPD that queue uses, or nothing when it is not installed.
    static std::optional<std::filesystem::path> driverPpd();

    // An administration command (lpadmin, cupsreject, ...) run against this
    // scheduler: command[0] is the program, the rest its arguments.
    ProcessResult administer(const std::vector<std::string>& command) const;

    // The scheduler's error log and its own output, for failure messages.
    std::string diagnostics() const;

private:
    void writeConfiguration() const;
    void start();
    void stop();
    static std::optional<std::string> waitForJobsAt(const std::filesystem::path& capture, int jobCount,
                                                    std::chrono::milliseconds timeout);

    TemporaryDirectory folder_;
    std::filesystem::path serverRoot_;
    std::filesystem::path socketPath_;
    std::filesystem::path capturePath_;
    pid_t scheduler_ = -1;
};

}  // namespace e2e
