// Where the worksheet goes (screen, printer or a file), the questions that
// come with it, and the run of one worksheet to its closing prompt.
#pragma once

#include "driver/runstate.h"
#include "report/channel.h"

#include <optional>
#include <string>

struct OutputChoice {
    OutputTarget target = OutputTarget::screen;
    std::string fileName;  // as typed, PRINT.DAT for an empty reply
    bool notesWanted = true;
};

// The output menu and its questions; nothing when the user cancels (the
// menu's window is then closed).
std::optional<OutputChoice> chooseOutput(DriverState& state);

// Opens the output, writes the worksheet of the current RIN, finishes the
// output and waits at "Hit <Enter>"; a file or printer that fails is
// reported instead.
void runWorksheet(DriverState& state, const OutputChoice& choice);

// The worksheet of rin, with its notes, on the screen: as runWorksheet
// shows it, its closing prompt and read-back included. The current RIN is
// left as it was.
void showWorksheetOnScreen(DriverState& state, std::int32_t rin);

// Whether an output name (typed the DOS way) would land on one of the
// database's four files; and the same for a Unix path, as the command line
// gives it.
bool namesDatabaseFile(const std::string& databaseDir, const std::string& outputName);
bool pathIsDatabaseFile(const std::string& databaseDir, const std::string& unixPath);
