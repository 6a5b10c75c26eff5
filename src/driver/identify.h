// The "Identify Starting Individual" loop: RIN entry and confirmation, the
// search, the help screen and the way out.
#pragma once

#include "driver/runstate.h"

// One pass of the identify menu and its branch. False when the user chose to
// leave the program (the screen is then cleared).
bool identifyIndividual(DriverState& state);

void showHelpScreen();
