// The temporary file of the output being written, kept where a signal handler
// can remove it: a program ended by a signal then leaves no half-written file
// behind. One file at a time: the program writes one output at a time.
#pragma once

#include <string>

// Kept in a fixed buffer; a path too long for it is not kept.
void registerPendingFile(const std::string& path);
// Forgets the path when it is the one kept.
void clearPendingFile(const std::string& path);
// Removes the kept file, if any, and forgets it. Async-signal-safe: for the
// terminal's signal handler, before the signal ends the program (on Windows,
// the console's control handler, for Ctrl-C, Ctrl-Break and a closed window).
void removePendingFile();

// For a job without a screen: from now on, a signal that ends the program
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT; on Windows Ctrl-C, Ctrl-Break and a
// closed console) removes the kept file first, and the program then ends
// by that signal as it would have.
void removePendingFileOnSignals();
