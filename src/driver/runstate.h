// The values that live for the whole run: the opened database, the individual
// in hand, and the menus' parameters.
#pragma once

#include "database/opendatabase.h"
#include "render/printerstream.h"
#include "ui/window.h"

#include <cstdint>
#include <optional>
#include <string>

// Everything that lives for the whole run.
struct DriverState {
    // Opened once the location is chosen.
    std::optional<OpenedDatabase> database;
    std::int32_t currentRin = 0;
    WindowParams windowParams;
    std::string menuHint;
    // The printer's line width outlives a worksheet: 135 once condensed
    // print has been used in the run.
    int printerLineWidth = printerNormalWidth;
};
