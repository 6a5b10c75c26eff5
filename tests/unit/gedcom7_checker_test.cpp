// The checks of the GEDCOM 7.0 checker: a small file in the standard's own
// forms passes it, and each breach of the standard put into a copy of it is
// found.
#include "gedcom7_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Forms taken from the standard's examples: a name with its pieces, a date
// with a phrase, an empty date under a phrase, a place list with an empty
// jurisdiction, a note over lines with a leading "@" doubled, a documented
// extension tag, an ISO-looking language, void and real pointers.
const std::string sound = "\xEF\xBB\xBF"
                          "0 HEAD\r\n"
                          "1 GEDC\r\n"
                          "2 VERS 7.0\r\n"
                          "1 SCHMA\r\n"
                          "2 TAG _SKYPEID http://xmlns.com/foaf/0.1/skypeID\r\n"
                          "1 SOUR EXAMPLE\r\n"
                          "2 VERS 2.1\r\n"
                          "1 DATE 24 DEC 2026\r\n"
                          "2 TIME 05:47:41Z\r\n"
                          "1 LANG en-GB\r\n"
                          "0 @I1@ INDI\r\n"
                          "1 NAME Lt. Cmndr. Joseph /Allen/ jr.\r\n"
                          "2 GIVN Joseph\r\n"
                          "2 SURN Allen\r\n"
                          "1 SEX M\r\n"
                          "1 BIRT\r\n"
                          "2 DATE 30 JAN 1649\r\n"
                          "3 PHRASE 30th of January, 1648/9\r\n"
                          "2 PLAC Baltimore, , Maryland, USA\r\n"
                          "1 DEAT\r\n"
                          "2 DATE\r\n"
                          "3 PHRASE 5 January (year unknown)\r\n"
                          "1 BURI\r\n"
                          "2 DATE BET 1 JAN 1867 AND 31 MAR 1867\r\n"
                          "1 EXID 123\r\n"
                          "2 TYPE https://gedcom.io/terms/v7/RIN#EXAMPLE\r\n"
                          "1 NOTE me@example.com is my email\r\n"
                          "2 CONT @@me and @I are my social media handles\r\n"
                          "2 CONT\r\n"
                          "1 _SKYPEID example.person\r\n"
                          "1 FAMS @F1@\r\n"
                          "0 @I2@ INDI\r\n"
                          "1 NAME Mary //\r\n"
                          "1 SEX F\r\n"
                          "1 CHR\r\n"
                          "2 DATE ABT 29 FEB 1848\r\n"
                          "1 FAMC @F1@\r\n"
                          "0 @F1@ FAM\r\n"
                          "1 HUSB @I1@\r\n"
                          "1 CHIL @I2@\r\n"
                          "1 CHIL @VOID@\r\n"
                          "1 MARR\r\n"
                          "2 DATE FROM 1670 TO JULIAN 1800\r\n"
                          "0 TRLR\r\n";

// Only the first match is changed, so a breach has to name a text whose first occurrence in the
// sample is the line meant. The text comes in by value, which leaves the sample itself whole for
// the next breach. A text that is not there fails the test and comes back unchanged, so that an
// edit gone stale after a change of the sample is reported by name.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The breaches below mean something only while this test passes: each of them is one edit away
// from this text, so a fault already in the text could be mistaken for the one looked for.
TEST(Gedcom7Checker, TheStandardsOwnFormsPass) {
    const GedcomFile file = checkGedcom7(sound);
    EXPECT_EQ(file.faults, std::vector<std::string>{});
    // HEAD and TRLR count as records beside the two individuals and the family, which makes five.
    ASSERT_EQ(file.records.size(), 5u);
    // Each CONT adds a line break before its text, and the empty last one leaves the break at the
    // end. The doubled "@" at the start of a line is read as one, while the "@" in the address and
    // in "@I" stay as they are.
    EXPECT_EQ(file.byXref.at("@I1@")->child("NOTE")->value,
              "me@example.com is my email\n@me and @I are my social media handles\n");
    // In a phrase the double year is plain text and is kept; in the DATE payload itself the same
    // kind of year is a fault, as the 1648/49 breach shows.
    EXPECT_EQ(file.byXref.at("@I1@")->child("BIRT")->child("DATE")->child("PHRASE")->value, "30th of January, 1648/9");
    // No byte order mark, and LF alone, are the standard's too.
    std::string plain = sound.substr(3);
    // Each round turns one CR LF into LF and cannot make a new one, so the loop ends once none is
    // left. Every line has to be changed, since a file that mixes its terminators is a breach of
    // its own.
    for (std::size_t at; (at = plain.find("\r\n")) != std::string::npos;) plain.replace(at, 2, "\n");
    EXPECT_EQ(checkGedcom7(plain).faults, std::vector<std::string>{});
}

