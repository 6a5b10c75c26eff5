/*
 * Turns packed date fields and place references into the words a page shows, and two dates into an
 * age. The month code decides how a date is read: 0 is no month, 1 to 12 a month, 13 to 24 a
 * status word. For an age each date is widened to the first and last day it can mean, and the two
 * extreme pairings give the least and the most years.
 */
#include "site/lifefacts.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

const char* const monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// The year a date means: the later of a double year, as the living rule reads it.
int laterYear(const DateParts& parts) { return parts.year + parts.secondYearOffset; }

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since it indexes the table; February 1900 has 28 days, February 2000 has
// 29.
int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

struct Day {
    int year = 0;
    int month = 1;
    int day = 1;
};

// The first and the last day a dated year, month or day can be.
std::pair<Day, Day> daysOf(const DateParts& parts) {
    const int year = laterYear(parts);
    if (parts.monthCode == 0) return {{year, 1, 1}, {year, 12, 31}};
    const int last = daysInMonth(year, parts.monthCode);
    // A day past the month's end counts as no day: 31 April becomes 1 to 30 April.
    if (parts.day == 0 || parts.day > last) return {{year, parts.monthCode, 1}, {year, parts.monthCode, last}};
    return {{year, parts.monthCode, parts.day}, {year, parts.monthCode, parts.day}};
}

// Whole years, one less when the birthday is not reached in the final year: 12 March 1821 to 11
// March 1902 is 81 - 1 = 80.
int yearsBetween(const Day& from, const Day& to) {
    const bool beforeBirthday = to.month < from.month || (to.month == from.month && to.day < from.day);
    return to.year - from.year - (beforeBirthday ? 1 : 0);
}

}  // namespace

std::string dateInWords(const DateField& date) {
    const DateParts parts = unpackDate(date);
    if (parts.monthCode > 24) return "";
    if (parts.monthCode > 12) {
        // The status words but the abbreviations (DNS, BIC) as words.
        std::string word = dateWord(parts.monthCode);
        if (word.size() > 3 && word.find('/') == std::string::npos) {
            for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        return word;
    }
    std::string words;
    const auto add = [&words](const std::string& part) {
        if (!words.empty()) words += ' ';
        words += part;
    };
    if (parts.year != 0 && parts.qualifier != qualifierPlain) {
        add(parts.qualifier == qualifierBefore ? "before" : parts.qualifier == qualifierAbout ? "about" : "after");
    }
    if (parts.day != 0) add(std::to_string(parts.day));
    if (parts.monthCode != 0) add(monthNames[parts.monthCode - 1]);
    if (parts.year != 0) {
        std::string year = std::to_string(parts.year);
        if (parts.secondYearOffset != 0) {
            const int second = laterYear(parts);
            // The later year's last two figures where only they differ.
            const std::string later = std::to_string(second);
            // 1750 with offset 1 gives 1750/51; 1799 with offset 1 crosses the century and gives
            // 1799/1800.
            year += "/" + (second >= 100 && second / 100 == parts.year / 100 ? later.substr(later.size() - 2) : later);
        }
        add(year);
    }
    // A qualifier without anything to qualify is nothing.
    return words;
}

std::string placeText(const FamilyNavigator& family, const std::array<std::int16_t, 4>& placeRefs) {
    std::string place;
    for (std::int16_t ref : placeRefs) {
        std::string level = family.text(ref);
        while (!level.empty() && level.back() == ' ') level.pop_back();
        const std::size_t start = level.find_first_not_of(' ');
        // A level of blanks alone is skipped before the comma is added, so it leaves no stray one.
        if (start == std::string::npos) continue;
        if (!place.empty()) place += ", ";
        place.append(level, start);
    }
    return place;
}

std::optional<AgeAtDeath> ageAtDeath(const DateField& birth, const DateField& death) {
    const DateParts born = unpackDate(birth);
    const DateParts died = unpackDate(death);
    for (const DateParts* parts : {&born, &died}) {
        if (parts->year == 0 || parts->monthCode > 12) return std::nullopt;
        if (parts->qualifier == qualifierBefore || parts->qualifier == qualifierAfter) return std::nullopt;
    }
    const auto [bornFirst, bornLast] = daysOf(born);
    const auto [diedFirst, diedLast] = daysOf(died);
    AgeAtDeath age;
    // The least runs from the latest birth to the earliest death: 1821 and 1902 alone give 31
    // December 1821 to 1 January 1902, 80 years, while the most is 81.
    age.least = yearsBetween(bornLast, diedFirst);
    age.most = yearsBetween(bornFirst, diedLast);
    age.about = born.qualifier == qualifierAbout || died.qualifier == qualifierAbout;
    // Tested on the most, before the least is raised to 0: born and died in 1850 gives -1 to 0,
    // which is kept as age 0.
    if (age.most < 0) return std::nullopt;
    age.least = std::max(age.least, 0);
    if (age.about) {
        // About a year: the difference of the years, the reading everyone makes.
        age.least = age.most = std::max(laterYear(died) - laterYear(born), 0);
    }
    return age;
}

std::string ageText(const AgeAtDeath& age) {
    std::string text = age.about ? "aged about " : "aged ";
    text += std::to_string(age.most);
    // An age from ageAtDeath does not lose its "about" here, because least and most are equal
    // whenever about is set.
    if (age.least != age.most) text = "aged " + std::to_string(age.least) + " or " + std::to_string(age.most);
    return text;
}
