#include "exchange/gedcomtext.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr const char* gedcomMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

void addNumber(std::string& out, std::int64_t number) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
}

void addTwoDigits(std::string& out, int number) {
    out += static_cast<char>('0' + number / 10 % 10);
    out += static_cast<char>('0' + number % 10);
}

// The longest a line can be once its value is escaped.
constexpr std::size_t longestLine = 2 * gedcomLineLimit + 16;

// A line being written at the end of the file's bytes, with room for the
// longest line made before it starts.
struct LineWriter {
    explicit LineWriter(GedcomBytes& bytes, std::size_t room = longestLine) : out(bytes) {
        if (out.capacity - out.size < room) {
            std::size_t capacity = std::max({2 * out.capacity, 4 * longestLine, out.size + room});
            // Not cleared first: every byte up to size is written before it is read.
            std::unique_ptr<char[]> grown(new char[capacity]);
            if (out.size > 0) std::memcpy(grown.get(), out.data.get(), out.size);
            out.data = std::move(grown);
            out.capacity = capacity;
        }
        end = out.data.get() + out.size;
    }
    static bool holds(std::string_view tag, std::string_view value) {
        return tag.size() + 2 * value.size() + 8 <= longestLine;
    }
    // Short texts are copied byte by byte: a call of memcpy costs more.
    void put(char ch) { *end++ = ch; }
    void put(std::string_view text) {
        for (char ch : text) *end++ = ch;
    }
    void putEscaped(std::string_view value) {
        for (char ch : value) {
            *end++ = ch;
            if (ch == '@') *end++ = '@';
        }
    }
    // 7.0 doubles an "@" only where it starts the value.
    void putLeadingAtEscaped(std::string_view value) {
        if (!value.empty() && value.front() == '@') put('@');
        put(value);
    }
    void putNumber(std::int32_t number) { end = std::to_chars(end, end + 16, number).ptr; }
    void start(int level, std::string_view tag) {
        put(static_cast<char>('0' + level));
        put(' ');
        put(tag);
    }
    void finish() {
        put('\r');
        put('\n');
        out.size = static_cast<std::size_t>(end - out.data.get());
    }

    GedcomBytes& out;
    char* end = nullptr;
};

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
    if (2 * (text.size() - pos) <= budget) return text.size();
    std::size_t end = pos;
    std::size_t cost = 0;
    while (end < text.size()) {
        std::size_t length = characterLength(text, end);
        std::size_t characterCost = text[end] == '@' ? 2 : length;
        if (cost + characterCost > budget) break;
        cost += characterCost;
        end += length;
    }
    if (end == text.size()) return end;
    const std::size_t earliest = pos + (end - pos) / 2;
    for (std::size_t cut = end; cut > earliest;) {
        if (text[cut - 1] != ' ' && text[cut] != ' ') return cut;
        do --cut;
        while (cut > pos && isContinuationByte(text[cut]));
    }
    return end;
}

// The room for a value on a line of the tag: the limit less the level, the
// tag, two blanks and the CR LF.
std::size_t valueRoom(std::string_view tag) { return gedcomLineLimit - tag.size() - 5; }

// One line of a text: on a line of its tag, then as many CONC lines as it needs.
void addCutLine(GedcomBytes& out, int level, std::string_view tag, int concLevel, std::string_view text) {
    std::size_t room = valueRoom(tag);
    for (std::size_t pos = 0;;) {
        std::size_t end = pieceEnd(text, pos, room);
        LineWriter line(out);
        line.start(level, tag);
        if (end > pos) {
            line.put(' ');
            line.putEscaped(text.substr(pos, end - pos));
        }
        line.finish();
        pos = end;
        if (pos >= text.size()) return;
        level = concLevel;
        tag = "CONC";
        room = valueRoom(tag);
    }
}

}  // namespace

GedcomDate gedcomDate(const DateField& date) {
    const DateParts parts = unpackDate(date);
    GedcomDate result;
    if (parts.monthCode > 24) {
        result.unreadable = parts.year != 0 || parts.day != 0 || parts.secondYearOffset != 0;
        return result;
    }
    if (parts.monthCode > 12) {
        result.value = "(" + dateWord(parts.monthCode) + ")";
        return result;
    }
    if (parts.year == 0 && parts.monthCode == 0 && parts.day == 0 && parts.secondYearOffset == 0) return result;
    const bool expressible = parts.year != 0 && (parts.day == 0 || parts.monthCode != 0) &&
                             (parts.secondYearOffset == 0 || parts.secondYearOffset == 1);
    if (!expressible) {
        std::string shown = formatDate(date);
        result.value = "(" + shown.substr(1) + ")";
        return result;
    }
    // Every date of every event comes here: the text is put together on the
    // stack ("BEF 12 DEC 1901/02" at most) and made a string once.
    char text[24];
    char* end = text;
    auto put = [&](std::string_view piece) {
        for (char ch : piece) *end++ = ch;
    };
    const char* qualifiers[] = {"BEF ", "ABT ", "", "AFT "};
    put(qualifiers[parts.qualifier]);
    if (parts.day != 0) {
        end = std::to_chars(end, text + sizeof text, parts.day).ptr;
        put(" ");
    }
    if (parts.monthCode != 0) {
        put(gedcomMonths[parts.monthCode - 1]);
        put(" ");
    }
    end = std::to_chars(end, text + sizeof text, parts.year).ptr;
    if (parts.secondYearOffset == 1) {
        const int next = (parts.year + 1) % 100;
        *end++ = '/';
        *end++ = static_cast<char>('0' + next / 10);
        *end++ = static_cast<char>('0' + next % 10);
    }
    result.value.assign(text, end);
    return result;
}

