/*
 * Checks how packed dates, place levels and text become GEDCOM, in the older form and in the form
 * of version 7. The date tests run tables of packed fields through a converter and compare the
 * text and the unreadable flag. The line tests let the writers append to a GedcomBytes and look at
 * the bytes through view(). For long texts the exact cuts are not spelled out: readBack joins the
 * lines again, the result must equal the input, and the raw lines are then held to the rules for
 * length and cutting.
 */
#include "database/datefield.h"
#include "exchange/gedcomtext.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A zero year, month code or day means that part is absent. Codes 1 to 12 are months, 13 to 24
// status words, and 25 to 31 have no meaning.
DateField date(int year, int monthCode, int day, int qualifier = qualifierPlain, int secondYearOffset = 0) {
    return packDate({year, monthCode, day, qualifier, secondYearOffset});
}

// A second year is written as its last two digits, so 1799 with offset 1 gives 1800 and "1799/00".
// Only an offset of 1 has this form here; offset 2 falls back to the display text in parentheses.
// The day is not checked against the calendar, which is why 31 NOV passes.
TEST(GedcomDateTest, EachFormOfThePackedDate) {
    const struct {
        DateField date;
        const char* value;  // "" is no DATE line
    } cases[] = {
        {date(1850, 1, 5), "5 JAN 1850"},
        {date(2000, 10, 31), "31 OCT 2000"},
        {date(1850, 12, 0), "DEC 1850"},
        {date(1850, 0, 0), "1850"},
        {date(1850, 0, 0, qualifierAbout), "ABT 1850"},
        {date(1901, 12, 12, qualifierBefore), "BEF 12 DEC 1901"},
        {date(1776, 5, 1, qualifierAfter), "AFT 1 MAY 1776"},
        {date(1850, 6, 0, qualifierAfter), "AFT JUN 1850"},
        {date(1750, 9, 15, qualifierPlain, 1), "15 SEP 1750/51"},
        {date(1799, 0, 0, qualifierAbout, 1), "ABT 1799/00"},
        {date(4095, 11, 31), "31 NOV 4095"},
        // Status words are date phrases, whatever else the field holds.
        {date(0, 13, 0), "(SEE NOTES)"},
        {date(1900, 22, 5, qualifierBefore, 3), "(DNS)"},
        // What GEDCOM cannot say: the display text as a phrase.
        {date(0, 1, 0), "(___ Jan _____)"},
        {date(0, 0, 5, qualifierAbout), "(5 ____ _____)"},
        {date(1850, 0, 5), "(5 ____ 1850)"},
        {date(1850, 0, 5, qualifierBefore), "(BEF  5 ____ 1850)"},
        {date(1750, 9, 15, qualifierPlain, 2), "(15 Sep 1750/ 1752)"},
        {date(0, 0, 0, qualifierPlain, 1), "(___ ____ _____/ 1)"},
        // Nothing: the empty date, with any qualifier, and a code of 25 to 31 alone.
        {DateField{}, ""},
        {date(0, 0, 0, qualifierAfter), ""},
        {date(0, 25, 0), ""},
        {date(0, 31, 0, qualifierAbout), ""},
    };
    for (const auto& c : cases) {
        GedcomDate gedcom = gedcomDate(c.date);
        EXPECT_EQ(gedcom.value, c.value) << formatDate(c.date);
        // An empty value has two causes, no date or an unreadable one, and only this flag tells
        // them apart.
        EXPECT_FALSE(gedcom.unreadable) << formatDate(c.date);
    }
    const std::pair<int, const char*> words[] = {
        {13, "(SEE NOTES)"}, {14, "(SUBMITTED)"}, {15, "(CLEARED)"},   {16, "(UNCLEARED)"},
        {17, "(COMPLETED)"}, {18, "(CANCELLED)"}, {19, "(STILLBORN)"}, {20, "(INFANT)"},
        {21, "(DNS/CAN)"},   {22, "(DNS)"},       {23, "(BIC)"},       {24, "(CHILD)"},
    };
    for (const auto& [code, phrase] : words) EXPECT_EQ(gedcomDate(date(0, code, 0)).value, phrase);
}

