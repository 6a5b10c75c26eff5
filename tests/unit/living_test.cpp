// The living rule, read from each person's dates and their family's, on a
// fixed day of export; and the privacy mask as the family model applies it.
#include "database/family.h"
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "fixture_builder.h"
#include "report/living.h"
#include "report/worksheet.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Reads the whole file as raw bytes, binary mode keeping them unchanged. A file that cannot be
// opened gives an empty string rather than an error here.
std::string descriptionIn(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The expected values in the table of people hang on this day. 110 years earlier is 15 June 1916:
// a birth on that day is shown as recorded, a birth on 16 June 1916 still counts as living. Moving
// the day shifts those boundary cases.
constexpr CalendarDay exportOn{2026, 6, 15};

// One person a case (their RIN in the table below); the relatives of the
// undated ones after them.
constexpr const char* livingCases = R"(
person 1
  surname Born
  birth 1990
person 2
  surname Died
  birth 1990
  death 2020
person 3
  surname Buried
  birth 1990
  burial | Uppsala
person 4
  surname Christened
  christening 3 MAY 1990
person 5
  surname OldChristened
  birth 1800
  christening 1990
person 6
  surname Exactly110
  birth 15 JUN 1916
person 7
  surname ADayShort
  birth 16 JUN 1916
person 8
  surname YearOnly
  birth 1916
person 9
  surname YearBefore
  birth 1915
person 10
  surname MonthOnly
  birth JUN 1916
person 11
  surname MonthBefore
  birth MAY 1916
person 12
  surname About
  birth ABT 1916
person 13
  surname AboutBefore
  birth ABT 1915
person 14
  surname Before
  birth BEF 1916
person 15
  surname DualYear
  birth 1915/16
person 16
  surname DeathOnly
  death 2020
person 17
  surname StatusWord
  birth SEE NOTES
person 18
  surname NoDatesNoFamily
person 19
  surname UndatedParent
  sex M
person 20
  surname UndatedSpouse
  sex M
person 21
  surname UndatedOldChild
  sex M
person 22
  surname Unreadable
  sex F
  birth hex 7C 6F 00 00
person 23
  surname DeletedChildOnly
  sex M
person 24
  surname Deleted
  sex D
  birth 1990
person 25
  surname StillbornDeath
  birth 2000
  death STILLBORN
person 30
  surname YoungChild
  birth 1995
person 31
  surname YoungSpouse
  christening 1992
person 32
  surname OldChild
  birth 1850
person 33
  surname UnreadableKid
  birth 2001
person 34
  surname DeletedYoung
  sex D
  birth 2002
marriage 1
  husband 19
  children 30
marriage 2
  husband 20
  wife 31
marriage 3
  husband 21
  children 32
marriage 4
  wife 22
  children 33
marriage 5
  husband 23
  children 34
)";

// People with dates of their own are judged by them; 19 to 23 have none that can be read and are
// judged through marriages 1 to 5. So 19 is living through a child born in 1995 and 20 through a
// wife christened in 1992, while 21, whose child was born in 1850, is shown as recorded. The only
// child of 23 is deleted and does not count. Person 5 shows that a birth in 1800 does not settle
// the matter when the christening is of 1990.
TEST(LivingRule, ATableOfDatesInEachPlaceAndOfTheFamily) {
    TempDir folder;
    // The fixture has to be in the folder before the next two lines, which open the database there
    // and take its counts.
    buildFixture(folder.path, livingCases);
    const DirectorySource source(folder.prefix());
    FamilyNavigator family(source, OpenedDatabase::forTheProgram(folder.prefix()).counts());
    const PrivacyMask mask = privacyMask(family, exportOn, true);
    const struct {
        // RINs 26 to 29 are not described in the fixture, so the table goes from 25 to 30.
        std::int32_t rin;
        Disclosure expected;
    } cases[] = {
        {1, Disclosure::living},      {2, Disclosure::asRecorded},  {3, Disclosure::asRecorded},
        {4, Disclosure::living},      {5, Disclosure::living},      {6, Disclosure::asRecorded},
        {7, Disclosure::living},      {8, Disclosure::living},      {9, Disclosure::asRecorded},
        {10, Disclosure::living},     {11, Disclosure::asRecorded}, {12, Disclosure::living},
        {13, Disclosure::asRecorded}, {14, Disclosure::living},     {15, Disclosure::living},
        {16, Disclosure::asRecorded}, {17, Disclosure::asRecorded}, {18, Disclosure::asRecorded},
        {19, Disclosure::living},     {20, Disclosure::living},     {21, Disclosure::asRecorded},
        {22, Disclosure::living},     {23, Disclosure::asRecorded}, {24, Disclosure::linksOnly},
        {25, Disclosure::asRecorded}, {30, Disclosure::living},     {31, Disclosure::living},
        {32, Disclosure::asRecorded}, {33, Disclosure::living},     {34, Disclosure::linksOnly},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(mask.of(c.rin)), static_cast<int>(c.expected))
            << "RIN " << c.rin << " " << family.fullName(c.rin);
    }
    // Without privacy only the deleted are held back.
    const PrivacyMask everyone = privacyMask(family, exportOn, false);
    for (const auto& c : cases) {
        // Compares two yes-or-no answers, so it holds only when 24 and 34 are linksOnly and nobody
        // else is.
        EXPECT_EQ(everyone.of(c.rin) == Disclosure::linksOnly, c.expected == Disclosure::linksOnly) << c.rin;
    }
}

