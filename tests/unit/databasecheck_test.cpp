// The check of a database: every check found where it is planted and not
// at the near miss beside it, nothing in a sound family, the thresholds and
// --only's choice, the living kept private, and damaged databases checked.
#include "check_findings.h"
#include "damaged_links.h"
#include "database/opendatabase.h"
#include "fixture_builder.h"
#include "hidden_years.h"
#include "search/databasecheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the four database files in memory from a description and opens them without touching the
// disk. The views handed to ofFileBytes point into `files`, which ends with this function, so the
// opened database must not depend on them after the return.
OpenedDatabase databaseOf(const char* description) {
    const FixtureFiles files = buildFixtureFiles(parseFixtureDescription(description));
    // The size goes along with the pointer because these are binary records: a zero byte inside
    // them must not end the view, as it would if the text were taken as a C string.
    auto text = [](const std::vector<std::uint8_t>& bytes) {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    return OpenedDatabase::ofFileBytes(text(files.individuals), text(files.marriages), text(files.names),
                                       text(files.notes));
}

// The findings' sentences need nothing of the database once it is closed.
DatabaseFindings checked(const char* description, const CheckOptions& options = {}) {
    // A named local keeps the database open for as long as checkDatabase walks its family; it
    // closes as this function returns.
    OpenedDatabase database = databaseOf(description);
    return checkDatabase(database.family(), options);
}

// "RIN check marriage [others]" a finding a line.
std::string summary(const DatabaseFindings& findings) {
    // One finding becomes one line, in the order findings.all() gives them, so comparing summaries
    // checks order as well as content. "22 children-close 0 [24,25]" is a finding listed under RIN
    // 22, with marriage 0 and the two others 24 and 25; a finding with no others ends in "[]".
    std::string lines;
    for (const Finding& finding : findings.all()) {
        lines += std::to_string(finding.rin) + " " + std::string(listedCheck(finding.check).name) + " " +
                 std::to_string(finding.marriage) + " [";
        const std::span<const std::int32_t> others = findings.others(finding);
        for (std::size_t i = 0; i < others.size(); ++i) lines += (i > 0 ? "," : "") + std::to_string(others[i]);
        lines += "]\n";
    }
    return lines;
}

TEST(DatabaseCheck, FindsEachPlantedCaseAndNoNearMiss) {
    // The whole text is compared, so a finding on a near miss fails the test just as a lost one
    // does. RINs ascend, and one person may have several lines: RIN 18 has father-too-old and then
    // spouse-age-gap. For role-sex each spouse of marriage 9 gets a line naming the other, while
    // the pairs 36 and 37, and 39 and 40, get one line under the lower RIN.
    EXPECT_EQ(summary(checked(plantedFindingsDatabase)), "1 death-before-birth 0 []\n"
                                                         "2 burial-before-death 0 []\n"
                                                         "3 christening-before-birth 0 []\n"
                                                         "4 burial-before-birth 0 []\n"
                                                         "5 old-age 0 []\n"
                                                         "8 parent-too-young 1 [9]\n"
                                                         "13 born-after-father-death 2 [10]\n"
                                                         "15 mother-too-old 3 [17]\n"
                                                         "18 father-too-old 4 [20]\n"
                                                         "18 spouse-age-gap 4 [19]\n"
                                                         "22 children-close 0 [24,25]\n"
                                                         "23 born-after-mother-death 5 [22]\n"
                                                         "29 married-too-young 6 [28]\n"
                                                         "30 married-before-birth 7 [31]\n"
                                                         "32 married-after-death 8 [33]\n"
                                                         "34 role-sex 9 [35]\n"
                                                         "35 role-sex 9 [34]\n"
                                                         "36 own-ancestor 0 [37]\n"
                                                         "38 broken-link 99 []\n"
                                                         "39 possible-duplicate 0 [40]\n");
}

// An empty summary means no finding at all, since each finding would add a line.
TEST(DatabaseCheck, FindsNothingInASoundFamily) { EXPECT_EQ(summary(checked(soundFamilyDatabase)), ""); }

// Each threshold moved past its planted case loses it, moved onto its near
// miss finds that; --only keeps the checks named.
TEST(DatabaseCheck, ThresholdsAndOnlyChooseWhatIsFound) {
    // The pointer to member lets one loop set a different threshold for each case. For maxAge, 109
    // adds RIN 6 to the planted RIN 5 and 115 loses both. The minimum ages work the other way:
    // lowering minParentAge to 12 or minMarriageAge to 10 loses the planted case. With
    // maxMotherAge at 54, RIN 15 gets two lines, one for RIN 16 and one for RIN 17.
    const struct {
        int CheckThresholds::*threshold;
        int years;
        CheckName check;
        const char* found;
    } cases[] = {
        {&CheckThresholds::maxAge, 109, CheckName::oldAge, "5 old-age 0 []\n6 old-age 0 []\n"},
        {&CheckThresholds::maxAge, 115, CheckName::oldAge, ""},
        {&CheckThresholds::minParentAge, 12, CheckName::parentTooYoung, ""},
        {&CheckThresholds::maxMotherAge, 54, CheckName::motherTooOld,
         "15 mother-too-old 3 [16]\n15 mother-too-old 3 [17]\n"},
        {&CheckThresholds::maxFatherAge, 85, CheckName::fatherTooOld, ""},
        {&CheckThresholds::maxSpouseGap, 29, CheckName::spouseAgeGap,
         "7 spouse-age-gap 1 [8]\n18 spouse-age-gap 4 [19]\n30 spouse-age-gap 7 [31]\n"},
        {&CheckThresholds::minMarriageAge, 10, CheckName::marriedTooYoung, ""},
    };
    for (const auto& one : cases) {
        // Fresh options for each case, so that a single threshold differs from its default and
        // nothing carries over from the case before.
        CheckOptions options;
        options.thresholds.*one.threshold = one.years;
        // The same database holds planted cases for many other checks; with one check wanted,
        // their lines must stay out of the summary.
        options.allWanted = false;
        // The check's enum value is its index in `wanted`, so the two must be kept in step when a
        // check is added.
        options.wanted[static_cast<std::size_t>(one.check)] = true;
        EXPECT_EQ(summary(checked(plantedFindingsDatabase, options)), one.found) << listedCheck(one.check).name;
    }
}

// A living person is "Living" and the surname, and no sentence about them
// gives a date; the others keep theirs.
TEST(DatabaseCheck, TheLivingAreKeptPrivate) {
    // RIN 1 (christened four days before the birth in 1990) and RIN 5 (born 1995, fifteen years
    // after the mother's death) are the living with something to find. RIN 2 has a death date and
    // shows that the dead keep given name and dates. RIN 3 has no finding and must not appear.
    const char* description = R"(
person 1
  surname  Neu
  given    Lena
  sex      F
  birth    5 MAY 1990
  christening 1 MAY 1990
person 2
  surname  Neu
  given    Max
  sex      M
  birth    1900
  death    1890
person 3
  surname  Alt
  given    Otto
  sex      M
person 4
  surname  Alt
  given    Ida
  sex      F
  death    1980
person 5
  surname  Alt
  given    Jan
  sex      M
  birth    1995
marriage 1
  husband  3
  wife     4
  children 5
)";
    CheckOptions options;
    // A fixed day instead of today's date keeps the result the same whenever the test runs. On it
    // RIN 1 is 35 years old.
    options.privateLivingOn = CalendarDay{2026, 1, 1};
    std::string messages;
    const DatabaseFindings findings = checked(description, options);
    for (const Finding& finding : findings.all()) messages += findings.message(finding) + "\n";
    // The given names Lena and Jan are withheld, but the surname and the RIN remain, so a reader
    // can still find the record. Ida, who has a death date, is named in full even in the sentence
    // about her living son.
    EXPECT_EQ(messages, "Living NEU (RIN 1): the christening is before the birth\n"
                        "Max NEU (RIN 2): the death (1890) is before the birth (1900)\n"
                        "Living ALT (RIN 5) was born after the death of the mother Ida ALT (RIN 4)\n");
}

