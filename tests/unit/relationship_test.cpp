// How two individuals are related: the relationships of a family built for
// it, from parent to fourth cousin twice removed, by marriage and none; the
// search on parents that come back on themselves; and the report's pieces
// and text.
#include "damaged_links.h"
#include "database/fileset.h"
#include "database/opendatabase.h"
#include "database/snapshot.h"
#include "fixture_builder.h"
#include "hidden_years.h"
#include "render/filetext.h"
#include "report/relationship.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace {

// Johann BRANDT (1) and Dorothea VOGT (2) are at the top of two long lines:
// their son Karl (3) and his descendants to the seventh generation, their
// daughter Anna (4) and hers to the fifth. Johann has a child of unknown sex
// (6) by his second wife. Heinrich (8) married Sophie LANGE (20), whose
// mother Berta (22) had Felix WOLF (25) by an earlier husband. The HAHN
// brothers (32, 33) married the LANG sisters (36, 37): their children Lena
// (38) and Tom (39) are double first cousins. Ida NEUMANN (26) is nobody's kin.
const char* const family = R"(
person 1
  surname Brandt
  given   Johann
  sex     M
  birth   1700
  death   1760
person 2
  surname Vogt
  given   Dorothea
  sex     F
  birth   1705
person 3
  surname Brandt
  given   Karl
  sex     M
  birth   1730
  death   1790
person 4
  surname Brandt
  given   Anna
  sex     F
  death   1800
person 5
  surname Roth
  given   Eva
  sex     F
person 6
  surname Brandt
  given   Kim
  sex     ?
person 7
  surname Koch
  given   Marie
  sex     F
person 8
  surname Brandt
  given   Heinrich
  sex     M
  birth   ABT 1760
person 9
  surname Brandt
  given   Friedrich
  sex     M
  birth   1790
person 10
  surname Brandt
  given   Wilhelmine
  sex     F
person 11
  surname Brandt
  given   Otto
  sex     M
person 12
  surname Brandt
  given   Ernst
  sex     M
person 13
  surname Brandt
  given   Maria
  sex     F
person 14
  surname Meyer
  given   Georg
  sex     M
  birth   1765
  death   1822
person 15
  surname Meyer
  given   Luise
  sex     F
person 16
  surname Schulz
  given   Emil
  sex     M
person 17
  surname Schulz
  given   Greta
  sex     F
person 20
  surname Lange
  given   Sophie
  sex     F
person 21
  surname Lange
  given   August
  sex     M
person 22
  surname Fischer
  given   Berta
  sex     F
person 23
  surname Lange
  given   Otto
  sex     M
person 24
  surname Wolf
  given   Max
  sex     M
person 25
  surname Wolf
  given   Felix
  sex     M
person 26
  surname Neumann
  given   Ida
  sex     F
person 30
  surname Hahn
  given   Paul
  sex     M
person 31
  surname Ort
  given   Paula
  sex     F
person 32
  surname Hahn
  given   Jakob
  sex     M
person 33
  surname Hahn
  given   Lukas
  sex     M
person 34
  surname Lang
  given   Quirin
  sex     M
person 35
  surname Berg
  given   Rosa
  sex     F
person 36
  surname Lang
  given   Clara
  sex     F
person 37
  surname Lang
  given   Emma
  sex     F
person 38
  surname Hahn
  given   Lena
  sex     F
person 39
  surname Hahn
  given   Tom
  sex     M
marriage 1
  husband  1
  wife     2
  children 3, 4
marriage 2
  husband  1
  wife     5
  children 6
marriage 3
  husband  3
  wife     7
  children 8
marriage 4
  husband  8
  wife     20
  children 9
marriage 5
  husband  9
  children 10
marriage 6
  wife     10
  children 11
marriage 7
  husband  11
  children 12
marriage 8
  husband  12
  children 13
marriage 9
  wife     4
  children 14
marriage 10
  husband  14
  children 15
