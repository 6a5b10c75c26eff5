// What the program asks of the system beyond files and the terminal: its
// arguments, standard output for a job of the command line, the user's home
// directory, and the calendar time. One source file per system (hostsystem_posix.cpp,
// hostsystem_win32.cpp).
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's arguments as UTF-8, the program's name first: as given on
// Unix; on Windows read again from the command line the system keeps in wide
// characters, since main's own there are in the ANSI code page, which has no
// room for most names.
std::vector<std::string> programArguments(int argc, char** argv);

// Makes standard output ready to take a job's bytes as they are: a reader
// that goes away, or a file grown past the size limit the system sets, is
// then a failed write, not the end of the program, and no line end is
// changed on the way.
void prepareStandardOutput();

// Lets memory a job frees stay with the process, for the job to take again:
// a run of many worksheets frees and takes back the same few hundred KiB at
// every page of a PDF, which given back to the system each time costs a
// tenth of the run.
void keepFreedMemoryForTheJob();

struct StandardOutputWrite {
    bool written = false;
    // The reader has gone (a closed pipe): the job ends quietly.
    bool readerGone = false;
    std::string failure;  // in the system's words, when not written otherwise
};
// All of the bytes to standard output.
StandardOutputWrite writeStandardOutput(std::string_view bytes);

// The user's home directory as UTF-8, without a separator at its end; nothing
// when the system does not say.
std::optional<std::string> homeDirectory();

// The calendar fields of a moment in local time.
std::tm localCalendarTime(std::time_t moment);
