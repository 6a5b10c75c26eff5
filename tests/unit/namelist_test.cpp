#include "database/datefield.h"
#include "database/family.h"
#include "database/snapshot.h"
#include "fixture_builder.h"
#include "hidden_years.h"
#include "platform/codepage.h"
#include "search/namelist.h"
#include "search/namematch.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Only a view: the vector must outlive it and must not change its size meanwhile.
std::string_view bytesOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A small family with an accent, a soundex cousin, a deleted record and
// people without years.
constexpr const char* peopleDescription = R"(
person 1
  surname  Müller
  given    Anna, Katharina
  sex      F
  birth    1819
  death    1901
person 2
  surname  Muller
  given    Johann
  sex      M
  birth    ABT 1840
person 3
  surname  Miller
  given    Annette
  sex      F
  death    1901
person 4
  surname  Brandt
  given    Heinrich, Wilhelm
  sex      M
  birth    1845
  death    1850
person 5
  surname  Brandt
  given    Anna
  sex      D
  birth    1850
person 6
  surname  Brandt
  given    Anna
  sex      F
person 7
  surname  Brandt
  given    Anna
  sex      F
  birth    1799
)";

// The name list of a description's database, held in memory.
struct ListedDatabase {
    explicit ListedDatabase(std::string_view description)
        : files(buildFixtureFiles(parseFixtureDescription(description))),
          source(snapshotOfFileBytes(bytesOf(files.individuals), bytesOf(files.marriages), bytesOf(files.names),
                                     bytesOf(files.notes))),
          family(source, source.snapshot().counts), list(buildNameList(family)) {}

    // The RINs find's test of the records' bytes keeps, in RIN order.
    std::vector<std::int32_t> rinsTested(const std::string& query) {
        NameTexts texts(family);
        NameRecordTest test(parseNameQuery(query), std::nullopt, std::nullopt, texts);
        std::vector<std::int32_t> tested;
        for (std::int32_t rin = 1; rin <= family.counts().individualCount; ++rin) {
            if (test.holds(source.itemBytes(RecordKind::individual, rin))) tested.push_back(rin);
        }
        return tested;
    }

    // The filter answers with positions in the list, not RINs, so each is looked up in entries;
    // the order of the matches is kept.
    std::vector<std::int32_t> rinsFor(const std::string& query) const {
        std::vector<std::size_t> matches;
        filterNameList(list, parseNameQuery(query), matches);
        std::vector<std::int32_t> rins;
        for (std::size_t index : matches) rins.push_back(list.entries[index].rin);
        return rins;
    }

    // The order of these members matters, since they are initialised in the order declared: source
    // reads the bytes of files, family reads source, and list is built from family.
    FixtureFiles files;
    SnapshotSource source;
    FamilyNavigator family;
    NameList list;
};

struct NameListFixture : testing::Test, ListedDatabase {
    NameListFixture() : ListedDatabase(peopleDescription) {}
};

// Neighbouring letters of one code count once, even across an h: in Ashcraft s and c give a single
// 2, then r 6 and f 1, so A261. A vowel between them parts them, so the k of Tymczak adds a second
// 2. Short codes are filled with zeros, and a name without letters has no code.
TEST(NameMatch, SoundexCodesByTheNationalArchivesRules) {
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"Ashcraft", "A261"}, {"Tymczak", "T522"},  {"Pfister", "P236"},
        {"Lloyd", "L300"},    {"Robert", "R163"},   {"Rupert", "R163"},
        {"Rubin", "R150"},    {"Honeyman", "H555"}, {"M\x81ller", "M460"},  // Müller in code page 437
        {"Mueller", "M460"},  {"o'Brien", "O165"},  {"", ""},
        {"--", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(soundexCode(c.name), c.code) << c.name;
}

// One letter may fold to two, as ß does to ss, so folded text can be longer than its source. An
// open end of a range becomes 0 or 9999.
TEST(NameMatch, FoldingAndYearRanges) {
    EXPECT_EQ(foldForMatching("M\x81LLER \x9A\xE1\x92"), "muller ussae");  // MüLLER Üßæ
    EXPECT_EQ(foldForMatching("C\x93T\x90"), "cote");                      // CôTÉ
    EXPECT_EQ(parseYearRange("1840"), (YearRange{1840, 1840}));
    EXPECT_EQ(parseYearRange("1840-1850"), (YearRange{1840, 1850}));
    EXPECT_EQ(parseYearRange("-1850"), (YearRange{0, 1850}));
    EXPECT_EQ(parseYearRange("1840-"), (YearRange{1840, 9999}));
    for (const char* notARange : {"", "-", "18x0", "1840-18x", "12345", "1840-1850-1860", "anna"}) {
        EXPECT_FALSE(parseYearRange(notARange)) << notARange;
    }
    // Year 0 stands for no year, so it must be refused even though this range starts at 0.
    EXPECT_FALSE((YearRange{0, 1850}).holds(0)) << "no year is in no range";
}

