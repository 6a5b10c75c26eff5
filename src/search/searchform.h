// The search form: the blank individual form on which the user types names,
// places, a sex and dates, turned into the criteria the scan compares with.
#pragma once

#include "database/individual.h"
#include "platform/keyboard.h"
#include "ui/console.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What an individual must have to match. Every item's zero value (0, the
// empty sex, four zero date bytes) sets no constraint.
struct SearchCriteria {
    std::int16_t surname = 0;
    std::int16_t given1 = 0;
    std::int16_t given2 = 0;
    std::int16_t given3 = 0;
    std::int16_t title = 0;
    std::string sex;  // empty, or one character
    EventEntry birth;
    EventEntry christening;
    EventEntry death;
    EventEntry burial;
};

// Runs the form from empty until F1 (the criteria) or F2 answered Y (nothing).
std::optional<SearchCriteria> enterSearchCriteria(const std::string& databaseDir, ColourPair normal,
                                                  ColourPair highlight);

// The number of the NAME2.DAT text equal to the typed one once both have a
// to z in upper case; 0, after telling the user so, when there is none.
std::int16_t lookupTextNumber(std::string_view databaseDir, std::string_view text);

