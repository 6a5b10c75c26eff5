/*
 * Checks how individual, marriage and name records are decoded from raw bytes, and how names and
 * place lists are put together from them. Some tests build one record in memory and hand it to a
 * decoder. Others write a data file into a temporary folder and read it back through a
 * DirectorySource, with FamilyNavigator for individuals and marriages and the text functions for
 * names. In all three files, record n starts at n times the record size (92, 28 or 21 bytes), so
 * numbering begins after slot 0. Name texts stay in a one-byte code page until shownNameAsUtf8
 * converts them.
 */
#include "database/family.h"
#include "database/fileset.h"
#include "database/individual.h"
#include "database/marriage.h"
#include "database/names.h"
#include "headless.h"
#include "platform/fatalerror.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits of value, low byte first, so -1 becomes FF FF and 0x8000 becomes 00 80.
// The caller must leave room for both bytes, as nothing checks the offset.
void putWord(Bytes& record, std::size_t offset, int value) {
    record[offset] = static_cast<std::uint8_t>(value & 0xFF);
    record[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

TEST(IndividualRecordTest, DecodesEveryField) {
    Bytes record(92, 0);
    // Written byte by byte rather than with putWord, so the byte order is pinned independently:
    // 0x34 + 0x12 * 256 = 4660.
    record[0] = 0x34;
    record[1] = 0x12;
    putWord(record, 2, -1);
    putWord(record, 4, 7);
    putWord(record, 6, 8);
    putWord(record, 8, 9);
    record[10] = 'F';
    const std::uint8_t birthDate[4] = {0x73, 0xA0, 0x96, 0x00};
    std::memcpy(&record[11], birthDate, 4);
    // Each event takes 12 bytes, a four-byte date and four place words. Birth fills bytes 11 to
    // 22, christening starts at 23, death at 35 and burial at 47.
    for (int level = 0; level < 4; ++level) putWord(record, 15 + 2 * static_cast<std::size_t>(level), 20 + level);
    // For the later events only the first date byte and the last place word are set, which is
    // enough to show where each group begins and ends.
    record[23] = 1;
    putWord(record, 33, 33);
    record[35] = 2;
    putWord(record, 45, 45);
    record[47] = 3;
    putWord(record, 57, 57);
    std::memset(&record[59], 0xEE, 15);  // reserved groups: nothing reads them
    putWord(record, 74, 12);
    putWord(record, 76, 13);
    putWord(record, 78, 32767);
    std::memcpy(&record[80], "A17\0\0\0\0\0\0\0", 10);
    // Only the sign bit is set, so the number must come back as -32768; an unsigned reading would
    // give 32768.
    putWord(record, 90, 0x8000);

    IndividualRecord individual = decodeIndividual(record);
    EXPECT_EQ(individual.surnameRef, 4660);
    EXPECT_EQ(individual.given1Ref, -1);
    EXPECT_EQ(individual.given2Ref, 7);
    EXPECT_EQ(individual.given3Ref, 8);
    EXPECT_EQ(individual.titleRef, 9);
    EXPECT_EQ(individual.sexCode, 'F');
    EXPECT_EQ(individual.birth.date, (DateField{0x73, 0xA0, 0x96, 0x00}));
    EXPECT_EQ(individual.birth.placeRefs, (std::array<std::int16_t, 4>{20, 21, 22, 23}));
    EXPECT_EQ(individual.christening.date[0], 1);
    EXPECT_EQ(individual.christening.placeRefs[3], 33);
    EXPECT_EQ(individual.death.date[0], 2);
    EXPECT_EQ(individual.death.placeRefs[3], 45);
    EXPECT_EQ(individual.burial.date[0], 3);
    EXPECT_EQ(individual.burial.placeRefs[3], 57);
    EXPECT_EQ(individual.nextSiblingRin, 12);
    EXPECT_EQ(individual.firstMarriageNo, 13);
    EXPECT_EQ(individual.parentsMarriageNo, 32767);
    // Compares all ten bytes with explicit lengths, because a C string comparison would stop at
    // the first NUL and miss the padding.
    EXPECT_EQ(std::string(individual.idText.data(), 10), std::string("A17\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(individual.notesNo, -32768);

    IndividualRecord empty = decodeIndividual(Bytes(92, 0));
    EXPECT_EQ(empty.surnameRef, 0);
    EXPECT_EQ(empty.sexCode, 0);
    EXPECT_EQ(empty.burial.date, (DateField{}));
    EXPECT_EQ(empty.firstMarriageNo, 0);
}

TEST(IndividualRecordTest, OnlyAnUpperCaseDMarksADeletedRecord) {
    for (char sex : {'D', 'd', 'M', 'F', ' ', '\0'}) {
        IndividualRecord individual;
        individual.sexCode = sex;
        EXPECT_EQ(isDeleted(individual), sex == 'D') << sex;
    }
}

// The record of a RIN as the family model reads it from a directory's files.
IndividualRecord individualIn(const std::string& databaseDir, std::int32_t rin) {
    // The source is a named local so that it outlives the navigator reading through it. Default
    // counts are enough here: the tests below still expect records to be found.
    const DirectorySource source(databaseDir);
    return FamilyNavigator(source, DatabaseCounts{}).individual(rin);
}

TEST(IndividualRecordTest, RinNIsReadFromRecordNPlusOne) {
    headless::reset();
    TempDir folder;
    Bytes file(92 * 5, 0);
    file[92 * 3] = 0x2A;  // RIN 3 starts at byte 276
    file[92 * 3 + 10] = 'M';
    file[92 * 4 - 1] = 0x01;  // and ends at byte 367, the high byte of its notes number
    writeFile(folder.prefix() + "INDIV2.DAT", file);
    IndividualRecord third = individualIn(folder.prefix(), 3);
    EXPECT_EQ(third.surnameRef, 0x2A);
    EXPECT_EQ(third.sexCode, 'M');
    EXPECT_EQ(third.notesNo, 256);
    // RIN 2's notes number sits in bytes 274 and 275, just before RIN 3. Reading one slot too far
    // would return 256 here.
    EXPECT_EQ(individualIn(folder.prefix(), 2).notesNo, 0);
    EXPECT_EQ(individualIn(folder.prefix(), 99).sexCode, 0);  // past the end: all zero
}

TEST(MarriageRecordTest, DecodesAndPicksSpouseAndNextBySex) {
    Bytes record(28, 0);
    putWord(record, 0, 10);
    putWord(record, 2, 11);
    putWord(record, 4, 12);
    const std::uint8_t date[4] = {0x76, 0xD6, 0x30, 0x00};
    std::memcpy(&record[6], date, 4);
    putWord(record, 10, 1);
    putWord(record, 16, 4);
    // Non-zero filler in bytes 18 to 22, between the last place word and the first link, makes a
    // decoder with a wrong offset return visibly wrong links.
    std::memset(&record[18], 0xEE, 5);
    putWord(record, 23, 5);
    putWord(record, 25, -1);
    record[27] = 0xEE;
    MarriageRecord marriage = decodeMarriage(record);
    EXPECT_EQ(marriage.husbandRin, 10);
    EXPECT_EQ(marriage.wifeRin, 11);
    EXPECT_EQ(marriage.firstChildRin, 12);
    EXPECT_EQ(marriage.marriage.date, (DateField{0x76, 0xD6, 0x30, 0x00}));
    EXPECT_EQ(marriage.marriage.placeRefs, (std::array<std::int16_t, 4>{1, 0, 0, 4}));
    EXPECT_EQ(marriage.husbandNextMarriageNo, 5);
    EXPECT_EQ(marriage.wifeNextMarriageNo, -1);

    struct Case {
        char sex;
        std::int16_t spouse;
        std::int16_t next;
    };
    // Only 'M' selects the wife and the husband's next marriage. Every other code tried, including
    // lower-case 'm', blank and 'D', selects the husband and the wife's next marriage.
    for (const Case& c :
         {Case{'M', 11, 5}, Case{'F', 10, -1}, Case{'m', 10, -1}, Case{' ', 10, -1}, Case{'D', 10, -1}}) {
        SpouseAndNext result = spouseAndNextMarriage(marriage, c.sex);
        EXPECT_EQ(result.spouseRin, c.spouse) << c.sex;
        EXPECT_EQ(result.nextMarriageNo, c.next) << c.sex;
    }

    headless::reset();
    TempDir folder;
    Bytes file(28 * 3, 0);
    file[56] = 0x07;  // marriage 2 is bytes 56 to 83
    file[83] = 0x09;
    writeFile(folder.prefix() + "MARR2.DAT", file);
    const DirectorySource source(folder.prefix());
    MarriageRecord second = FamilyNavigator(source, DatabaseCounts{}).marriage(2);
    EXPECT_EQ(second.husbandRin, 7);
}

// NAME2.DAT with the given 21-byte records after its header.
class NamesTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }

    // The blank 21-byte header makes the first record given text number 1, the second number 2,
    // and so on.
    void writeNames(const std::vector<Bytes>& records) {
        Bytes file(21, 0);
        for (const Bytes& record : records) file.insert(file.end(), record.begin(), record.end());
        writeFile(folder.prefix() + "NAME2.DAT", file);
    }
    // The text may run to 19 bytes, from offset 2 to the record's end, and so overlap the greater
    // link at 19. That link is therefore written last and only when non-zero: a text of 18 bytes
    // keeps its last character unless a link is asked for.
    static Bytes nameRecord(const std::string& text, int less = 0, int greater = 0) {
        Bytes record(21, 0);
        putWord(record, 0, less);
        std::memcpy(&record[2], text.data(), std::min<std::size_t>(text.size(), 19));
        if (greater != 0) putWord(record, 19, greater);
        return record;
    }
    std::string text(std::int16_t ref) { return readNameText(DirectorySource(folder.prefix()), ref); }

    TempDir folder;
};

TEST_F(NamesTest, TextsEndAtTheirFirstNul) {
    Bytes full = nameRecord("ABCDEFGHIJKLMNOPQ");  // 17 bytes, links 0: ends at offset 19
    Bytes eighteen = nameRecord("ABCDEFGHIJKLMNOPQ");
    eighteen[19] = 'R';  // low link byte taken as an 18th character
    // With both link bytes non-zero, none of the 19 text bytes is a NUL. The expected result is
    // then an empty text, not one cut at 19 characters.
    Bytes noNul = nameRecord("ABCDEFGHIJKLMNOPQ");
    noNul[19] = 'R';
    noNul[20] = 'S';
    writeNames({nameRecord("Smith", 2, 3), nameRecord(""), full, eighteen, noNul, nameRecord("M\x81ller")});
    EXPECT_EQ(text(1), "Smith");
    EXPECT_EQ(text(2), "");
    EXPECT_EQ(text(3), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(text(4), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(text(5), "");
    EXPECT_EQ(text(6), "M\x81ller");
    EXPECT_EQ(text(40), "");  // past the end of the file
    EXPECT_EQ(decodeNameRecord(nameRecord("Smith", 2, 3)).lessLink, 2);
    EXPECT_EQ(decodeNameRecord(nameRecord("Smith", 2, 3)).greaterLink, 3);
}

TEST_F(NamesTest, TextNumberZeroAndBelowReadNoFile) {
    // No NAME2.DAT at all: a read would end the run.
    EXPECT_EQ(text(0), "");
    EXPECT_EQ(text(-1), "");
    // Shows that a missing file really is fatal, which is what proves that numbers 0 and -1
    // returned before opening it.
    EXPECT_THROW(text(1), FatalError);
}

TEST_F(NamesTest, FullNames) {
    writeNames({nameRecord("van Dyke"), nameRecord("Anna"), nameRecord("Maria"), nameRecord("Côté"), nameRecord("Dr."),
                nameRecord("")});
    struct Case {
        std::int16_t surname, given1, given2, given3, title;
        const char* name;
    };
    // The title, text 5, never appears in a full name, even when it is all the record has. A
    // reference to an empty text, such as 6, behaves like reference 0 and adds no blank.
    const Case cases[] = {
        {1, 2, 3, 0, 5, "Anna Maria VAN DYKE"},
        {1, 0, 3, 2, 0, "Maria Anna VAN DYKE"},  // an empty given name leaves no gap
        {0, 2, 3, 0, 0, "Anna Maria"},           // no surname, no trailing blank
        {1, 0, 0, 0, 5, "VAN DYKE"},
        {0, 0, 0, 0, 5, ""},
        {6, 2, 6, 6, 0, "Anna"},
    };
    for (const Case& c : cases) {
        IndividualRecord individual;
        individual.surnameRef = c.surname;
        individual.given1Ref = c.given1;
        individual.given2Ref = c.given2;
        individual.given3Ref = c.given3;
        individual.titleRef = c.title;
        EXPECT_EQ(formatFullName(DirectorySource(folder.prefix()), individual), c.name);
    }
    // é has a capital in the code page, ô has none.
    writeNames({nameRecord("c\x93t\x82")});
    IndividualRecord accented;
    accented.surnameRef = 1;
    // In the code page, é (0x82) becomes É (0x90), while ô (0x93) stays as it is. The UTF-8 output
    // tested below does capitalise it.
    EXPECT_EQ(formatFullName(DirectorySource(folder.prefix()), accented), "C\x93T\x90");
}

// Where the surname in capitals begins, which an output of UTF-8 writes in
// Unicode capitals: after the given names and "Living", nowhere when there is
// no surname or the name is made up.
TEST_F(NamesTest, TheSurnameInCapitalsIsFoundInTheName) {
    writeNames({nameRecord("c\x93t\x82"), nameRecord("Anna"), nameRecord("Maria"), nameRecord("")});
    struct Case {
        std::int16_t surname, given1, given2;
        bool living;
        const char* utf8;
    };
    const Case cases[] = {
        {1, 2, 3, false, "Anna Maria CÔTÉ"},
        {1, 0, 0, false, "CÔTÉ"},
        {1, 0, 0, true, "Living CÔTÉ"},
        {0, 2, 0, false, "Anna"},
        {4, 2, 0, false, "Anna"},
    };
    for (const Case& c : cases) {
        IndividualRecord individual;
        individual.surnameRef = c.surname;
        individual.given1Ref = c.given1;
        individual.given2Ref = c.given2;
        individual.givenNamesLiving = c.living;
        const ShownName name = shownFullName(DirectorySource(folder.prefix()), individual);
        // The text itself must stay identical to formatFullName's; the shown name only adds where
        // the capitals begin.
        EXPECT_EQ(name.text, formatFullName(DirectorySource(folder.prefix()), individual));
        EXPECT_EQ(shownNameAsUtf8(name), c.utf8);
    }
    // A title after the surname keeps its own letters; a title alone has no capitals.
    const struct {
        // The number is the byte offset of the surname: "Anna " is five bytes, so the capitals
        // start at 5. npos stands for a name without a surname.
        ShownName name;
        const char* title;
        const char* utf8;
    } titled[] = {
        {{"Anna C\x93T\x90", 5}, "Duchesse d'\x93", "Anna CÔTÉ, Duchesse d'ô"},
        {{"Anna C\x93T\x90", 5}, "", "Anna CÔTÉ"},
        {{"", std::string::npos}, "r\x82v\x82rend", "révérend"},
    };
    // The same byte 0x93 must come out as Ô in the surname and ô in the title, so capitalising has
    // to stop where the title begins. An empty title or an empty name also adds no comma.
    for (const auto& t : titled) EXPECT_EQ(shownNameAsUtf8(nameWithTitle(t.name, t.title)), t.utf8) << t.utf8;
}

TEST_F(NamesTest, PlaceListsAlwaysHaveFourParts) {
    writeNames({nameRecord("Bern"), nameRecord(""), nameRecord("Switzerland")});
    // Reference 0 prints a row of underscores, while a reference to an empty text, here 2, prints
    // nothing but keeps its comma. The two cases must not be merged, unlike in full names.
    const std::pair<std::array<std::int16_t, 4>, const char*> cases[] = {
        {{1, 0, 1, 3}, "Bern, ____________, Bern, Switzerland"},
        {{0, 0, 0, 0}, "____________, ____________, ____________, ____________"},
        {{1, 2, 2, 3}, "Bern, , , Switzerland"},
    };
    for (const auto& [refs, places] : cases) EXPECT_EQ(formatPlaceList(DirectorySource(folder.prefix()), refs), places);
}

}  // namespace