TEST(Gedcom7Checker, FindsEachBreachOfTheStandard) {
    // One edit of the sample and what it must lead to. An empty second text deletes the first,
    // which is how a required line is taken away.
    struct Breach {
        std::string from;
        std::string to;
        std::string fault;  // a part of one of the faults found
    };
    // An edit may bring further faults with it, so a row names just the one it is there for. Some
    // rows sit right beside a form that passes: 29 FEB 1848 is in the sample and 1848 is a leap
    // year, while 1849 is not. In the UTF-8 row the byte C3 opens a sequence of two bytes and the
    // "p" after it cannot be the second.
    const std::vector<Breach> breaches = {
        // Characters and lines.
        {"Joseph /Allen/", "Jos\x01ph /Allen/", "a character the standard bans"},
        {"Joseph /Allen/", "Jos\xC3ph /Allen/", "not UTF-8"},
        {"1 SEX M\r\n", "1 SEX M\n", "another line terminator"},
        {"1 SEX M", "01 SEX M", "no level"},
        {"1 SEX M", "1  SEX M", "not a tag"},
        {"1 SEX M", "1 Sex M", "not a tag"},
        {"1 SEX M\r\n", "1 SEX \r\n", "a blank after the tag"},
        {"2 CONT @@me", "2 CONT @me", "single @"},
        {"2 CONT @@me", "2 CONC @@me", "CONC"},
        {"1 FAMS @F1@\r\n", "1 FAMS @F1@\r\n2 CONT more\r\n", "a CONT after a pointer"},
        {"2 SURN Allen\r\n", "2 SURN Allen\r\n4 NOTE deep\r\n", "level 4 with no line of level 3"},
        {"1 NAME Mary //", "1 @N1@ NAME Mary //", "a substructure with a cross-reference"},
        {"0 @I2@ INDI", "0 @I1@ INDI", "used twice"},
        {"0 TRLR\r\n", "", "does not end with TRLR"},
        // The structure tables.
        {"1 EXID 123", "1 RIN 123", "INDI may not hold RIN"},
        {"1 SEX F\r\n", "1 SEX F\r\n1 SEX F\r\n", "with 2 SEX, where one may be"},
        {"1 SEX F", "1 SEX D", "not a value of SEX"},
        {"2 VERS 7.0\r\n", "", "GEDC without its VERS"},
        {"2 VERS 7.0", "2 VERS 5.5.1", "not 7.0"},
        {"1 MARR\r\n", "1 MARR\r\n2 TYPE\r\n", "TYPE with neither a payload nor a substructure"},
        {"3 PHRASE 5 January (year unknown)\r\n", "", "DATE with neither"},
        {"1 FAMC @F1@", "1 FAMC @I1@", "points at a INDI, not a FAM"},
        {"1 FAMC @F1@", "1 FAMC @F9@", "a pointer to no record"},
        {"1 FAMC @F1@", "1 FAMC F1", "not a pointer"},
        {"1 CHIL @I2@", "1 CHIL @I1@", "with no FAMC back"},
        {"1 NAME Mary //", "1 NAME Mary /of/ the /Hill/", "not a personal name"},
        {"1 LANG en-GB", "1 LANG e", "not a language tag"},
        {"1 MARR\r\n", "1 MARR N\r\n", "neither Y nor empty"},
        {"1 _SKYPEID example.person\r\n", "1 _SKYPEID example.person\r\n1 _RIN 5\r\n", "_RIN used and not in SCHMA"},
        {"1 _SKYPEID example.person\r\n", "", "_SKYPEID in SCHMA and not used"},
        // The grammars of dates and times.
        {"30 JAN 1649", "30 JAN 1648/49", "year 1648/49 is not an integer"},
        {"30 JAN 1649", "31 FEB 1649", "day 31 past the end of FEB"},
        {"ABT 29 FEB 1848", "ABT 29 FEB 1849", "day 29 past the end of FEB"},
        {"30 JAN 1649", "30 Jan 1649", "month Jan is not one of the GREGORIAN calendar"},
        {"30 JAN 1649", "(30 JAN 1649)", "not an integer"},
        {"30 JAN 1649", "30 JAN  1649", "not one blank"},
        {"30 JAN 1649", "JAN 0", "year 0"},
        {"30 JAN 1649", "5 ____ 1850", "not one of the GREGORIAN"},
        {"BET 1 JAN 1867 AND 31 MAR 1867", "BET 1 JAN 1867", "no AND"},
        {"BET 1 JAN 1867 AND 31 MAR 1867", "ABT BET 1867 AND 1868", "BET out of place"},
        {"FROM 1670 TO JULIAN 1800", "FROM 1670 TO FRENCH_R 1800 BCE", "epoch BCE in the FRENCH_R"},
        {"1 DATE 24 DEC 2026", "1 DATE DEC 2026", "not day, month and year"},
        {"05:47:41Z", "24:00:00", "not a time"},
    };
    for (const Breach& breach : breaches) {
        // The edit is made on a fresh copy each time, so the breaches never add up and a row can
        // be added or moved without touching the others.
        const GedcomFile file = checkGedcom7(replaced(sound, breach.from, breach.to));
        // The faults are joined so that one search covers them all. The line break after each
        // keeps a match from running over the end of one fault into the next.
        std::string found;
        for (const std::string& fault : file.faults) found += fault + "\n";
        // The faults are printed in full on failure, which tells a checker that found nothing from
        // one that worded the fault differently.
        EXPECT_NE(found.find(breach.fault), std::string::npos) << breach.to << " gave:\n" << found;
    }
}

}  // namespace