// Words joined by underscores are words; a letter typed that the code page
// lacks is matched as the nearest it holds (Ô as ô, as CÔTÉ shows in the
// list's capitals); the list and find's test of the records alike.
TEST(NameList, UnderscoresSeparateWordsAndLettersTheCodePageLacksAreFolded) {
    EXPECT_EQ(foldForMatching("Mary_of_Teck"), "mary of teck");
    const std::vector<std::uint8_t> description = readFile(KINSCRIBE_AWKWARD_NAMES_DESCRIPTION);
    ListedDatabase listed(bytesOf(description));
    const struct {
        const char* typed;  // UTF-8
        std::vector<std::int32_t> rins;
    } cases[] = {
        {"mary teck", {1}},   {"teck mary", {1}}, {"mary_of_teck", {1}},        {"alice hesse", {2}}, {"of_hesse", {2}},
        {"hesse_alice", {2}}, {"CÔTÉ", {3, 4}},   {"côté thomas", {4}},         {"LÊ HÀ", {5}},       {"ŁÊ", {5}},
        {"mary", {1, 6}},     {"€", {}},          {"_", {1, 2, 3, 4, 5, 6, 7}},  // a blank alone: everyone
    };
    for (const auto& c : cases) {
        const std::string query = utf8ToCp437ForSearch(c.typed);
        std::vector<std::size_t> matches;
        filterNameList(listed.list, parseNameQuery(query), matches);
        std::vector<std::int32_t> found;
        for (std::size_t index : matches) found.push_back(listed.list.entries[index].rin);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.rins) << c.typed;
        EXPECT_EQ(listed.rinsTested(query), c.rins) << c.typed;
    }
    // The list shows the names as stored.
    EXPECT_EQ(listed.list.entries.front().givenNames, "Mary_of_Teck");
}

TEST_F(NameListFixture, ListsEveryoneButTheDeletedSortedFolded) {
    std::vector<std::int32_t> order;
    for (const NameListEntry& entry : list.entries) order.push_back(entry.rin);
    // Brandt Anna (no year, then 1799), Brandt Heinrich; Miller; Muller and
    // Müller by their given names: Anna before Johann whatever the accent.
    EXPECT_EQ(order, (std::vector<std::int32_t>{6, 7, 4, 3, 1, 2}));
    const NameListEntry& anna = list.entries[4];
    EXPECT_EQ(anna.surname, "M\x81ller");
    EXPECT_EQ(anna.givenNames, "Anna Katharina");
    EXPECT_EQ(yearsText(anna.birthYear, anna.deathYear, YearsForm::lettered), "1819-1901");
    EXPECT_EQ(anna.sex, 'F');
    EXPECT_EQ(yearsText(1840, 0, YearsForm::lettered), "b. 1840");
    EXPECT_EQ(yearsText(0, 1901, YearsForm::lettered), "d. 1901");
    EXPECT_EQ(yearsText(0, 0, YearsForm::lettered), "");
}

