// The program's start: the title screen, the choice of the database location,
// the record counts, and the run of the identify loop until the user leaves.
#pragma once

#include "database/fileset.h"
#include "ui/window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything that lives for the whole run.
struct DriverState {
    std::string databaseDir;
    DatabaseCounts counts;
    std::int32_t currentRin = 0;
    WindowParams windowParams;
    std::string menuHint;
    // The printer's line width outlives a worksheet: 135 once condensed
    // print has been used in the run.
    int printerLineWidth = 80;
};

// A pick menu of the driver: its question, its choices and its top row.
struct DriverMenu {
    std::string title;
    std::vector<std::string> choices;
    int top;
};

// Choice texts as the menus show them: each filled with blanks to 35 characters.
std::vector<std::string> driverChoices(std::initializer_list<const char*> texts);

// The caption under every menu: " <Character> ", the arrows, the Enter glyph,
// " or use mouse ".
std::string buildMenuHint();

// Shows one of the driver's menus on the page above the shown one and
// returns the choice (1 to 4, or -1 for Esc); the menu stays on screen.
int showDriverMenu(DriverState& state, const DriverMenu& menu);

void showTitleScreen(DriverState& state);

// The location menu and, for "Other" or Esc, the typed location with a "\"
// added when it does not end in one. Nothing when Esc leaves the prompt. The
// menu stays on screen.
std::optional<std::string> askDatabaseLocation(DriverState& state);

// The database directory of a location: one beginning with "~/" is taken
// from the home directory ($HOME); any other is used as it is.
std::string databaseDirFor(const std::string& location);

// The message for a location without INDIV2.DAT, within 80 columns.
std::string missingDatabaseMessage(const std::string& location);

// Asks until the location holds INDIV2.DAT: a location without it is
// answered with a message on row 24, and the menu comes again, as it does
// after Esc at the prompt. The menu stays on screen.
void chooseDatabaseLocation(DriverState& state);

// The whole run, from the title screen to the user's way out.
void runProgram();