marriage 11
  wife     15
  children 16
marriage 12
  husband  16
  children 17
marriage 13
  husband  24
  wife     22
  children 25
marriage 14
  husband  21
  wife     22
  children 20, 23
marriage 15
  husband  30
  wife     31
  children 32, 33
marriage 16
  husband  34
  wife     35
  children 36, 37
marriage 17
  husband  32
  wife     36
  children 38
marriage 18
  husband  33
  wife     37
  children 39
)";

// The database's files held in memory, as the interactive program reads them.
struct Database {
    explicit Database(std::string_view description) {
        const FixtureFiles files = buildFixtureFiles(parseFixtureDescription(description));
        auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
        source.emplace(
            snapshotOfFileBytes(text(files.individuals), text(files.marriages), text(files.names), text(files.notes)));
        navigator.emplace(
            *source, DatabaseCounts{source->snapshot().individuals.itemsHeld, source->snapshot().marriages.itemsHeld});
    }
    std::optional<SnapshotSource> source;
    std::optional<FamilyNavigator> navigator;
};

std::string reportText(FamilyNavigator& navigator, std::int32_t first, std::int32_t second);
std::string pathLine(const std::string& name, std::int32_t rin, const std::string& years = "");

std::string nameOf(FamilyNavigator& family, std::int32_t first, std::int32_t second) {
    return relationshipName(findRelationship(family, first, second), family.individual(second).sexCode);
}

TEST(RelationshipTest, TheFamilysRelationshipsAreNamed) {
    Database database(family);
    FamilyNavigator& navigator = *database.navigator;
    // What the second is to the first.
    const struct {
        std::int32_t first;
        std::int32_t second;
        const char* name;
    } cases[] = {
        {8, 3, "father"},
        {9, 20, "mother"},
        {9, 3, "grandfather"},
        {11, 3, "great-great-grandfather"},
        {13, 1, "5th great-grandfather"},
        {1, 17, "3rd great-granddaughter"},
        {3, 8, "son"},
        {2, 4, "daughter"},
        {1, 6, "child"},
        {3, 4, "sister"},
        {4, 3, "brother"},
        {3, 6, "half-sibling"},
        {6, 4, "half-sister"},
        {14, 3, "uncle"},
        {8, 6, "half-uncle or half-aunt"},
        {15, 3, "great-uncle"},
        {9, 4, "great-aunt"},
        {10, 4, "great-great-aunt"},
        {4, 8, "nephew"},
        {3, 15, "great-niece"},
        {6, 8, "half-nephew"},
        {8, 14, "first cousin"},
        {9, 14, "first cousin once removed"},
        {14, 9, "first cousin once removed"},
        {8, 15, "first cousin once removed"},
        {10, 14, "first cousin twice removed"},
        {9, 15, "second cousin"},
        {10, 16, "third cousin"},
        {11, 16, "third cousin once removed"},
        {11, 17, "fourth cousin"},
        {13, 17, "fourth cousin twice removed"},
        {17, 13, "fourth cousin twice removed"},
        {8, 20, "wife"},
        {20, 8, "husband"},
        {8, 21, "father-in-law"},
        {8, 22, "mother-in-law"},
        {21, 8, "son-in-law"},
        {3, 20, "daughter-in-law"},
        {8, 23, "brother-in-law"},
        {23, 8, "brother-in-law"},
        {21, 25, "step-son"},
        {25, 21, "step-father"},
        {20, 24, "step-father"},
        {38, 39, "first cousin"},
        // Linked by marriage only, each link in the sex of the one it reaches.
        {3, 21, "son's wife's father"},
        {3, 25, "son's wife's half-brother"},
        {1, 26, ""},
        {21, 1, "daughter's husband's grandfather"},
        {9, 9, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameOf(navigator, c.first, c.second), c.name) << c.first << " and " << c.second;
    }
}

