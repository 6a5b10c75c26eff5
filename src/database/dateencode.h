// A typed date turned into the packed form a stored date of the same value
// has, so that the search can compare the two byte for byte.
#pragma once

#include "database/datefield.h"

#include <string_view>

// The typed text (trailing blanks removed) as a date field; the second-year
// offset is always 0. Any text gives some date, never an error.
DateField encodeDateText(std::string_view typed);