// The qualifier decides what a second year does to the value. For 1750 with offset 1, a plain date
// spans both years, BEF keeps only the later bound, 1751, and AFT only the earlier date. Here days
// must exist in the calendar: 29 February passes in 1848 but becomes a phrase in 1849 and in 1900,
// which is no leap year.
TEST(GedcomDateTest, EachFormOfThePackedDateIn7) {
    const struct {
        DateField date;
        const char* value;
        // Unlike the older form, the phrase stands apart from the value and has no parentheses.
        const char* phrase;  // "" is none
    } cases[] = {
        {date(1850, 1, 5), "5 JAN 1850", ""},
        {date(1850, 12, 0), "DEC 1850", ""},
        {date(1850, 0, 0, qualifierAbout), "ABT 1850", ""},
        {date(1901, 12, 12, qualifierBefore), "BEF 12 DEC 1901", ""},
        {date(1850, 6, 0, qualifierAfter), "AFT JUN 1850", ""},
        {date(1848, 2, 29), "29 FEB 1848", ""},
        // A second year: the span it bounds, and what the worksheet shows.
        {date(1750, 9, 15, qualifierPlain, 1), "BET 15 SEP 1750 AND 1751", "15 Sep 1750/ 1751"},
        {date(1750, 0, 0, qualifierPlain, 2), "BET 1750 AND 1752", "___ ____ 1750/ 1752"},
        {date(1750, 3, 0, qualifierBefore, 1), "BEF 1751", "BEF  ___ Mar 1750/ 1751"},
        {date(1750, 3, 2, qualifierAfter, 1), "AFT 2 MAR 1750", "AFT  2 Mar 1750/ 1751"},
        {date(1799, 0, 0, qualifierAbout, 1), "", "ABT  ___ ____ 1799/ 1800"},
        // What the grammar cannot say: the phrase alone.
        {date(0, 19, 0), "", "STILLBORN"},
        {date(1900, 22, 5, qualifierBefore, 3), "", "DNS"},
        {date(0, 1, 0), "", "___ Jan _____"},
        {date(1850, 0, 5, qualifierBefore), "", "BEF  5 ____ 1850"},
        {date(4095, 11, 31), "", "31 Nov 4095"},
        {date(1849, 2, 29), "", "29 Feb 1849"},
        {date(1900, 2, 29, qualifierPlain, 1), "", "29 Feb 1900/ 1901"},
        {date(0, 0, 0, qualifierPlain, 1), "", "___ ____ _____/ 1"},
        {DateField{}, "", ""},
        {date(0, 25, 0), "", ""},
    };
    for (const auto& c : cases) {
        const Gedcom7Date gedcom = gedcom7Date(c.date);
        EXPECT_EQ(gedcom.value, c.value) << formatDate(c.date);
        EXPECT_EQ(gedcom.phrase, c.phrase) << formatDate(c.date);
        EXPECT_FALSE(gedcom.unreadable) << formatDate(c.date);
    }
    // Kept out of the table because its rows are all expected to be readable.
    EXPECT_TRUE(gedcom7Date(date(1850, 25, 0)).unreadable);
}

TEST(GedcomDateTest, AMonthCodeWithNoMeaningBesideAYearIsUnreadable) {
    // A year, a day or a second year beside such a code is enough to make the field unreadable. A
    // qualifier is not: code 31 with qualifierAbout counts as empty in the first table.
    for (const DateField& field : {date(1850, 27, 0), date(0, 25, 3), date(0, 30, 0, qualifierPlain, 1)}) {
        GedcomDate gedcom = gedcomDate(field);
        EXPECT_TRUE(gedcom.unreadable);
        EXPECT_EQ(gedcom.value, "");
    }
}

