// The temporary file of the output being written, and the new folder being
// filled (a web site's), kept where a signal handler can remove them: a
// program ended by a signal then leaves nothing half-written behind. One
// file and one folder at a time: the program writes one output at a time.
#pragma once

#include <string>

// Kept in a fixed buffer; a path too long for it is not kept.
void registerPendingFile(const std::string& path);
// Forgets the path when it is the one kept.
void clearPendingFile(const std::string& path);
// The folder, with everything that will be in it, kept so; a path too long
// is not kept.
void registerPendingFolder(const std::string& path);
// Forgets the folder when it is the one kept.
void clearPendingFolder(const std::string& path);
// Removes the kept file and the kept folder with all it holds, if any, and
// forgets them. Async-signal-safe: for the terminal's signal handler, before
// the signal ends the program (on Windows, the console's control handler, for
// Ctrl-C, Ctrl-Break and a closed window).
void removePendingFile();

// The signals that end the program (those of removePendingFileOnSignals)
// held back while the value lives, for steps that are taken together or not
// at all: a file or folder made and kept for removal, an old folder moved
// aside and the new one put in its place. A signal that comes meanwhile acts
// once the value is gone (on Windows, the console's control handler waits).
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    // Which of them this value blocked, by their place in the list: those
    // blocked before stay so (POSIX).
    unsigned heldHere_ = 0;
};

// For a job without a screen: from now on, a signal that ends the program
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT; on Windows Ctrl-C, Ctrl-Break and a
// closed console) removes the kept file and folder first, and the program
// then ends by that signal as it would have. Another of them that comes while
// they are removed waits until they are gone.
void removePendingFileOnSignals();
