/*
 * Checks the four-byte date field in both directions: stored bytes to display text, and typed text
 * to stored bytes. Most tests run a table of cases through one function, and the helpers `bytes`
 * and `hex` write the fields in and out of those tables. One test joins the directions by showing
 * what was just encoded, and another takes the field apart into its parts and back. The text for
 * the years of a life is tested here too, on plain numbers. The tests share no state, so they can
 * run in any order.
 */
#include "database/dateencode.h"
#include "database/datefield.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DateField bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) { return {b0, b1, b2, b3}; }

// Gives a mismatch as readable bytes in the test output. Four pairs of digits, three blanks and
// the closing zero take 12 of the 16 characters.
std::string hex(const DateField& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", date[0], date[1], date[2], date[3]);
    return text;
}

TEST(FormatDateTest, DisplayTexts) {
    // Each text begins with a blank, and a missing day, month or year leaves underscores in its
    // place. The rows for 1850 that differ in the third byte alone show the qualifier: 01 gives
    // ABT, 03 gives AFT and 02 gives no word. A second year is printed as the year plus the
    // offset, 1750 and 1 giving "1750/ 1751". The day is not checked against the month, as "31 Nov
    // 4095" shows.
    const std::pair<DateField, const char*> cases[] = {
        {bytes(0x73, 0xA0, 0x96, 0x00), " 5 Jan 1850"},
        {bytes(0x7D, 0x05, 0x7E, 0x00), " 31 Oct 2000"},
        {bytes(0x76, 0xD6, 0x30, 0x00), " BEF  12 Dec 1901"},
        {bytes(0x73, 0xA0, 0x01, 0x00), " ABT  ___ ____ 1850"},
        {bytes(0x73, 0xA0, 0x03, 0x00), " AFT  ___ ____ 1850"},
        {bytes(0x73, 0xA0, 0x02, 0x00), " ___ ____ 1850"},
        {bytes(0x00, 0x00, 0x82, 0x00), " ___ Jan _____"},
        {bytes(0x00, 0x00, 0x15, 0x00), " 5 ____ _____"},  // no qualifier without a year
        {bytes(0x6D, 0x64, 0xBE, 0x01), " 15 Sep 1750/ 1751"},
        {bytes(0x00, 0x07, 0x00, 0x00), " SUBMITTED"},
        {bytes(0x00, 0x06, 0x80, 0x00), " SEE NOTES"},
        {bytes(0x00, 0x0C, 0x80, 0x00), " ___ ____ _____"},  // codes 25 to 31 have no word
        {bytes(0x00, 0x0F, 0x80, 0x00), " ___ ____ _____"},
        {bytes(0x00, 0x00, 0x00, 0x00), " ___ ____ _____"},
        {bytes(0x00, 0x00, 0x00, 0x05), " ___ ____ _____/ 5"},  // an offset on no year
        {bytes(0x76, 0xCB, 0x7F, 0x09), " DNS"},                // a status word ignores everything else
        {bytes(0x00, 0x09, 0x80, 0x00), " STILLBORN"},
        {bytes(0x00, 0x0C, 0x00, 0x00), " CHILD"},
        {bytes(0xFF, 0xF5, 0xFE, 0x00), " 31 Nov 4095"},
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(formatDate(date), text) << hex(date);
}

TEST(FormatDateTest, DateWords) {
    // The cases sit at the edges: 1 and 12 end the months, 13 and 24 end the words that follow
    // them. Codes outside, negative ones and 300 included, must give an empty text.
    EXPECT_EQ(dateWord(1), "Jan");
    EXPECT_EQ(dateWord(12), "Dec");
    EXPECT_EQ(dateWord(13), "SEE NOTES");
    EXPECT_EQ(dateWord(21), "DNS/CAN");
    EXPECT_EQ(dateWord(24), "CHILD");
    for (int code : {0, 25, 31, -1, 300}) EXPECT_EQ(dateWord(code), "") << code;
}

// Both forms give both years alike and differ only where one is not known.
TEST(YearsTextTest, BothFormsOfALifesYears) {
    // A year of 0 means not known. With both unknown, either form is empty, so the open span does
    // not leave a lone "-".
    const struct {
        int born;
        int died;
        const char* lettered;
        const char* openSpan;
    } cases[] = {
        {1819, 1901, "1819-1901", "1819-1901"}, {1840, 0, "b. 1840", "1840-"},
        {0, 1901, "d. 1901", "-1901"},          {0, 0, "", ""},
        {4095, 1, "4095-1", "4095-1"},  // the years as stored, not put in order
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yearsText(c.born, c.died, YearsForm::lettered), c.lettered) << c.born << " " << c.died;
        EXPECT_EQ(yearsText(c.born, c.died, YearsForm::openSpan), c.openSpan) << c.born << " " << c.died;
    }
}

