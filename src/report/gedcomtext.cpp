/*
 * Spells dates, places and stamps as GEDCOM values and appends finished lines, each ended by CR
 * LF, to a string the caller owns. No state is kept between calls, so the lines stand in the order
 * of the calls. The value makers return plain text; a '@' is doubled only when addGedcomLine or
 * addGedcomText writes it, so values must come in unescaped. Of these two, only addGedcomText cuts
 * a long value over several lines.
 */
#include "report/gedcomtext.h"

#include <charconv>
#include <cstring>

namespace {

constexpr const char* gedcomMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

void addNumber(std::string& out, std::int64_t number) {
    // The longest 64-bit number takes 20 characters with its sign, so to_chars always has room and
    // its error code needs no look.
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
}

void addTwoDigits(std::string& out, int number) {
    out += static_cast<char>('0' + number / 10 % 10);
    out += static_cast<char>('0' + number % 10);
}

void addEscaped(std::string& out, std::string_view value) {
    if (std::memchr(value.data(), '@', value.size()) == nullptr) {
        out += value;
        return;
    }
    for (char ch : value) {
        if (ch == '@') out += '@';
        out += ch;
    }
}

// "2 CONC ": what stands before a line's value.
void addLineStart(std::string& out, int level, std::string_view tag) {
    // One digit only, so a level must lie between 0 and 9.
    out += static_cast<char>('0' + level);
    out += ' ';
    out += tag;
}

// A stray continuation byte counts as a character of its own, and a sequence broken off by the end
// of the text is clipped, so adding the length never passes the end.
std::size_t characterLength(std::string_view text, std::size_t pos) {
    auto lead = static_cast<std::uint8_t>(text[pos]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size() - pos);
}

bool isContinuationByte(char ch) { return (static_cast<std::uint8_t>(ch) & 0xC0) == 0x80; }

// Where the piece of text that starts at pos ends, for a value of at most
// budget bytes once escaped. Some readers drop a blank at the end of a line,
// or at the start of a CONC value, so a cut goes between two characters that
// are not blanks where one is found in the second half of the piece.
std::size_t pieceEnd(std::string_view text, std::size_t pos, std::size_t budget) {
    std::size_t end = pos;
    std::size_t cost = 0;
    while (end < text.size()) {
        std::size_t length = characterLength(text, end);
        // addEscaped will write this one as two bytes. Counting both here keeps the pair on one
        // line.
        std::size_t characterCost = text[end] == '@' ? 2 : length;
        if (cost + characterCost > budget) break;
        cost += characterCost;
        end += length;
    }
    if (end == text.size()) return end;
    // With "ab cd efgh" and a budget of 6, end is 6 and earliest 3. Cuts at 6 and 5 touch a blank,
    // so the cut falls at 4: "ab c", then "d efgh".
    const std::size_t earliest = pos + (end - pos) / 2;
    for (std::size_t cut = end; cut > earliest;) {
        if (text[cut - 1] != ' ' && text[cut] != ' ') return cut;
        // Steps back over whole characters, so that a cut never lands inside a UTF-8 sequence.
        do --cut;
        while (cut > pos && isContinuationByte(text[cut]));
    }
    return end;
}

// The room for a value on a line of the tag: the limit less the level, the
// tag, two blanks and the CR LF.
std::size_t valueRoom(std::string_view tag) { return gedcomLineLimit - tag.size() - 5; }

// One line of a text: on a line of its tag, then as many CONC lines as it needs.
void addCutLine(std::string& out, int level, std::string_view tag, int concLevel, std::string_view text) {
    addLineStart(out, level, tag);
    std::size_t room = valueRoom(tag);
    std::size_t pos = 0;
    while (true) {
        std::size_t end = pieceEnd(text, pos, room);
        // An empty text still gets its line, with no blank after the tag.
        if (end > pos) {
            out += ' ';
            addEscaped(out, text.substr(pos, end - pos));
        }
        out += "\r\n";
        pos = end;
        if (pos >= text.size()) return;
        addLineStart(out, concLevel, "CONC");
        room = valueRoom("CONC");
    }
}

} // namespace