// Relationships by marriage not among the family's: a spouse's child who is
// also one's own child is a child; one of unknown sex takes the word
// for either.
TEST(RelationshipTest, BloodComesBeforeMarriageAndUnknownSexTakesEitherWord) {
    Database database(R"(
person 1
  sex M
person 2
  sex ?
person 3
  sex F
person 4
  sex X
person 5
  sex M
marriage 1
  husband  1
  wife     2
  children 3
marriage 2
  husband  5
  wife     3
  children 4
)");
    FamilyNavigator& navigator = *database.navigator;
    EXPECT_EQ(nameOf(navigator, 1, 2), "spouse");
    EXPECT_EQ(nameOf(navigator, 2, 3), "daughter") << "not the step-daughter";
    EXPECT_EQ(nameOf(navigator, 1, 4), "grandchild");
    EXPECT_EQ(nameOf(navigator, 3, 1), "father");
    EXPECT_EQ(nameOf(navigator, 2, 5), "son-in-law");
    EXPECT_EQ(nameOf(navigator, 5, 2), "parent-in-law");
    EXPECT_EQ(nameOf(navigator, 4, 2), "grandparent");
}

// Words past the family's: each generation one "great-" more, counted from
// the third, cousins and removes in words, half cousins.
TEST(RelationshipTest, GenerationsAreCountedInTheName) {
    const struct {
        int firstGenerations;
        int secondGenerations;
        bool halfBlood;
        char sex;
        const char* name;
    } cases[] = {
        {5, 0, false, 'F', "3rd great-grandmother"},
        {4, 0, false, 'M', "great-great-grandfather"},
        {50, 0, false, 'F', "48th great-grandmother"},
        {0, 50, false, 'F', "48th great-granddaughter"},
        {0, 13, false, 'M', "11th great-grandson"},
        {0, 23, false, 'M', "21st great-grandson"},
        {0, 24, false, 'M', "22nd great-grandson"},
        {0, 104, false, 'M', "102nd great-grandson"},
        {0, 115, false, 'M', "113th great-grandson"},
        {3, 0, false, '?', "great-grandparent"},
        {0, 2, false, 'M', "grandson"},
        {5, 1, false, 'M', "3rd great-uncle"},
        {4, 1, false, 'F', "great-great-aunt"},
        {6, 1, true, 'F', "half 4th great-aunt"},
        {1, 50, false, 'M', "48th great-nephew"},
        {1, 5, false, '?', "3rd great-nephew or 3rd great-niece"},
        {1, 4, false, 'F', "great-great-niece"},
        {1, 3, false, ' ', "great-nephew or great-niece"},
        {2, 1, false, 'D', "uncle or aunt"},
        {3, 3, true, 'M', "half second cousin"},
        {4, 7, false, 'M', "third cousin three times removed"},
        {12, 23, false, 'F', "eleventh cousin eleven times removed"},
        {22, 42, false, 'F', "twenty-first cousin twenty times removed"},
        {31, 31, false, 'F', "thirtieth cousin"},
        {102, 125, false, 'M', "101st cousin twenty-three times removed"},
        {113, 113, false, 'M', "112th cousin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bloodRelationName(c.firstGenerations, c.secondGenerations, c.halfBlood, c.sex), c.name)
            << c.firstGenerations << ", " << c.secondGenerations;
    }
}

TEST(RelationshipTest, TheClosestAncestriesAndTheirPaths) {
    Database database(family);
    FamilyNavigator& navigator = *database.navigator;

    // The couple at the top of both lines, counted as one; each path up
    // from its person to their child.
    Relationship cousins = findRelationship(navigator, 13, 17);
    ASSERT_EQ(cousins.kind, Relationship::Kind::blood);
    ASSERT_EQ(cousins.ancestries.size(), 1u);
    EXPECT_EQ(cousins.ancestries[0].ancestors, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(cousins.ancestries[0].marriageNo, 1);
    EXPECT_EQ(cousins.ancestries[0].firstPath, (std::vector<std::int32_t>{13, 12, 11, 10, 9, 8, 3}));
    EXPECT_EQ(cousins.ancestries[0].secondPath, (std::vector<std::int32_t>{17, 16, 15, 14, 4}));
    EXPECT_FALSE(cousins.ancestries[0].halfBlood);

    // One shared parent: the father alone, through two marriages.
    Relationship half = findRelationship(navigator, 3, 6);
    ASSERT_EQ(half.ancestries.size(), 1u);
    EXPECT_EQ(half.ancestries[0].ancestors, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(half.ancestries[0].halfBlood);

    // A direct line: the grandfather is the ancestor, his path empty. His
    // father is common too, but only through him.
    Relationship line = findRelationship(navigator, 9, 3);
    ASSERT_EQ(line.ancestries.size(), 1u);
    EXPECT_EQ(line.ancestries[0].ancestors, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(line.ancestries[0].firstPath, (std::vector<std::int32_t>{9, 8}));
    EXPECT_TRUE(line.ancestries[0].secondPath.empty());

    // Double cousins: both couples of grandparents, a tie.
    Relationship doubled = findRelationship(navigator, 38, 39);
    ASSERT_EQ(doubled.ancestries.size(), 2u);
    EXPECT_EQ(doubled.ancestries[0].ancestors, (std::vector<std::int32_t>{30, 31}));
    EXPECT_EQ(doubled.ancestries[0].firstPath, (std::vector<std::int32_t>{38, 32}));
    EXPECT_EQ(doubled.ancestries[0].secondPath, (std::vector<std::int32_t>{39, 33}));
    EXPECT_EQ(doubled.ancestries[1].ancestors, (std::vector<std::int32_t>{34, 35}));
    EXPECT_EQ(doubled.ancestries[1].firstPath, (std::vector<std::int32_t>{38, 36}));
    EXPECT_EQ(doubled.ancestries[1].secondPath, (std::vector<std::int32_t>{39, 37}));

    Relationship inLaw = findRelationship(navigator, 8, 23);
    EXPECT_EQ(inLaw.kind, Relationship::Kind::marriage);
    EXPECT_EQ(inLaw.tie, MarriageTie::spouseSibling);
    EXPECT_EQ(inLaw.marriageChain, (std::vector<std::int32_t>{8, 20, 23}));
    EXPECT_EQ(findRelationship(navigator, 23, 8).tie, MarriageTie::siblingSpouse);

    EXPECT_EQ(findRelationship(navigator, 1, 26).kind, Relationship::Kind::none);
    EXPECT_TRUE(findRelationship(navigator, 1, 26).kinLinePeople.empty());
    EXPECT_EQ(findRelationship(navigator, 9, 9).kind, Relationship::Kind::samePerson);

    // Linked by marriage only: the shortest line, everyone on it, a run up
    // and down one link of blood.
    Relationship byMarriage = findRelationship(navigator, 3, 25);
    EXPECT_EQ(byMarriage.kind, Relationship::Kind::none);
    EXPECT_EQ(byMarriage.kinLinePeople, (std::vector<std::int32_t>{3, 8, 20, 22, 25}));
    ASSERT_EQ(byMarriage.kinLine.size(), 3u);
    EXPECT_EQ(byMarriage.kinLine[1].marriage, true);
    EXPECT_EQ(std::make_tuple(byMarriage.kinLine[2].up, byMarriage.kinLine[2].down, byMarriage.kinLine[2].halfBlood,
                              byMarriage.kinLine[2].to),
              std::make_tuple(1, 1, true, 25));
}

// A couple who are first cousins, and a cousin who married one's brother:
// the tie by marriage and the blood both, the tie first.
TEST(RelationshipTest, ATieByMarriageAndBloodAreBothNamed) {
    Database database(R"(
person 1
  surname Alt
  given   Hans
  sex     M
person 2
  surname Alt
  given   Karl
  sex     M
person 3
  surname Alt
  given   Lotte
  sex     F
person 4
  surname Alt
  given   Ben
  sex     M
person 5
  surname Berg
  given   Mia
  sex     F
person 6
  surname Alt
  given   Tim
  sex     M
marriage 1
  husband  1
  children 2, 3
marriage 2
  husband  2
  children 4, 6
marriage 3
  wife     3
  children 5
marriage 4
  husband  4
  wife     5
)");
    FamilyNavigator& navigator = *database.navigator;
    const Relationship couple = findRelationship(navigator, 5, 4);
    EXPECT_EQ(couple.kind, Relationship::Kind::blood);
    EXPECT_EQ(couple.marriageChain, (std::vector<std::int32_t>{5, 4}));
    EXPECT_EQ(nameOf(navigator, 5, 4), "husband and first cousin");
    EXPECT_EQ(nameOf(navigator, 6, 5), "sister-in-law and first cousin");
    EXPECT_EQ(nameOf(navigator, 4, 6), "brother") << "no tie between brothers";
    EXPECT_EQ(reportText(navigator, 4, 5), "Relationship of Ben ALT and Mia BERG\n"
                                           "\n"
                                           "Mia BERG is the wife and first cousin of Ben ALT.\n"
                                           "\n"
                                           "By marriage:\n" +
                                               pathLine("Ben ALT", 4) + pathLine("Mia BERG", 5) +
                                               "\n"
                                               "Common ancestor: Hans ALT\n" +
                                               pathLine("Ben ALT", 4) + pathLine("Karl ALT", 2) +
                                               pathLine("Hans ALT", 1) + "\n" + pathLine("Mia BERG", 5) +
                                               pathLine("Lotte ALT", 3) + pathLine("Hans ALT", 1));
}

// Parents that come back on themselves: 1 and 2 each the other's father, 3
// his own father, 4 the daughter of 3. The search ends, and what it finds is what
// the records say.
TEST(RelationshipTest, ParentsThatComeBackOnThemselvesEndTheSearch) {
    Database database(R"(
person 1
  sex M
person 2
  sex M
person 3
  sex M
person 4
  sex F
person 5
  sex F
marriage 1
  husband  2
  children 1
marriage 2
  husband  1
  children 2
marriage 3
  husband  3
  children 3, 4
)");
    FamilyNavigator& navigator = *database.navigator;
    // 1's father 2 and 2's father 1: not "son and father", the line given.
    const Relationship round = findRelationship(navigator, 1, 2);
    EXPECT_EQ(round.kind, Relationship::Kind::damaged);
    EXPECT_EQ(round.comingBack, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(relationshipName(round, 'M'), "");
    EXPECT_EQ(nameOf(navigator, 4, 3), "father") << "3 is his own father and his daughter's";
    EXPECT_EQ(nameOf(navigator, 3, 4), "daughter") << "not also the sister, one generation further";
    EXPECT_EQ(findRelationship(navigator, 1, 4).kind, Relationship::Kind::none);
    EXPECT_EQ(findRelationship(navigator, 5, 3).kind, Relationship::Kind::none);
}

// Every pair of a database with one of each damaged link, read from the
// directory at its header's counts (past what the files hold), and RINs that
// name nobody: each search ends and each report is written.
TEST(RelationshipTest, DamagedLinksAndRinsOfNobodyEndTheSearch) {
    TempDir folder;
    buildFixture(folder.path, damagedLinksDatabase);
    const DirectorySource source(folder.prefix());
    FamilyNavigator navigator(source, OpenedDatabase::forTheProgram(folder.prefix()).counts());
    for (std::int32_t first = 1; first <= 17; ++first) {
        for (std::int32_t second = 1; second <= 17; ++second) {
            ReportDocument report;
            composeRelationship(navigator, first, second, report);
            EXPECT_FALSE(report.pieces.empty());
        }
    }
    // Marriage 5's partners 13 and 14 are deleted: the records still say
    // they are 15's parents, of no sex the letter D says.
    EXPECT_EQ(nameOf(navigator, 15, 13), "parent");
    for (std::int32_t nobody : {0, -1, 40, 32767, 40000}) {
        EXPECT_EQ(findRelationship(navigator, nobody, 1).kind, Relationship::Kind::none) << nobody;
        EXPECT_EQ(findRelationship(navigator, 15, nobody).kind, Relationship::Kind::none) << nobody;
        ReportDocument report;
        composeRelationship(navigator, 15, nobody, report);
        ASSERT_GE(report.pieces.size(), 4u);
        EXPECT_EQ(report.pieces[3].kind, PieceKind::name);
        EXPECT_EQ(report.pieces[3].text, "") << nobody;
    }
}

// The report's lines as a file has them (UTF-8, LF line ends).
std::string reportText(FamilyNavigator& navigator, std::int32_t first, std::int32_t second) {
    MemoryWriter file;
    FileTextRenderer renderer(TextEncoding::utf8, file);
    composeRelationship(navigator, first, second, renderer);
    return file.bytes;
}

TEST(RelationshipTest, TheReportGivesBothPathsUpToTheAncestors) {
    Database database(family);
    EXPECT_EQ(reportText(*database.navigator, 9, 14),
              "Relationship of Friedrich BRANDT and Georg MEYER\n"
              "\n"
              "Georg MEYER is the first cousin once removed of Friedrich BRANDT.\n"
              "\n"
              "Common ancestors: Johann BRANDT and Dorothea VOGT\n"
              "  Friedrich BRANDT                              RIN 9       1790-\n"
              "  Heinrich BRANDT                               RIN 8       1760-\n"
              "  Karl BRANDT                                   RIN 3       1730-1790\n"
              "  Johann BRANDT                                 RIN 1       1700-1760\n"
              "  Dorothea VOGT                                 RIN 2       1705-\n"
              "\n"
              "  Georg MEYER                                   RIN 14      1765-1822\n"
              "  Anna BRANDT                                   RIN 4       -1800\n"
              "  Johann BRANDT                                 RIN 1       1700-1760\n"
              "  Dorothea VOGT                                 RIN 2       1705-\n");
    EXPECT_EQ(reportText(*database.navigator, 21, 25), "Relationship of August LANGE and Felix WOLF\n"
                                                       "\n"
                                                       "Felix WOLF is the step-son of August LANGE.\n"
                                                       "\n"
                                                       "By marriage:\n"
                                                       "  August LANGE                                  RIN 21\n"
                                                       "  Berta FISCHER                                 RIN 22\n"
                                                       "  Felix WOLF                                    RIN 25\n");
    EXPECT_EQ(reportText(*database.navigator, 1, 26),
              "Relationship of Johann BRANDT and Ida NEUMANN\n\nNo relationship was found between Johann BRANDT "
              "and Ida NEUMANN.\n");
    EXPECT_EQ(reportText(*database.navigator, 3, 21),
              "Relationship of Karl BRANDT and August LANGE\n"
              "\n"
              "Karl BRANDT and August LANGE are linked by marriage only: August LANGE is \n"
              "Karl BRANDT's son's wife's father.\n"
              "\n"
              "By marriage:\n"
              "  Karl BRANDT                                   RIN 3       1730-1790\n"
              "  Heinrich BRANDT                               RIN 8       1760-\n"
              "  Sophie LANGE                                  RIN 20\n"
              "  August LANGE                                  RIN 21\n");
    EXPECT_EQ(reportText(*database.navigator, 9, 9),
              "Relationship of Friedrich BRANDT and Friedrich BRANDT\n\nBoth are the same person.\n");
}

// A path's line as the report writes it: the name, the RIN at column 49 and
// the years at column 61.
std::string pathLine(const std::string& name, std::int32_t rin, const std::string& years) {
    std::string line = "  " + name;
    line.resize(48, ' ');
    line += "RIN " + std::to_string(rin);
    if (!years.empty()) {
        line.resize(60, ' ');
        line += years;
    }
    return line + "\n";
}

// A deleted record on a path is named by its RIN, without its years; the
// search goes up through it.
TEST(RelationshipTest, ADeletedRecordOnAPathIsNamedByItsRin) {
    Database database(deletedDaughterDatabase);
    EXPECT_EQ(reportText(*database.navigator, 6, 1), "Relationship of Paul KURZ and Hans ALT\n"
                                                     "\n"
                                                     "Hans ALT is the grandfather of Paul KURZ.\n"
                                                     "\n"
                                                     "Common ancestor: Hans ALT\n" +
                                                         pathLine("Paul KURZ", 6, "1880-") +
                                                         pathLine("(deleted record RIN 3)", 3) +
                                                         pathLine("Hans ALT", 1, "1820-"));
    EXPECT_EQ(reportText(*database.navigator, 4, 6),
              "Relationship of Lina ALT and Paul KURZ\n"
              "\n"
              "Paul KURZ is the nephew of Lina ALT.\n"
              "\n"
              "Common ancestors: Hans ALT and Eva LENZ\n" +
                  pathLine("Lina ALT", 4) + pathLine("Hans ALT", 1, "1820-") + pathLine("Eva LENZ", 2) + "\n" +
                  pathLine("Paul KURZ", 6, "1880-") + pathLine("(deleted record RIN 3)", 3) +
                  pathLine("Hans ALT", 1, "1820-") + pathLine("Eva LENZ", 2));
}

// Anton's parents Bruno and Clara, and Bruno's father Anton: the answer's own lines come
// back to themselves, so no relationship is named; the report says the
// links are damaged and gives the line that comes back, from either side.
TEST(RelationshipTest, AnAnswerWhoseLinesComeBackSaysTheLinksAreDamaged) {
    Database database(R"(
person 1
  surname Ring
  given   Anton
  sex     M
person 2
  surname Ring
  given   Bruno
  sex     M
marriage 2
  husband  1
  children 2
marriage 1
  children 1
  husband  2
  wife     3
person 3
  surname Stein
  given   Clara
  sex     F
)");
    EXPECT_EQ(reportText(*database.navigator, 1, 2),
              "Relationship of Anton RING and Bruno RING\n"
              "\n"
              "The database's links are damaged: a line of parents comes back to Anton RING.\n"
              "\n"
              "Comes back:\n" +
                  pathLine("Anton RING", 1) + pathLine("Bruno RING", 2) + pathLine("Anton RING", 1));
    EXPECT_EQ(reportText(*database.navigator, 2, 1),
              "Relationship of Bruno RING and Anton RING\n"
              "\n"
              "The database's links are damaged: a line of parents comes back to Bruno RING.\n"
              "\n"
              "Comes back:\n" +
                  pathLine("Bruno RING", 2) + pathLine("Anton RING", 1) + pathLine("Bruno RING", 2));
}

// Every name is a name piece with its RIN: the title's, the sentence's, the
// ancestor's and each path's; on a long line the text past column 80 is cut,
// the name pieces keeping their RINs.
TEST(RelationshipTest, TheReportsNamesCarryTheirRinsItsLinesAreCutAndItsSentenceWraps) {
    Database database(std::string(family) + R"(
person 40
  surname Brandt-Oberhause
  given   Maximilian-Georg, Friedrich-Anton, Wilhelm-Ludwig
  sex     M
  birth   1733
  death   1799
marriage 19
  wife     2
  children 40
)");
    FamilyNavigator& navigator = *database.navigator;
    ReportDocument report;
    composeRelationship(navigator, 8, 40, report);
    std::vector<std::int32_t> rins;
    for (const ReportDocument::Piece& piece : report.pieces) {
        if (piece.kind != PieceKind::name) continue;
        rins.push_back(piece.rin);
        EXPECT_EQ(navigator.fullName(piece.rin).substr(0, piece.text.size()), piece.text) << piece.rin;
    }
    EXPECT_EQ(rins, (std::vector<std::int32_t>{8, 40, 40, 8, 2, 8, 3, 2, 40, 2}));

    MemoryWriter file;
    FileTextRenderer renderer(TextEncoding::utf8, file);
    report.renderTo(renderer);
    std::istringstream lines(file.bytes);
    std::vector<std::string> cut;
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.size() == 80) cut.push_back(line);
        all.push_back(line);
    }
    EXPECT_EQ(cut, (std::vector<std::string>{
                       "Relationship of Heinrich BRANDT and Maximilian-Georg Friedrich-Anton Wilhelm-Lud",
                       "  Maximilian-Georg Friedrich-Anton Wilhelm-Ludwig BRANDT-OBERHAUSE RIN 40 1733-1",
                   }));
    // The sentence is wrapped after a blank or a hyphen, never cut.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[2], "Maximilian-Georg Friedrich-Anton Wilhelm-Ludwig BRANDT-OBERHAUSE is the half-");
    EXPECT_EQ(all[3], "uncle of Heinrich BRANDT.");
}

// A year that a date does not show is not beside the name on a path.
TEST(RelationshipTest, AYearItsDateDoesNotShowIsNotOnThePaths) {
    Database database(hiddenYearsDatabase);
    EXPECT_EQ(reportText(*database.navigator, 1, 2),
              "Relationship of Ada HIDDEN and Bo HIDDEN\n"
              "\n"
              "Bo HIDDEN is the brother of Ada HIDDEN.\n"
              "\n"
              "Common ancestor: Cy HIDDEN\n"
              "  Ada HIDDEN                                    RIN 1\n"
              "  Cy HIDDEN                                     RIN 3       1900-\n"
              "\n"
              "  Bo HIDDEN                                     RIN 2\n"
              "  Cy HIDDEN                                     RIN 3       1900-\n");
}

// A title stands after the name; a record with a title and no names is
// named by its title.
TEST(RelationshipTest, TitlesStandAfterTheNamesAndAloneForNoName) {
    Database database(R"(
person 1
  surname Brandt
  given   Karl
  title   Dr.
  sex     M
person 2
  title   Abbot of Fulda
  sex     M
marriage 1
  husband  2
  children 1
)");
    EXPECT_EQ(reportText(*database.navigator, 1, 2), "Relationship of Karl BRANDT, Dr. and Abbot of Fulda\n"
                                                     "\n"
                                                     "Abbot of Fulda is the father of Karl BRANDT, Dr.\n"
                                                     "\n"
                                                     "Common ancestor: Abbot of Fulda\n" +
                                                         pathLine("Karl BRANDT, Dr.", 1) +
                                                         pathLine("Abbot of Fulda", 2));
}

// A person with no name is named by the RIN wherever the report names them,
// each name piece a link with a text.
TEST(RelationshipTest, APersonWithNoNameIsNamedByTheRin) {
    Database database(R"(
person 1
  surname Brandt
  given   Karl
  sex     M
  birth   1730
person 2
  sex     M
  birth   1700
marriage 1
  husband  2
  children 1
)");
    EXPECT_EQ(reportText(*database.navigator, 1, 2),
              "Relationship of Karl BRANDT and (no name) RIN 2\n"
              "\n"
              "(no name) RIN 2 is the father of Karl BRANDT.\n"
              "\n"
              "Common ancestor: (no name) RIN 2\n"
              "  Karl BRANDT                                   RIN 1       1730-\n"
              "  (no name) RIN 2                               RIN 2       1700-\n");
    ReportDocument report;
    composeRelationship(*database.navigator, 2, 1, report);
    for (const ReportDocument::Piece& piece : report.pieces) {
        if (piece.kind == PieceKind::name) {
            EXPECT_FALSE(piece.text.empty()) << piece.rin;
        }
    }
}

}  // namespace
