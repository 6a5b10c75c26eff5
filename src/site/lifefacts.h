// The facts of a life as the site's pages say them in words: a date
// ("12 March 1821", "about 1840"), a place of the levels that are given
// ("Bremen, Germany"), and the age at death where both dates allow it.
#pragma once

#include "database/datefield.h"
#include "database/family.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The date in words (UTF-8): a qualifier ("before", "about", "after"), the
// day, the month's whole name and the year ("1750/51" for a double year); a
// status word as a word ("stillborn"). Empty for no date: never a blank.
std::string dateInWords(const DateField& date);

// The place levels that are given, joined by ", " (code page 437); empty
// when none is.
std::string placeText(const FamilyNavigator& family, const std::array<std::int16_t, 4>& placeRefs);

// The whole years between a birth and a death, from the least to the most
// the dates allow (a year alone is any day of it, a month any of its days);
// about when either date is "about". Nothing when either date has no year,
// is "before" or "after", or the death comes before the birth.
struct AgeAtDeath {
    int least = 0;
    int most = 0;
    bool about = false;
};
std::optional<AgeAtDeath> ageAtDeath(const DateField& birth, const DateField& death);
// "aged 81", "aged 80 or 81", "aged about 81".
std::string ageText(const AgeAtDeath& age);