// The damage of a damaged database is its broken-link findings, each said
// once, with what it links from and to; nothing else breaks.
TEST(DatabaseCheck, ADamagedDatabaseGivesItsDamage) {
    std::string messages;
    // The messages are made here after the database has closed, so the findings must carry
    // whatever names, dates and counts their sentences use.
    const DatabaseFindings findings = checked(damagedLinksDatabase);
    for (const Finding& finding : findings.all()) {
        messages += std::to_string(finding.rin) + " " + std::string(listedCheck(finding.check).name) + ": " +
                    findings.message(finding) + "\n";
    }
    // Three kinds of damage are told apart. A chain that comes back to a record already met is
    // reported and the walk ends there. A number outside the counts, here 17 individuals and 6
    // marriages, is "past" them: RIN 30, marriage 40, and also marriage -1. A number within the
    // count, such as RIN 9, can still be a deleted record. A person without a name is shown as
    // "(no name)" with the RIN.
    EXPECT_EQ(messages,
              "1 broken-link: WEBER (RIN 1): the chain of marriages comes back to marriage 1\n"
              "1 broken-link: WEBER (RIN 1): the chain of children of marriage 1 comes back to RIN 6\n"
              "1 broken-link: WEBER (RIN 1): child RIN 500 of marriage 2 is past the individual count (17)\n"
              "2 broken-link: (no name) RIN 2: a spouse, RIN 30, is past the individual count (17)\n"
              "3 broken-link: (no name) RIN 3: child RIN 9 of marriage 3 is a deleted record\n"
              "3 broken-link: (no name) RIN 3: marriage 40 of the chain of marriages is past the marriage count (6)\n"
              "4 broken-link: (no name) RIN 4: marriage -1 of the chain of marriages is past the marriage count (6)\n"
              "5 broken-link: (no name) RIN 5: the parents' marriage 99 is past the marriage count (6)\n"
              "11 broken-link: (no name) RIN 11: a spouse, RIN 12, is a deleted record\n"
              "15 broken-link: (no name) RIN 15: the father, RIN 13, is a deleted record\n"
              "15 broken-link: (no name) RIN 15: the mother, RIN 14, is a deleted record\n"
              "16 broken-link: (no name) RIN 16: the chain of notes comes back to notes record 1\n");
    // For these two databases the findings are not looked at; the check has to come to its end
    // without an exception.
    EXPECT_NO_THROW(checked(deletedDaughterDatabase));
    EXPECT_NO_THROW(checked(hiddenYearsDatabase));
}

}  // namespace
