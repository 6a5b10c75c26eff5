// GEDCOM's forms of the database's values (dates, places) and the lines of a
// GEDCOM file, in 5.5.1 (every "@" written "@@", long texts cut into CONT and
// CONC lines) and in 7.0 (only a leading "@" doubled, no line limit, CONT
// alone). Texts come in as UTF-8.
#pragma once

#include "database/datefield.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The versions of GEDCOM a file can be written in.
enum class GedcomVersion : std::uint8_t { v551, v70 };

// The longest line GEDCOM 5.5.1 allows, in bytes, its CR LF included.
constexpr std::size_t gedcomLineLimit = 255;

struct GedcomDate {
    std::string value;        // the DATE value; empty: no DATE line
    bool unreadable = false;  // a month code with no meaning beside a year, day or second year
};

// A packed date in GEDCOM's form ("5 JAN 1850", "ABT 1850", "15 SEP 1750/51"),
// a status word as a date phrase ("(STILLBORN)"), what GEDCOM cannot say as a
// phrase of the display text ("(5 ____ 1850)"), or nothing for the empty date.
GedcomDate gedcomDate(const DateField& date);

// A packed date in GEDCOM 7.0's form: a value of its date grammar ("5 JAN
// 1850", "ABT 1850") and, where the field says what the grammar cannot, the
// worksheet's text as a phrase. A second year makes the value the span it
// bounds ("BET 15 SEP 1750 AND 1751" beside the phrase "15 Sep 1750/ 1751");
// a status word, no year, a day without a month or past its month's end are
// the phrase alone, under an empty value.
struct Gedcom7Date {
    std::string value;        // the DATE payload; may be empty beside a phrase
    std::string phrase;       // the PHRASE below it; empty: none
    bool unreadable = false;  // as GedcomDate's
    bool given() const { return !value.empty() || !phrase.empty(); }
};
Gedcom7Date gedcom7Date(const DateField& date);

// The four place levels (level 1 first; a level with none is the empty text)
// joined by ", ", the empty levels at the end dropped: "Lyon, , Rhône, France".
std::string gedcomPlace(const std::array<std::string_view, 4>& levels);

// The date and the time of day of a HEAD, "24 DEC 2026" and "05:47:41".
struct GedcomStamp {
    std::string date;
    std::string time;
    bool utc = false;  // the moment in UTC, which 7.0 marks with a "Z"
};
GedcomStamp gedcomStamp(int year, int month, int day, int hour, int minute, int second);

// The bytes of a GEDCOM file as they are made: each line is written straight
// into one buffer, which grows as it needs to. An export is some half a
// million lines, and most of its time goes in writing them.
struct GedcomBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t capacity = 0;

    std::string_view view() const { return {data.get(), size}; }
    void clear() { size = 0; }
};

// "0 @I12@ INDI": a record's first line; kind is the letter of its pointers.
void addGedcomRecord(GedcomBytes& out, char kind, std::int32_t number, std::string_view tag);
// "1 FAMC @F3@".
void addGedcomPointer(GedcomBytes& out, int level, std::string_view tag, char kind, std::int32_t number);
// "2 DATE 5 JAN 1850", with every "@" of the value written "@@"; no value,
// no blank after the tag. The value must fit the line.
void addGedcomLine(GedcomBytes& out, int level, std::string_view tag, std::string_view value = {});
// Lines made before, added as they are.
void addGedcomBytes(GedcomBytes& out, std::string_view lines);
// A text of several lines, each ended by "\n" but the last: the first line
// on the tag's line, each next one on a CONT line a level below, and any line
// too long cut into CONC lines, never inside a character or an "@@", and
// beside a blank only where a word runs on for most of a line.
void addGedcomText(GedcomBytes& out, int level, std::string_view tag, std::string_view text);

// "2 PLAC ..." in 7.0's form: the value whole on its line, however long, and
// an "@" doubled only where it starts the value.
void addGedcom7Line(GedcomBytes& out, int level, std::string_view tag, std::string_view value = {});
// A text of several lines in 7.0's form: the first on the tag's line, each
// next one on a CONT line a level below, every line whole.
void addGedcom7Text(GedcomBytes& out, int level, std::string_view tag, std::string_view text);
