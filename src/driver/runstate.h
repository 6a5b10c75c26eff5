// The values that live for the whole run: where the database is, its counts,
// the individual in hand, and the menus' parameters.
#pragma once

#include "database/fileset.h"
#include "render/printerstream.h"
#include "ui/window.h"

#include <cstdint>
#include <string>

// Everything that lives for the whole run.
struct DriverState {
    std::string databaseDir;
    DatabaseCounts counts;
    std::int32_t currentRin = 0;
    WindowParams windowParams;
    std::string menuHint;
    // The printer's line width outlives a worksheet: 135 once condensed
    // print has been used in the run.
    int printerLineWidth = printerNormalWidth;
};