GedcomDate gedcomDate(const DateField& date) {
    const DateParts parts = unpackDate(date);
    GedcomDate result;
    // No value comes from such a month code; it counts as unreadable only if another part of the
    // date is set.
    if (parts.monthCode > 24) {
        result.unreadable = parts.year != 0 || parts.day != 0 || parts.secondYearOffset != 0;
        return result;
    }
    if (parts.monthCode > 12) {
        result.value = "(" + dateWord(parts.monthCode) + ")";
        return result;
    }
    if (parts.year == 0 && parts.monthCode == 0 && parts.day == 0 && parts.secondYearOffset == 0) return result;
    // A year is required, a day needs its month, and a second year can only be the same or the
    // next. Other dates become a phrase in parentheses.
    const bool expressible = parts.year != 0 && (parts.day == 0 || parts.monthCode != 0) &&
                             (parts.secondYearOffset == 0 || parts.secondYearOffset == 1);
    if (!expressible) {
        std::string shown = formatDate(date);
        result.value = "(" + shown.substr(1) + ")";
        return result;
    }
    std::string& value = result.value;
    if (parts.qualifier == qualifierBefore) value += "BEF ";
    if (parts.qualifier == qualifierAbout) value += "ABT ";
    if (parts.qualifier == qualifierAfter) value += "AFT ";
    if (parts.day != 0) {
        addNumber(value, parts.day);
        value += ' ';
    }
    if (parts.monthCode != 0) {
        value += gedcomMonths[parts.monthCode - 1];
        value += ' ';
    }
    addNumber(value, parts.year);
    // Double year: 1731 gives "1731/32", and 1699 gives "1699/00".
    if (parts.secondYearOffset == 1) {
        value += '/';
        addTwoDigits(value, (parts.year + 1) % 100);
    }
    return result;
}

// Empty levels at the end are dropped, but inner ones keep their comma so that the later levels
// hold their position: "Ogden", "", "Utah", "" gives "Ogden, , Utah".
std::string gedcomPlace(const std::array<std::string_view, 4>& levels) {
    std::size_t used = levels.size();
    while (used > 0 && levels[used - 1].empty()) --used;
    std::string place;
    for (std::size_t level = 0; level < used; ++level) {
        if (level > 0) place += ", ";
        place += levels[level];
    }
    return place;
}

GedcomStamp gedcomStamp(int year, int month, int day, int hour, int minute, int second) {
    GedcomStamp stamp;
    addNumber(stamp.date, day);
    stamp.date += ' ';
    // Months count from 1 here.
    stamp.date += gedcomMonths[(month - 1) % 12];
    stamp.date += ' ';
    addNumber(stamp.date, year);
    addTwoDigits(stamp.time, hour);
    stamp.time += ':';
    addTwoDigits(stamp.time, minute);
    stamp.time += ':';
    addTwoDigits(stamp.time, second);
    return stamp;
}

void addGedcomRecord(std::string& out, char kind, std::int32_t number, std::string_view tag) {
    out += "0 @";
    out += kind;
    addNumber(out, number);
    out += "@ ";
    out += tag;
    out += "\r\n";
}

// Kind and number must be those given to addGedcomRecord, or the pointer names no record.
void addGedcomPointer(std::string& out, int level, std::string_view tag, char kind, std::int32_t number) {
    addLineStart(out, level, tag);
    out += " @";
    out += kind;
    addNumber(out, number);
    out += "@\r\n";
}

void addGedcomLine(std::string& out, int level, std::string_view tag, std::string_view value) {
    addLineStart(out, level, tag);
    if (!value.empty()) {
        out += ' ';
        addEscaped(out, value);
    }
    out += "\r\n";
}

void addGedcomText(std::string& out, int level, std::string_view tag, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // CONT and CONC both stand one level below the tag, so a CONC that continues a CONT is its
        // sibling, not its child. No lines at all write nothing.
        addCutLine(out, i == 0 ? level : level + 1, i == 0 ? tag : "CONT", level + 1, lines[i]);
    }
}
