// Packed event dates: four bytes holding a year, a month or a status word, a
// day, a qualifier (before, about, after) and a second-year offset, and
// their display text; the years of a life as a text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using DateField = std::array<std::uint8_t, 4>;

struct DateParts {
    int year = 0;       // 0 to 4095; 0 is no year
    int monthCode = 0;  // 1 to 12 months, 13 to 24 status words
    int day = 0;        // 0 to 31; 0 is no day
    int qualifier = 2;  // 0 before, 1 about, 2 plain, 3 after
    int secondYearOffset = 0;
};

constexpr int qualifierBefore = 0;
constexpr int qualifierAbout = 1;
constexpr int qualifierPlain = 2;
constexpr int qualifierAfter = 3;

DateParts unpackDate(const DateField& date);
DateField packDate(const DateParts& parts);

// "Jan" to "Dec" for 1 to 12, the status words for 13 to 24, else empty.
std::string dateWord(int monthCode);
std::string_view dateWordText(int monthCode);  // the same, not copied

// The display text: never empty, always beginning with a blank.
std::string formatDate(const DateField& date);

// The year a date is known to hold, the one reading of it for every report,
// list and index: its year where the date shows one (a month code from 0 to
// 12); 0 for no year, and for a status word or a month code that means
// nothing, whose other bits the date's text leaves out and so nobody has seen.
int knownYear(const DateField& date);

// How a life's years are written where one of them is not known: with the
// letter of the event ("b. 1840", "d. 1901"), as the name list and the site
// show them, or as a span open at that end ("1840-", "-1901"), as the
// relationship report's paths give them.
enum class YearsForm : std::uint8_t { lettered, openSpan };
// "1819-1901" where both years are known, the one known in the form's way,
// nothing where neither is; a year of 0 is not known.
std::string yearsText(int birthYear, int deathYear, YearsForm form);
