// The search form: the blank individual form on which the user types names,
// places, a sex and dates, turned into the criteria the scan compares with.
#pragma once

#include "database/opendatabase.h"
#include "search/matching.h"
#include "ui/console.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What F3 opens from the form (the name list); the form is drawn again,
// with what was typed in it, when it returns. Without one, F3 does nothing.
using NameListOpener = std::function<void()>;

// Runs the form from empty until F1 (the criteria) or F2 answered Y (nothing).
std::optional<SearchCriteria> enterSearchCriteria(const OpenedDatabase& database, ColourPair normal,
                                                  ColourPair highlight, const NameListOpener& openNameList = {});

// The number of the NAME2.DAT text equal to the typed one once both have a
// to z in upper case (findTextNumber); 0 when there is none, after "Name not
// found in NAME2.DAT.  Hit <Enter>" on row 23 until any key. Each look-up
// is one operation of its own.
std::int16_t lookupTextNumber(const OpenedDatabase& database, std::string_view text);