TEST_F(NameListFixture, QueriesAgainstTheList) {
    const struct {
        const char* query;
        std::vector<std::int32_t> rins;
    } cases[] = {
        {"", {6, 7, 4, 3, 1, 2}},
        {"anna m\x81ller", {1}},  // anna müller
        {"muller anna", {1}},
        {"ann mul", {1}},
        {"ANNA", {6, 7, 1}},
        {"ann", {6, 7, 3, 1}},  // Annette too
        {"kath", {1}},
        {"wilh brandt", {4}},
        {"1901", {3, 1}},
        {"1840-1850", {4, 2}},
        {"-1800", {7}},
        {"1845-", {4, 1, 3}},
        {"brandt 1850", {4}},  // the deleted Anna of 1850 is not listed
        {"~mueller", {3, 1, 2}},
        {"~mueller ann", {3, 1}},
        {"~", {6, 7, 4, 3, 1, 2}},  // a ~ alone sets nothing yet
        {"nobody", {}},
        {"anna 1700-1750", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> sorted = c.rins;
        std::vector<std::int32_t> found = rinsFor(c.query);
        std::vector<std::int32_t> expected;
        // The list's order: the cases name the people, the order is the list's.
        for (const NameListEntry& entry : list.entries) {
            if (std::find(sorted.begin(), sorted.end(), entry.rin) != sorted.end()) expected.push_back(entry.rin);
        }
        EXPECT_EQ(found, expected) << c.query;

        // find's test of the records' bytes keeps the same people, in RIN order.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(rinsTested(c.query), sorted) << c.query;
    }
}

// Year bits behind a status word or a month code that means nothing are no
// year: the list shows none and neither the list nor find's test of the
// records matches one.
TEST(NameList, AYearItsDateDoesNotShowIsNotKnown) {
    const FixtureFiles files = buildFixtureFiles(parseFixtureDescription(hiddenYearsDatabase));
    const SnapshotSource source(snapshotOfFileBytes(bytesOf(files.individuals), bytesOf(files.marriages),
                                                    bytesOf(files.names), bytesOf(files.notes)));
    const FamilyNavigator family(source, source.snapshot().counts);
    const NameList list = buildNameList(family);
    std::map<std::int32_t, std::string> years;
    for (const NameListEntry& entry : list.entries)
        years[entry.rin] = yearsText(entry.birthYear, entry.deathYear, YearsForm::lettered);
    EXPECT_EQ(years, (std::map<std::int32_t, std::string>{{1, ""}, {2, ""}, {3, "b. 1900"}, {4, "b. 2002"}}));

    const struct {
        const char* query;
        std::optional<YearRange> born;
        std::optional<YearRange> died;
        std::vector<std::int32_t> rins;
    } cases[] = {
        {"2002", std::nullopt, std::nullopt, {4}},     {"4000", std::nullopt, std::nullopt, {}},
        {"1944", std::nullopt, std::nullopt, {}},      {"", YearRange{2000, 4095}, std::nullopt, {4}},
        {"", std::nullopt, YearRange{1900, 4095}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> matches;
        filterNameList(list, parseNameQuery(c.query), matches);
        std::vector<std::int32_t> listed;
        for (std::size_t index : matches) {
            const NameListEntry& entry = list.entries[index];
            if (yearIn(c.born, entry.birthYear) && yearIn(c.died, entry.deathYear)) listed.push_back(entry.rin);
        }
        EXPECT_EQ(listed, c.rins) << c.query;

        NameTexts texts(family);
        NameRecordTest test(parseNameQuery(c.query), c.born, c.died, texts);
        std::vector<std::int32_t> tested;
        for (std::int32_t rin = 1; rin <= family.counts().individualCount; ++rin) {
            if (test.holds(source.itemBytes(RecordKind::individual, rin))) tested.push_back(rin);
        }
        EXPECT_EQ(tested, c.rins) << c.query;
    }
}

TEST(NameMatch, ARinIsMarkedByAHashOrIsANumberNoYearCanBe) {
    const struct {
        const char* typed;
        std::optional<std::int32_t> rin;
    } cases[] = {
        {"#58", 58},
        {" #7 ", 7},
        {"#0", 0},
        {"5000", 5000},
        {"12345", 12345},
        {"4095", std::nullopt},
        {"58", std::nullopt},
        {"#", std::nullopt},
        {"#-5", std::nullopt},
        {"#5a", std::nullopt},
        {"# 5", std::nullopt},
        {"#99999999999", std::nullopt},
        {"anna", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rinOfFilter(c.typed), c.rin) << c.typed;
}

TEST_F(NameListFixture, ARinTypedInTheListLeavesItsEntry) {
    const struct {
        const char* typed;
        std::vector<std::int32_t> rins;
    } cases[] = {
        {"#4", {4}},      {"#1", {1}},
        {"#5", {}},                                   // deleted, so not listed
        {"#99", {}},      {"#", {6, 7, 4, 3, 1, 2}},  // a # alone, the number still to come
        {"1901", {3, 1}},                             // a year is still a year
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> matches;
        filterNameListAsTyped(list, c.typed, matches);
        std::vector<std::int32_t> rins;
        for (std::size_t index : matches) rins.push_back(list.entries[index].rin);
        EXPECT_EQ(rins, c.rins) << c.typed;
    }
}

}  // namespace
