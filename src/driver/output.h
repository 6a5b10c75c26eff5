// Where the worksheet goes (screen, printer or a file), the questions that
// come with it, and the run of one worksheet to its closing prompt; the same
// for the report a read-back shows.
#pragma once

#include "driver/channel.h"
#include "driver/runstate.h"

#include <optional>
#include <string>

struct OutputChoice {
    OutputTarget target = OutputTarget::screen;
    std::string fileName;  // as typed, PRINT.DAT for an empty reply
    bool notesWanted = true;
};

// The output menu and its questions ("Print Notes?" only when notes are
// asked about: for a worksheet); nothing when the user cancels (the menu's
// window is then closed).
std::optional<OutputChoice> chooseOutput(DriverState& state, bool notesAsked = true);

// Opens the output, writes the worksheet of the current RIN, finishes the
// output and waits at "Hit <Enter>"; a file or printer that fails is
// reported instead.
void runWorksheet(DriverState& state, const OutputChoice& choice);

// The worksheet of rin, with its notes, on the screen, its closing prompt
// and read-back included, from its first line. The current RIN is left as it
// was.
void showWorksheetOnScreen(DriverState& state, std::int32_t rin);

// How second is related to first, on the screen and read back as a screen
// worksheet is, its names links to worksheets with their notes.
void showRelationshipOnScreen(DriverState& state, std::int32_t first, std::int32_t second);

// The report a read-back shows, sent where the user picks in the output
// menu: to the printer or a file, with its closing prompt; the screen
// already has it.
void sendReport(DriverState& state, const ReadBackReport& report);

// Whether an output name (typed the DOS way) would land on one of the
// database's four files; and the same for a Unix path, as the command line
// gives it.
bool namesDatabaseFile(const std::string& databaseDir, const std::string& outputName);
bool pathIsDatabaseFile(const std::string& databaseDir, const std::string& unixPath);