TEST(GedcomPlaceTest, LevelsJoinedAndEmptyLevelsAtTheEndDropped) {
    using Levels = std::array<std::string_view, 4>;
    EXPECT_EQ(gedcomPlace(Levels{"Lyon", "", "Rhône", "France"}), "Lyon, , Rhône, France");
    EXPECT_EQ(gedcomPlace(Levels{"Bremen", "", "", ""}), "Bremen");
    // Leading empty levels keep their commas, since a level is known only by its position.
    EXPECT_EQ(gedcomPlace(Levels{"", "", "Bremen", "Germany"}), ", , Bremen, Germany");
    EXPECT_EQ(gedcomPlace(Levels{"", "Suffolk", "", ""}), ", Suffolk");
    EXPECT_EQ(gedcomPlace(Levels{"", "", "", ""}), "");
}

TEST(GedcomLinesTest, LinesPointersAndEscaping) {
    GedcomBytes out;
    addGedcomRecord(out, 'I', 12, "INDI");
    addGedcomLine(out, 1, "NAME", "Anna /Weber/");
    // Each "@" of a value is doubled, while those around a record number or pointer stay single.
    addGedcomLine(out, 1, "REFN", "@A-17@ and a@b");
    addGedcomLine(out, 1, "BIRT");
    addGedcomPointer(out, 1, "FAMC", 'F', 32767);
    EXPECT_EQ(out.view(), "0 @I12@ INDI\r\n"
                          "1 NAME Anna /Weber/\r\n"
                          "1 REFN @@A-17@@ and a@@b\r\n"
                          "1 BIRT\r\n"
                          "1 FAMC @F32767@\r\n");
    EXPECT_EQ(gedcomStamp(2026, 12, 24, 5, 7, 9).date, "24 DEC 2026");
    EXPECT_EQ(gedcomStamp(2026, 1, 2, 5, 7, 9).time, "05:07:09");
}

// The lines of a text as a reader puts them together again: CONT a line
// break, CONC straight on, "@@" an "@".
struct ReadBack {
    std::vector<std::string> lines;
    std::vector<std::string> raw;
};

// Fits only text written at level 1, whose continuation lines start with "2 CONT" or "2 CONC".
// firstLineStart is the level and tag without the blank after them.
ReadBack readBack(const std::string& out, const std::string& firstLineStart) {
    ReadBack back;
    std::size_t pos = 0;
    while (pos < out.size()) {
        // The text must end in CRLF, because pos steps past the pair found here.
        std::size_t end = out.find("\r\n", pos);
        back.raw.push_back(out.substr(pos, end - pos));
        pos = end + 2;
    }
    for (const std::string& line : back.raw) {
        std::string start = back.lines.empty() ? firstLineStart : line.substr(0, 6);
        // Exactly one blank after the tag is skipped; further blanks belong to the value. A bare
        // "2 CONT" gives an empty one.
        std::string value = line.size() > start.size() ? line.substr(start.size() + 1) : "";
        // Searching on from at + 1 passes over the "@" that was kept, so "@@@@" becomes "@@" and
        // not "@". Pairs are undone line by line, so one split between two lines would come back
        // as two characters and fail the comparison.
        for (std::size_t at = value.find("@@"); at != std::string::npos; at = value.find("@@", at + 1)) {
            value.erase(at, 1);
        }
        if (back.lines.empty() || start == "2 CONT") {
            back.lines.push_back(value);
        } else {
            back.lines.back() += value;
        }
    }
    return back;
}

TEST(GedcomLinesTest, In7OnlyALeadingAtIsDoubledAndNoLineIsCut) {
    GedcomBytes out;
    addGedcom7Line(out, 1, "NOTE", "@me and a@b");
    addGedcom7Line(out, 2, "PLAC", "");
    const std::string longLine(1000, 'x');
    // Each line of the text is escaped on its own, so the "@" that opens the third is doubled too.
    addGedcom7Text(out, 1, "NOTE", "first\n\n@second " + longLine);
    EXPECT_EQ(out.view(),
              "1 NOTE @@me and a@b\r\n2 PLAC\r\n1 NOTE first\r\n2 CONT\r\n2 CONT @@second " + longLine + "\r\n");
}