TEST(EncodeDateTextTest, TypedDatesPackLikeStoredOnes) {
    // Unread parts are dropped without an error. "ABOUT 5 JAN 1850" gives the same bytes as no
    // qualifier, while BEFORE and AFTER count as BEF and AFT; with both BEF and AFT typed, BEF
    // stands. A month typed as a number is not taken as one: in "12 3 1850" the 3 becomes the
    // year. The "/51" of a double year leaves the last byte 0. "5E1" counts as 50, over the
    // largest day 31, so the day is lost.
    const std::pair<const char*, DateField> cases[] = {
        {"5 JAN 1850", bytes(0x73, 0xA0, 0x96, 0x00)},
        {"31 oct 2000", bytes(0x7D, 0x05, 0x7E, 0x00)},
        {"ABT 5 JAN 1850", bytes(0x73, 0xA0, 0x95, 0x00)},
        {"5 JAN 1850 ABT", bytes(0x73, 0xA0, 0x95, 0x00)},
        {"BEFORE 5 JAN 1850", bytes(0x73, 0xA0, 0x94, 0x00)},
        {"ABOUT 5 JAN 1850", bytes(0x73, 0xA0, 0x96, 0x00)},
        {"AFT 1 MAY 1776", bytes(0x6F, 0x02, 0x87, 0x00)},
        {"AFTER 1 MAY 1776", bytes(0x6F, 0x02, 0x87, 0x00)},
        {"5TH JUNE 1850", bytes(0x73, 0xA3, 0x16, 0x00)},
        {"15 SEP 1750/51", bytes(0x6D, 0x64, 0xBE, 0x00)},
        {"0 SEE NOTE 1850", bytes(0x73, 0xA6, 0x82, 0x00)},
        {"0 SEENOTE 1850", bytes(0x73, 0xA6, 0x82, 0x00)},
        {"5 JAN", bytes(0x00, 0x00, 0x96, 0x00)},
        {"40 JAN 1850", bytes(0x73, 0xA0, 0x82, 0x00)},
        {"5 JAN 5000", bytes(0x00, 0x00, 0x96, 0x00)},
        {"12 3 1850", bytes(0x00, 0x30, 0x32, 0x00)},
        {"BEF 5 JAN 1850 AFT", bytes(0x73, 0xA0, 0x94, 0x00)},
        // No blank after the first number: that number is the year.
        {"1850", bytes(0x73, 0xA0, 0x02, 0x00)},
        {"JAN 1850", bytes(0x73, 0xA0, 0x82, 0x00)},
        {"abt 1850", bytes(0x73, 0xA0, 0x01, 0x00)},
        {"BEF MAY 1776", bytes(0x6F, 0x02, 0x80, 0x00)},
        {"1750/51", bytes(0x6D, 0x60, 0x02, 0x00)},
        // No digit: the month word and the qualifier alone.
        {"JAN", bytes(0x00, 0x00, 0x82, 0x00)},
        {"aft", bytes(0x00, 0x00, 0x03, 0x00)},
        {"x", bytes(0x00, 0x00, 0x02, 0x00)},
        // Numbers too large for their fields, however large, are 0.
        {"40000 JAN 1850", bytes(0x73, 0xA0, 0x82, 0x00)},
        {"5 JAN 99999999999999999999", bytes(0x00, 0x00, 0x96, 0x00)},
        {"99999999999999999999", bytes(0x00, 0x00, 0x02, 0x00)},
        {"5E1 JAN 1850", bytes(0x73, 0xA0, 0x82, 0x00)},
    };
    // Both sides go through hex so that a failure prints the bytes, with the typed text beside
    // them.
    for (const auto& [typed, date] : cases) EXPECT_EQ(hex(encodeDateText(typed)), hex(date)) << typed;
}

TEST(EncodeDateTextTest, EncodedDatesShowAsTyped) {
    // The text shown has its own spelling and spacing whatever the case typed. In "40 JAN 5000"
    // the day and the year are both too large, so just the month survives.
    const std::pair<const char*, const char*> cases[] = {
        {"5 jan 1850", " 5 Jan 1850"},
        {"bef 12 dec 1901", " BEF  12 Dec 1901"},
        {"ABT 1850", " ABT  ___ ____ 1850"},
        {"40 JAN 5000", " ___ Jan _____"},
    };
    for (const auto& [typed, shown] : cases) EXPECT_EQ(formatDate(encodeDateText(typed)), shown) << typed;
}

TEST(EncodeDateTextTest, PackAndUnpackAreInverse) {
    // The values include both ends of each range: year 0 and 4095, day 0 and 31, and the four
    // qualifiers. Month codes go 0, 7, 14, 21, 28, so codes beyond the twelve months must survive
    // too. That makes 4 x 5 x 3 x 4 = 240 combinations, and an overlap between neighbouring parts
    // would show as a changed value.
    for (int year : {0, 1, 1850, 4095}) {
        for (int month = 0; month < 32; month += 7) {
            for (int day : {0, 5, 31}) {
                for (int qualifier = 0; qualifier < 4; ++qualifier) {
                    DateParts parts{year, month, day, qualifier, 3};
                    DateParts back = unpackDate(packDate(parts));
                    EXPECT_EQ(back.year, year);
                    EXPECT_EQ(back.monthCode, month);
                    EXPECT_EQ(back.day, day);
                    EXPECT_EQ(back.qualifier, qualifier);
                    EXPECT_EQ(back.secondYearOffset, 3);
                }
            }
        }
    }
}

}  // namespace
