// The program's start: the title screen, the choice of the database location,
// the record counts, and the run of the identify loop until the user leaves.
#pragma once

#include "driver/menus.h"
#include "driver/runstate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// Asks until the location holds INDIV2.DAT, and gives its database
// directory: a location without it is answered with a message on row 24,
// and the menu comes again, as it does after Esc at the prompt. The menu
// stays on screen.
std::string chooseDatabaseLocation(DriverState& state);

// The whole run, from the title screen to the user's way out.
void runProgram();