TEST(GedcomLinesTest, LongTextsAreCutIntoContAndConcLines) {
    std::string words;
    while (words.size() < 600) words += "Clockmaker in Bern, née Müller, mail weber@example.org; ";
    std::string unbroken(400, 'x');
    std::string accented;
    while (accented.size() < 500) accented += "äöü€";  // two and three bytes a character
    std::string blanks(300, ' ');
    std::string ats(260, '@');
    // No entry holds a line break, so each must come back as exactly one element of back.lines.
    const std::vector<std::string> text = {words, "", "A short line.", unbroken, accented, blanks, ats};

    std::string joined = text.front();
    for (std::size_t i = 1; i < text.size(); ++i) joined += "\n" + text[i];
    GedcomBytes bytes;
    addGedcomText(bytes, 1, "NOTE", joined);
    const std::string out(bytes.view());
    ReadBack back = readBack(out, "1 NOTE");
    EXPECT_EQ(back.lines, text);
    EXPECT_EQ(back.raw[0].substr(0, 7), "1 NOTE ");
    for (const std::string& line : back.raw) {
        // The raw lines have lost their CRLF; the 2 counts it again.
        EXPECT_LE(line.size() + 2, gedcomLineLimit) << line;
        EXPECT_TRUE(line.starts_with("1 NOTE") || line.starts_with("2 CONT") || line.starts_with("2 CONC")) << line;
        // No character is cut, and no "@@".
        for (std::size_t pos = 0; pos < line.size();) ASSERT_TRUE(nextUtf8Character(line, pos)) << line;
        // An odd run of "@" at the end means a pair was cut. For "2 CONC @@@@" the size is 11 and
        // the last other character is at 6, so 11 - 6 - 1 = 4.
        std::size_t trailingAts = line.size() - line.find_last_not_of('@') - 1;
        EXPECT_EQ(trailingAts % 2, 0u) << line;
    }
    // Words are cut where two characters that are not blanks meet; only the
    // line of blanks alone is cut among blanks.
    for (std::size_t i = 0; i + 1 < back.raw.size(); ++i) {
        const std::string& line = back.raw[i];
        const std::string& next = back.raw[i + 1];
        // Position 7 is the first after level, tag and blank, so the test for blanks sees the
        // value alone.
        if (!next.starts_with("2 CONC") || line.find_first_not_of(' ', 7) == std::string::npos) continue;
        EXPECT_NE(line.back(), ' ') << line;
        EXPECT_NE(next[7], ' ') << next;
    }
    // Shows that the first text really was cut, so the loop above had a joint to check.
    EXPECT_EQ(back.raw[1].substr(0, 7), "2 CONC ");
    EXPECT_NE(back.raw[0].back(), ' ');
    // An empty line is a CONT line with nothing after its tag.
    EXPECT_NE(out.find("\r\n2 CONT\r\n2 CONT A short line.\r\n"), std::string::npos);
}

TEST(GedcomLinesTest, TheLongestNameAndPlaceFitALine) {
    // 18 characters a text (the most a NAME2.DAT record holds), each three
    // bytes in UTF-8.
    std::string text;
    for (int i = 0; i < 18; ++i) text += "░";
    GedcomBytes out;
    addGedcomLine(out, 1, "NAME", text + " " + text + " " + text + " /" + text + "/");
    // Four texts of 54 bytes are 216. The name adds 7 for level and tag and 5 for blanks and
    // slashes, 228 in all; the place adds 7 and three separators of 2, 229 in all, before CRLF.
    addGedcomLine(out, 2, "PLAC", gedcomPlace({text, text, text, text}));
    std::istringstream lines{std::string(out.view())};
    // getline removes only the "\n" and leaves the "\r" in the line, hence 1 here and not 2.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size() + 1, gedcomLineLimit);
}

}  // namespace