namespace {

int daysInMonth(int month, int year) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "5 JAN 1850", "JAN 1850" or "1850".
void addGedcom7Day(std::string& out, const DateParts& parts) {
    if (parts.day != 0) {
        addNumber(out, parts.day);
        out += ' ';
    }
    if (parts.monthCode != 0) {
        out += gedcomMonths[parts.monthCode - 1];
        out += ' ';
    }
    addNumber(out, parts.year);
}

}  // namespace

Gedcom7Date gedcom7Date(const DateField& date) {
    const DateParts parts = unpackDate(date);
    Gedcom7Date result;
    if (parts.monthCode > 24) {
        result.unreadable = parts.year != 0 || parts.day != 0 || parts.secondYearOffset != 0;
        return result;
    }
    if (parts.monthCode == 0 && parts.year == 0 && parts.day == 0 && parts.secondYearOffset == 0) return result;
    const bool sayable = parts.monthCode <= 12 && parts.year != 0 && (parts.day == 0 || parts.monthCode != 0) &&
                         (parts.day == 0 || parts.day <= daysInMonth(parts.monthCode, parts.year));
    if (!sayable || parts.secondYearOffset != 0) result.phrase = formatDate(date).substr(1);
    if (!sayable) return result;
    if (parts.secondYearOffset == 0) {
        const char* qualifiers[] = {"BEF ", "ABT ", "", "AFT "};
        result.value = qualifiers[parts.qualifier];
        addGedcom7Day(result.value, parts);
        return result;
    }
    // A second year: the date is no earlier than the first and no later
    // than the end of the second, whichever the slash meant. Near such a
    // span is no form of the grammar: the phrase alone says it.
    const int secondYear = parts.year + parts.secondYearOffset;
    switch (parts.qualifier) {
    case qualifierBefore:
        result.value = "BEF ";
        addNumber(result.value, secondYear);
        break;
    case qualifierAfter:
        result.value = "AFT ";
        addGedcom7Day(result.value, parts);
        break;
    case qualifierPlain:
        result.value = "BET ";
        addGedcom7Day(result.value, parts);
        result.value += " AND ";
        addNumber(result.value, secondYear);
        break;
    default: break;
    }
    return result;
}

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

void addGedcomRecord(GedcomBytes& out, char kind, std::int32_t number, std::string_view tag) {
    LineWriter line(out);
    line.put("0 @");
    line.put(kind);
    line.putNumber(number);
    line.put("@ ");
    line.put(tag);
    line.finish();
}

void addGedcomPointer(GedcomBytes& out, int level, std::string_view tag, char kind, std::int32_t number) {
    LineWriter line(out);
    line.start(level, tag);
    line.put(" @");
    line.put(kind);
    line.putNumber(number);
    line.put('@');
    line.finish();
}

void addGedcomLine(GedcomBytes& out, int level, std::string_view tag, std::string_view value) {
    // A value too long for a line (the export makes none) is cut into CONC
    // lines rather than written past the limit.
    if (!LineWriter::holds(tag, value)) {
        addCutLine(out, level, tag, level + 1, value);
        return;
    }
    LineWriter line(out);
    line.start(level, tag);
    if (!value.empty()) {
        line.put(' ');
        line.putEscaped(value);
    }
    line.finish();
}

void addGedcomBytes(GedcomBytes& out, std::string_view lines) {
    while (!lines.empty()) {
        LineWriter room(out);
        std::size_t piece = std::min(lines.size(), longestLine);
        std::memcpy(room.end, lines.data(), piece);
        out.size += piece;
        lines.remove_prefix(piece);
    }
}

void addGedcomText(GedcomBytes& out, int level, std::string_view tag, std::string_view text) {
    for (bool first = true;; first = false) {
        std::size_t end = text.find('\n');
        addCutLine(out, first ? level : level + 1, first ? tag : "CONT", level + 1, text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

void addGedcom7Line(GedcomBytes& out, int level, std::string_view tag, std::string_view value) {
    LineWriter line(out, tag.size() + value.size() + 16);
    line.start(level, tag);
    if (!value.empty()) {
        line.put(' ');
        line.putLeadingAtEscaped(value);
    }
    line.finish();
}

void addGedcom7Text(GedcomBytes& out, int level, std::string_view tag, std::string_view text) {
    for (bool first = true;; first = false) {
        std::size_t end = text.find('\n');
        addGedcom7Line(out, first ? level : level + 1, first ? tag : "CONT", text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}
