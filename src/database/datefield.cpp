/*
 * Converts dates between their four stored bytes and their parts, and turns the parts into display
 * text. The first three bytes are one 24-bit number, highest byte first: 12 bits of year, 5 of
 * month code, 5 of day and 2 of qualifier; the fourth byte is the second-year offset. The readers
 * go through unpackDate, so the layout is known only to it and packDate, and the two must change
 * together.
 */
#include "database/datefield.h"

namespace {

const char* const dateWords[] = {
    "Jan",       "Feb",       "Mar",       "Apr",    "May",       "Jun",       "Jul",     "Aug",
    "Sep",       "Oct",       "Nov",       "Dec",    "SEE NOTES", "SUBMITTED", "CLEARED", "UNCLEARED",
    "COMPLETED", "CANCELLED", "STILLBORN", "INFANT", "DNS/CAN",   "DNS",       "BIC",     "CHILD",
};

}  // namespace

DateParts unpackDate(const DateField& date) {
    DateParts parts;
    // The bytes 73 A1 B2 00 (hex) give year 115 * 16 + 10 = 1850, month code 1 * 2 + 1 = 3, day 12
    // and qualifier 2: a plain 12 Mar 1850.
    parts.year = date[0] * 16 + (date[1] >> 4);
    parts.monthCode = (date[1] & 0x0F) * 2 + (date[2] >> 7);
    parts.day = (date[2] >> 2) & 0x1F;
    parts.qualifier = date[2] & 0x03;
    parts.secondYearOffset = date[3];
    return parts;
}

// Each part is cut to its width, not checked: a year of 4096 is stored as 0, a day of 32 as 0.
DateField packDate(const DateParts& parts) {
    std::uint32_t packed =
        static_cast<std::uint32_t>(parts.year & 0xFFF) << 12 | static_cast<std::uint32_t>(parts.monthCode & 0x1F) << 7 |
        static_cast<std::uint32_t>(parts.day & 0x1F) << 2 | static_cast<std::uint32_t>(parts.qualifier & 0x03);
    return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(parts.secondYearOffset)};
}

std::string dateWord(int monthCode) { return std::string(dateWordText(monthCode)); }

std::string_view dateWordText(int monthCode) {
    if (monthCode < 1 || monthCode > 24) return "";
    return dateWords[monthCode - 1];
}

std::string formatDate(const DateField& date) {
    DateParts parts = unpackDate(date);
    std::string text;
    if (parts.monthCode > 12) {
        text = dateWord(parts.monthCode);
    } else {
        text = parts.day != 0 ? " " + std::to_string(parts.day) + " " : " ___ ";
        text += parts.monthCode != 0 ? dateWord(parts.monthCode) : "____";
        text += parts.year != 0 ? " " + std::to_string(parts.year) : " _____";
        if (parts.secondYearOffset != 0) text += "/ " + std::to_string(parts.year + parts.secondYearOffset);
        // A date of four zero bytes has the qualifier 0, which is "before"; without this test an
        // empty date would read as BEF.
        if (parts.year != 0) {
            if (parts.qualifier == qualifierBefore) text = "BEF " + text;
            if (parts.qualifier == qualifierAbout) text = "ABT " + text;
            if (parts.qualifier == qualifierAfter) text = "AFT " + text;
        }
    }
    // Reached with an empty text for the month codes 25 to 31, which five bits can hold but no
    // word stands for.
    if (text.empty()) text = " ___ ____ _____";
    if (text.front() != ' ') text = " " + text;
    return text;
}

int knownYear(const DateField& date) {
    const DateParts parts = unpackDate(date);
    return parts.monthCode <= 12 ? parts.year : 0;
}

std::string yearsText(int birthYear, int deathYear, YearsForm form) {
    if (birthYear == 0 && deathYear == 0) return "";
    if (birthYear != 0 && deathYear != 0) return std::to_string(birthYear) + "-" + std::to_string(deathYear);
    if (form == YearsForm::lettered) {
        return birthYear != 0 ? "b. " + std::to_string(birthYear) : "d. " + std::to_string(deathYear);
    }
    return birthYear != 0 ? std::to_string(birthYear) + "-" : "-" + std::to_string(deathYear);
}
