/*
 * Turns free text into a packed date by picking out its parts independently: numbers by their
 * position, the month and the qualifier by searching for words anywhere in the upper-cased text.
 * What is not found keeps its DateParts default, so unrecognised text still packs to a date. For
 * instance "abt 1850" gives year 1850 and qualifier 1, which packDate turns into the bytes 73 A0
 * 01 00.
 */
#include "database/dateencode.h"

#include "database/numbertext.h"
#include "platform/codepage.h"

#include <cmath>
#include <string>

namespace {

const char* const monthTexts[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",     "JUL",
                                  "AUG", "SEP", "OCT", "NOV", "DEC", "SEENOTE", "SEE NOTE"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of the text, as a whole number within the field's
// width; anything larger (however large) is 0.
int numberWithin(std::string_view text, int largest) {
    // The range is tested while the value is still a double, because converting one too large for
    // an int is undefined. A day of "45" fails the limit of 31 and becomes 0, no day.
    double value = std::nearbyint(leadingNumberValue(text));
    return (value >= 0 && value <= largest) ? static_cast<int>(value) : 0;
}

std::size_t firstDigitFrom(const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (isDigit(text[i])) return i;
    }
    return std::string::npos;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

DateField encodeDateText(std::string_view typed) {
    const std::string text = upperCaseLetters(typed);
    DateParts parts;

    std::size_t dayStart = firstDigitFrom(text, 0);
    // With a blank somewhere after it, the first number is the day and the next one the year, so
    // "5 JAN 1850" and "JAN 5 1850" give the same parts.
    if (dayStart != std::string::npos) {
        std::size_t dayEnd = text.find(' ', dayStart);
        if (dayEnd == std::string::npos) {
            // No blank after the first number: a year alone, as in "1850",
            // "JAN 1850" or "ABT 1850".
            std::size_t slash = text.find('/', dayStart);
            parts.year =
                numberWithin(std::string_view(text).substr(dayStart, slash == std::string::npos ? std::string::npos
                                                                                                : slash - dayStart + 1),
                             4095);
        } else {
            parts.day = numberWithin(std::string_view(text).substr(dayStart, dayEnd - dayStart), 31);
            std::size_t yearStart = firstDigitFrom(text, dayEnd + 1);
            if (yearStart != std::string::npos) {
                std::size_t yearEnd = text.find(' ', yearStart);
                // The year ends at a blank or, failing that, a slash: "5 JAN 1850/51" yields the
                // slice "1850/".
                if (yearEnd == std::string::npos) yearEnd = text.find('/', yearStart);
                std::string_view yearText = std::string_view(text).substr(
                    yearStart, yearEnd == std::string::npos ? std::string::npos : yearEnd - yearStart + 1);
                parts.year = numberWithin(yearText, 4095);
            }
        }
    }

    // The first hit in table order wins, not the first in the text. Matching is by substring, so
    // "MARCH" counts as MAR; both spellings of the note entry share code 13.
    for (std::size_t i = 0; i < std::size(monthTexts); ++i) {
        if (contains(text, monthTexts[i])) {
            parts.monthCode = i < 12 ? static_cast<int>(i) + 1 : 13;
            break;
        }
    }

    // If several qualifiers occur, BEF wins over ABT and ABT over AFT; with none, the default of
    // plain stays.
    if (contains(text, "BEF")) {
        parts.qualifier = qualifierBefore;
    } else if (contains(text, "ABT")) {
        parts.qualifier = qualifierAbout;
    } else if (contains(text, "AFT")) {
        parts.qualifier = qualifierAfter;
    }
    return packDate(parts);
}