// A date with parts left out stands for the last day it could mean. A month alone gets day 31
// whatever its length, so JUN 1916 becomes 31 June, later than 15 June, and person 10 above is
// living; MAY 1916 falls before it, and person 11 is not. A double year such as 1750/51 counts as
// the second.
TEST(LivingRule, LatestDaysOfDates) {
    const struct {
        const char* date;
        std::optional<CalendarDay> latest;
        // Separate from the latest day: a day without a year, or a status word, is given yet
        // yields no day, while an empty field and unreadable bytes count as not given.
        bool given;
    } cases[] = {
        {"", std::nullopt, false},
        {"1916", CalendarDay{1916, 12, 31}, true},
        {"JUN 1916", CalendarDay{1916, 6, 31}, true},
        {"3 JUN 1916", CalendarDay{1916, 6, 3}, true},
        {"AFT 3 JUN 1916", CalendarDay{1916, 6, 3}, true},
        {"1750/51", CalendarDay{1751, 12, 31}, true},
        {"5 JAN", std::nullopt, true},
        {"CHILD", std::nullopt, true},
        {"hex 7C 6F 00 00", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const DateField date = fixtureDate(c.date);
        EXPECT_EQ(latestDayOf(date), c.latest) << c.date;
        EXPECT_EQ(dateGiven(date), c.given) << c.date;
    }
}

TEST(PrivacyMask, TheNavigatorReadsTheLivingAsLivingAndTheSurname) {
    TempDir folder;
    buildFixture(folder.path, descriptionIn(KINSCRIBE_LIVING_DESCRIPTION));
    const DirectorySource source(folder.prefix());
    const DatabaseCounts counts = OpenedDatabase::forTheProgram(folder.prefix()).counts();
    FamilyNavigator family(source, counts);
    // Read before the mask is applied, as the same call afterwards returns the masked record. This
    // copy supplies the true references to compare with.
    const IndividualRecord recorded = family.individual(3);
    // The mask is worked out from the unmasked dates first and then set on the navigator, which
    // from here on answers through it.
    family.applyMask(privacyMask(family, exportOn, true));

    const IndividualRecord living = family.individual(3);
    EXPECT_EQ(family.fullName(3), "Living AHLGREN");
    // The name must come out the same from a record already masked as from a RIN.
    EXPECT_EQ(family.fullName(living), "Living AHLGREN");
    EXPECT_EQ(living.surnameRef, recorded.surnameRef);
    EXPECT_EQ(living.sexCode, 'F');
    EXPECT_EQ(living.firstMarriageNo, recorded.firstMarriageNo);
    EXPECT_EQ(living.given1Ref, 0);
    EXPECT_EQ(living.titleRef, 0);
    EXPECT_EQ(living.birth.date, DateField{});
    EXPECT_EQ(living.birth.placeRefs, (std::array<std::int16_t, 4>{}));
    EXPECT_EQ(storedIdText(living), "");
    EXPECT_EQ(living.notesNo, 0);
    // Asked with the true notes number from the earlier copy, not the masked 0, so that holding an
    // old number does not bring the text back.
    EXPECT_EQ(family.notesText(recorded.notesNo, 3), "");
    // Her marriage has no date or place; her parents' keeps them.
    EXPECT_EQ(family.marriage(2).marriage.date, DateField{});
    // The link to the child survives although the date of the same marriage is blanked.
    EXPECT_EQ(family.marriage(2).firstChildRin, 5);
    EXPECT_NE(family.marriage(1).marriage.date, DateField{});
    EXPECT_EQ(family.fullName(1), "Oskar AHLGREN");
    // A deleted record: the links alone, named by its RIN.
    EXPECT_EQ(family.fullName(7), "(deleted record RIN 7)");
    // The code D stays, so a reader of the record can still tell that it is deleted.
    EXPECT_EQ(family.individual(7).sexCode, 'D');

    // The worksheet through the mask: the family kept, the rest not there.
    ReportDocument sheet;
    composeWorksheet(family, 3, true, sheet);
    std::string text;
    // The bar keeps neighbouring pieces apart, so that a piece ending in 20 followed by one
    // starting with 10 is not taken for the hidden 2010.
    for (const ReportDocument::Piece& piece : sheet.pieces) text += piece.text + "|";
    for (const char* hidden : {"Zephyrine", "Maud", "Dr.", "1985", "Vexholm", "ZA-85", "Whisperline", "2010", "Kallby",
                               "Quillon", "Tamsin", "2012", "Ottoline", "2015", "Vanishedname"}) {
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << " in " << text;
    }
    // An empty sheet would pass all the searches above; this shows that the person was really
    // written to it.
    EXPECT_NE(text.find("Living AHLGREN"), std::string::npos);
}

}  // namespace
