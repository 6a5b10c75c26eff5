// Who is living, for a report that keeps the living private (the web site,
// the GEDCOM export): the rule, read from the dates of a person and of the
// family around them, and the privacy mask it makes (database/family.h).
#pragma once

#include "database/datefield.h"
#include "database/family.h"

#include <optional>
#include <string>
#include <string_view>

// A day of the calendar; month and day from 1.
struct CalendarDay {
    int year = 0;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDay&) const = default;
    bool operator<(const CalendarDay& other) const {
        return year != other.year ? year < other.year : month != other.month ? month < other.month : day < other.day;
    }
};

// The years within which a person without a death or burial is taken for living.
constexpr int livingYears = 110;

// A moment of the calendar, to the second.
struct CalendarMoment {
    CalendarDay day;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const CalendarMoment&) const = default;
};

// The moment of an export: now in local time or, when SOURCE_DATE_EPOCH holds
// a number of seconds since 1970 up to the end of 9999, that moment in UTC
// (for files made again the same). Any other value is refused and now is
// used, so that no clock shows the living; an empty one is not set.
struct ExportMoment {
    CalendarMoment moment;
    CalendarMoment utc;  // the same moment in UTC, as a GEDCOM 7.0 header says it
    // The SOURCE_DATE_EPOCH refused, for the command to say; none when the
    // variable was taken or not set.
    std::optional<std::string> refusedEpoch;
};
ExportMoment exportMoment();
// The moment in UTC of a SOURCE_DATE_EPOCH: digits, with a minus before them
// for a moment before 1970, a number of seconds from the start of 1900 to the
// end of 9999; nothing for any other text.
std::optional<CalendarMoment> epochMoment(std::string_view epoch);

// The latest day a date can mean, as the rule reads it: a year is enough,
// a year alone its 31 December, a month without a day its last day; BEF, ABT
// and AFT count as the year they qualify; a dual or range year ("1750/51") as
// its later year. No day for a date without a year (none, a status word
// such as STILLBORN, a day and month alone) or one that cannot be read.
std::optional<CalendarDay> latestDayOf(const DateField& date);
// Whether the date holds anything readable: a year, a month, a day or a
// status word. An unreadable date is no date.
bool dateGiven(const DateField& date);

// Whether the date is less than livingYears before the day: its latest day
// (above) less than livingYears years before it.
bool withinLivingYears(const DateField& date, CalendarDay day);

// Living, on the export's day: a person with no death or burial (no date and
// no place of either) who was born or christened less than livingYears years
// before it; or who has no dates at all (birth, christening, death, burial)
// but a parent, a spouse or a child, not deleted, born or christened within
// that time. Deleted records are never living: they are never shown.
//
// The mask of a database: a deleted record disclosed as links only; a living
// person as living when livingPrivate, everyone else as recorded. The
// navigator is read as recorded (its own mask, if any, is in the way).
PrivacyMask privacyMask(FamilyNavigator& family, CalendarDay day, bool livingPrivate);
