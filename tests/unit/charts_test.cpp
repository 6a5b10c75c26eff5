#include "damaged_links.h"
#include "database/fileset.h"
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "fixture_builder.h"
#include "long_chart.h"
#include "render/filetext.h"
#include "render/printerstream.h"
#include "report/descendants.h"
#include "report/living.h"
#include "report/pedigree.h"
#include "report/worksheet.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Composer = std::function<void(FamilyNavigator&, DocumentSink&)>;

// The returned function holds copies of rin and generations, so it can be stored in a list and run
// later against a navigator of the fixture's choosing.
Composer pedigree(std::int32_t rin, int generations = defaultPedigreeGenerations) {
    return [=](FamilyNavigator& family, DocumentSink& report) { composePedigree(family, rin, generations, report); };
}
Composer descendants(std::int32_t rin, int generations = defaultDescendantGenerations) {
    return [=](FamilyNavigator& family, DocumentSink& report) { composeDescendants(family, rin, generations, report); };
}

// Reads the bytes unchanged. A path that cannot be opened gives an empty string, not an error.
std::string descriptionIn(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at LF alone, so a line of the printer's stream keeps its CR, and the size checks below
// allow 81 for 80 columns. A final LF adds no empty line, and a last line without one is still
// counted.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ChartsTest : public ::testing::Test {
protected:
    void build(std::string_view description) {
        buildFixture(folder.path, description);
        counts = OpenedDatabase::forTheProgram(folder.prefix()).counts();
    }
    void build(const FixtureDescription& description) {
        writeFixtureFiles(folder.path, buildFixtureFiles(description));
        counts = OpenedDatabase::forTheProgram(folder.prefix()).counts();
    }
    // The chart as a UTF-8 text file has it, and the damage said on the way.
    std::string text(const Composer& compose) {
        const DirectorySource source(folder.prefix());
        FamilyNavigator family(source, counts);
        damage.clear();
        family.reportDamageTo([this](const Damage& found) { damage.push_back(found); });
        MemoryWriter out;
        FileTextRenderer file(TextEncoding::utf8, out);
        compose(family, file);
        return out.bytes;
    }
    std::string printed(const Composer& compose) {
        const DirectorySource source(folder.prefix());
        FamilyNavigator family(source, counts);
        MemoryWriter out;
        int width = printerNormalWidth;
        PrinterStreamRenderer printer(width, out);
        compose(family, printer);
        printer.finish();
        return out.bytes;
    }
    ReportDocument document(const Composer& compose) {
        const DirectorySource source(folder.prefix());
        FamilyNavigator family(source, counts);
        ReportDocument kept;
        compose(family, kept);
        return kept;
    }

    TempDir folder;
    // Bounds the RINs and marriage numbers the navigator follows, so it has to match the files in
    // folder. Left over from a smaller database, it would make good links look like damage.
    DatabaseCounts counts;
    std::vector<Damage> damage;
};

// The golden charts under tests/golden, compared line by line; with
// KINSCRIBE_UPDATE_GOLDEN set the charts are written there instead, to be
// read through by a person before they are kept.
void expectGolden(const std::string& name, const std::string& chart) {
    const std::string path = std::string(KINSCRIBE_GOLDEN_DIR) + "/" + name;
    // The file just written is read back below, so an updating run compares the chart with itself
    // and passes.
    if (std::getenv("KINSCRIBE_UPDATE_GOLDEN") != nullptr) writeFile(path, chart);
    const std::vector<std::uint8_t> bytes = readFile(path);
    const std::vector<std::string> expected = linesOf(std::string(bytes.begin(), bytes.end()));
    const std::vector<std::string> actual = linesOf(chart);
    // Runs to the longer of the two, with "(no line)" for the side that has ended, so missing and
    // surplus lines both show. It stops at the first difference, since one inserted line would
    // make the rest differ too.
    for (std::size_t line = 0; line < std::max(expected.size(), actual.size()); ++line) {
        const std::string want = line < expected.size() ? expected[line] : "(no line)";
        const std::string got = line < actual.size() ? actual[line] : "(no line)";
        if (want != got) {
            ADD_FAILURE() << name << ", line " << line + 1 << ":\n  expected: " << want << "\n  actual:   " << got;
            return;
        }
    }
}

// A full tree of ancestors: RIN n is ancestor number n of RIN 1, down to
// number `people`.
FixtureDescription fullAncestry(int people) {
    FixtureDescription description;
    for (int rin = 1; rin <= people; ++rin) {
        FixturePerson person;
        person.rin = rin;
        person.surname = "Ahn";
        person.given = {"Nummer" + std::to_string(rin), "", ""};
        // Even numbers are fathers and odd ones mothers, to agree with the husbands and wives
        // below. RIN 1 is nobody's parent and is simply made a man.
        person.sex = rin % 2 == 0 || rin == 1 ? "M" : "F";
        description.persons.push_back(person);
    }
    // The parents of n are 2n and 2n + 1. With 63 people the last child is 31, whose parents are
    // 62 and 63, which makes five full generations above RIN 1. The marriage takes its child's
    // number, so marriages run from 1 without gaps.
    for (int child = 1; 2 * child + 1 <= people; ++child) {
        FixtureMarriage marriage;
        marriage.number = child;
        marriage.husbandRin = 2 * child;
        marriage.wifeRin = 2 * child + 1;
        marriage.children = {child};
        description.marriages.push_back(marriage);
    }
    return description;
}

// RIN 1 the father of RIN 2, the father of RIN 3, ... to RIN `people`,
// their wives not known.
FixtureDescription fatherToSon(int people, const std::string& surname) {
    FixtureDescription description;
    for (int rin = 1; rin <= people; ++rin) {
        FixturePerson person;
        person.rin = rin;
        person.surname = surname;
        person.given = {"G" + std::to_string(rin), "", ""};
        person.sex = "M";
        description.persons.push_back(person);
        if (rin > 1) {
            FixtureMarriage marriage;
            marriage.number = rin - 1;
            marriage.husbandRin = rin - 1;
            marriage.children = {rin};
            description.marriages.push_back(marriage);
        }
    }
    return description;
}

TEST_F(ChartsTest, TheSampleChartsAreTheGoldenOnes) {
    build(descriptionIn(KINSCRIBE_SAMPLE_DESCRIPTION));
    // Henry (RIN 23) has three generations of ancestors; Christoph (RIN 19)
    // is the sample's oldest ancestor, with six generations below him.
    expectGolden("pedigree_henry.txt", text(pedigree(23)));
    expectGolden("pedigree_henry.prn", printed(pedigree(23)));
    // Walter (RIN 42): five generations, on three charts.
    expectGolden("pedigree_walter_5.txt", text(pedigree(42, 5)));
    expectGolden("descendants_christoph.txt", text(descendants(19, allDescendantGenerations)));
    expectGolden("descendants_christoph.prn", printed(descendants(19, allDescendantGenerations)));
    // printed() does not report to damage and text() clears it first, so this speaks of
    // Christoph's chart of descendants.
    EXPECT_TRUE(damage.empty());
}

TEST_F(ChartsTest, EveryLineEndsByColumn80AndAChartPageHoldsAt60Lines) {
    build(descriptionIn(KINSCRIBE_SAMPLE_DESCRIPTION));
    for (const Composer& chart : {pedigree(23), pedigree(42, 12), descendants(19, allDescendantGenerations)}) {
        for (const std::string& line : linesOf(printed(chart))) {
            EXPECT_LE(line.size(), 81U) << line;  // the CR of CR LF besides
        }
    }
    // A full chart of 15 people: each page of it is at most 60 lines.
    build(fullAncestry(63));
    int pageLines = 0;
    for (const std::string& line : linesOf(printed(pedigree(1, 5)))) {
        pageLines = line.find('\x0C') != std::string::npos ? 0 : pageLines + 1;
        EXPECT_LE(pageLines, 60);
    }
    // A name too long for what is left of its line goes on under itself, its mark kept whole.
    build(R"(
person 1
  surname  Aaaaaaaaaaaaaaaa
  given    Bbbbbbbbbbbbbbbb, Cccccccccccccccc, Dddddddddddddddd
  sex      M
  birth    1 JAN 1900 | Ffffffffffffffff, Gggggggggggggggg, Hhhhhhhhhhhhhhhh, Iiiiiiiiiiiiiiii
person 2
  surname  Kind
  sex      M
person 3
  surname  Enkel
  sex      M
person 4
  surname  Urenkel
  sex      F
marriage 1
  husband 1
  children 2
marriage 2
  husband 2
  children 3
marriage 3
  husband 3
  children 4
marriage 4
  husband 5
  children 1
person 5
  sex M
)");
    const std::vector<std::string> lines = linesOf(printed(pedigree(4, 4)));
    ASSERT_GE(lines.size(), 7U);
    EXPECT_NE(lines[2].find("8 Bbbbbbbbbbbbbbbb Cccccccccccccccc Dddddddddddddddd"), std::string::npos) << lines[2];
    const std::size_t nameAt = lines[2].find("Bbbb");
    EXPECT_EQ(lines[3].find("AAAAAAAAAAAAAAAA  cont. on chart 2\r"), nameAt) << lines[3];
    EXPECT_EQ(lines[4].find("b. 1 Jan 1900, Ffffffffffffffff"), nameAt) << lines[4];
    EXPECT_EQ(lines[5].find("Hhhhhhhhhhhhhhhh, Iiiiiiiiiiiiiiii"), nameAt + 3) << lines[5];
}

// Lines too long for the page go on under their own text: no line passes
// column 80, and every name and place is there whole.
TEST_F(ChartsTest, LongNamesAndPlacesWrapAndNothingIsLost) {
    build(longChartFamily());
    const std::string fullName = "Maximilianus Bartholomaeus Konstantin";
    for (const Composer& chart : {pedigree(1, 8), descendants(1, allDescendantGenerations)}) {
        std::string words;
        for (const std::string& line : linesOf(printed(chart))) {
            EXPECT_LE(line.size(), 81U) << line;
            // The line's words, without its lines and blanks.
            std::istringstream in(line);
            for (std::string word; in >> word;) {
                if (static_cast<unsigned char>(word[0]) < 0x80) words += word + " ";
            }
        }
        for (const char* text : {"Maximilianus Bartholomaeus Konstantin1 OBERHOLLENZL1",
                                 "St. Johann im Po, Oberdorf-Unterau, Salzburger Lande, Oesterreich-Ost",
                                 "1999, Westminster Abb., London Cathedral, Greater London, England, U.K."}) {
            EXPECT_NE(words.find(text), std::string::npos) << text << "\n" << words.substr(0, 2000);
        }
        EXPECT_NE(words.find(fullName), std::string::npos);
    }
    const std::string up = text(pedigree(1, 8));
    EXPECT_NE(up.find("OBERHOLLENZL255"), std::string::npos);
    EXPECT_NE(up.find("see 80"), std::string::npos) << "the collapse is marked";
}

// Bernd and Clara are brother and sister; Bernd's son Emil marries Clara's daughter Greta, and
// Hans is their child. Adam and Eva are thus reached by two ways going up and Hans by two ways
// coming down. Marriage 1 lists its children as 4, 3, yet the charts give Bernd (3) first, as 1.1,
// and Clara as 1.2, so changing that order changes the numbers expected below.
const char* const cousinsWhoMarried = R"(
person 1
  surname  Alt
  given    Adam
  sex      M
  birth    1800 | Ulm
person 2
  surname  Berg
  given    Eva
  sex      F
person 3
  surname  Alt
  given    Bernd
  sex      M
person 4
  surname  Alt
  given    Clara
  sex      F
person 5
  surname  Dorn
  given    Dora
  sex      F
person 6
  surname  Fink
  given    Fritz
  sex      M
person 7
  surname  Alt
  given    Emil
  sex      M
person 8
  surname  Fink
  given    Greta
  sex      F
person 9
  surname  Alt
  given    Hans
  sex      M
  birth    1890 | Ulm
marriage 1
  husband  1
  wife     2
  married  1825 | Ulm
  children 4, 3
marriage 2
  husband  3
  wife     5
  children 7
marriage 3
  husband  6
  wife     4
  children 8
marriage 4
  husband  7
  wife     8
  married  1888
  children 9
)";

TEST_F(ChartsTest, CousinsWhoMarriedShareAncestorsAndADescendant) {
    build(cousinsWhoMarried);
    const std::vector<std::string> chart = linesOf(text(pedigree(9)));
    // Returns the first line holding the text, from the text onward, which drops the indentation
    // and branches before it. Going up, Hans is 1, Emil 2 and Greta 3; Bernd is 4, so his parents
    // are 8 and 9, and Clara is 7, so the same two come again as 14 and 15.
    auto row = [&](const std::string& start) {
        for (const std::string& line : chart) {
            const std::size_t at = line.find(start);
            if (at != std::string::npos) return line.substr(at);
        }
        return std::string("(none)");
    };
    // Adam and Eva, the grandparents of both of Hans's parents, are 8 and 9
    // in full and 14 and 15 by number.
    EXPECT_EQ(row("8 Adam"), "8 Adam ALT");
    EXPECT_EQ(row("9 Eva"), "9 Eva BERG");
    EXPECT_EQ(row("14 "), "14 Adam ALT  see 8");
    EXPECT_EQ(row("15 "), "15 Eva BERG  see 9");
    // The wedding of Adam and Eva is told where they stand in full and not repeated at 14 and 15.
    EXPECT_EQ(std::count_if(chart.begin(), chart.end(),
                            [](const std::string& line) { return line.find("m. 1825, Ulm") != std::string::npos; }),
              1);

    // Bernd's branch is written first, so Emil and Hans get their full entries there, and Clara's
    // branch refers back to them.
    const std::string down = text(descendants(1));
    EXPECT_NE(down.find("        1.1.1 Emil ALT\n"
                        "          + Greta FINK, m. 1888\n"
                        "            1.1.1.1 Hans ALT\n"
                        "              b. 1890, Ulm\n"),
              std::string::npos)
        << down;
    EXPECT_NE(down.find("        1.2.1 Greta FINK\n"
                        "          + Emil ALT (see 1.1.1), m. 1888\n"
                        "            1.2.1.1 Hans ALT  see 1.1.1.1\n"),
              std::string::npos)
        << down;
    // In a full entry the line ends right after the name, while a reference goes on with "see", so
    // the LF in the search text tells them apart.
    EXPECT_EQ(down.find("1.2.1.1 Hans ALT\n"), std::string::npos) << "Hans is given in full once";
    EXPECT_TRUE(damage.empty());
}

TEST_F(ChartsTest, TheNamesAreNamePiecesWithTheirRins) {
    build(cousinsWhoMarried);
    // Gathers the name pieces in the order written, the heading's and the "see" entries' included.
    // That is why the pedigree starts with Hans and has him again in the middle, and why Adam and
    // Eva come twice with the same RINs.
    auto namesOf = [&](const Composer& chart) {
        std::vector<std::pair<std::string, std::int32_t>> names;
        for (const ReportDocument::Piece& piece : document(chart).pieces) {
            if (piece.kind == PieceKind::name) names.emplace_back(piece.text, piece.rin);
        }
        return names;
    };
    using Names = std::vector<std::pair<std::string, std::int32_t>>;
    // Top to bottom: the father's side above, the mother's below.
    EXPECT_EQ(namesOf(pedigree(9)), (Names{{"Hans ALT", 9},
                                           {"Adam ALT", 1},
                                           {"Bernd ALT", 3},
                                           {"Eva BERG", 2},
                                           {"Emil ALT", 7},
                                           {"Dora DORN", 5},
                                           {"Hans ALT", 9},
                                           {"Fritz FINK", 6},
                                           {"Greta FINK", 8},
                                           {"Adam ALT", 1},
                                           {"Clara ALT", 4},
                                           {"Eva BERG", 2}}));
    // The first Adam is the heading's and the second is entry 1. Each couple gives two names, so
    // Emil and Greta appear once as child and once as spouse.
    EXPECT_EQ(namesOf(descendants(1)), (Names{{"Adam ALT", 1},
                                              {"Adam ALT", 1},
                                              {"Eva BERG", 2},
                                              {"Bernd ALT", 3},
                                              {"Dora DORN", 5},
                                              {"Emil ALT", 7},
                                              {"Greta FINK", 8},
                                              {"Hans ALT", 9},
                                              {"Clara ALT", 4},
                                              {"Fritz FINK", 6},
                                              {"Greta FINK", 8},
                                              {"Emil ALT", 7},
                                              {"Hans ALT", 9}}));
}

TEST_F(ChartsTest, TheChartsThatGoOnFollowNumberedInTheOrderTheirPeopleAppear) {
    build(fullAncestry(127));
    for (int generations : {5, 6}) {
        const std::string chart = text(pedigree(1, generations));
        std::vector<std::string> headings;
        std::vector<std::string> marks;
        for (const std::string& line : linesOf(chart)) {
            if (line.rfind("Pedigree of ", 0) == 0) headings.push_back(line);
            const std::size_t mark = line.find("  cont. on chart ");
            if (mark != std::string::npos) {
                marks.push_back(line.substr(line.find(" Nummer") + 7,
                                            line.find(' ', line.find(" Nummer") + 1) - line.find(" Nummer") - 7) +
                                line.substr(mark + 16));
            }
        }
        // The eight ancestors at chart 1's right edge, 8 to 15, go on on
        // charts 2 to 9, each from its person to generation 5 or 6.
        ASSERT_EQ(headings.size(), 9U) << chart;
        EXPECT_EQ(headings[0], "Pedigree of Nummer1 AHN");
        for (int at = 2; at <= 9; ++at) {
            EXPECT_EQ(headings[static_cast<std::size_t>(at) - 1], "Pedigree of Nummer" + std::to_string(at + 6) +
                                                                      " AHN, chart " + std::to_string(at) +
                                                                      ", cont. from chart 1");
        }
        EXPECT_EQ(marks, (std::vector<std::string>{"8 2", "9 3", "10 4", "11 5", "12 6", "13 7", "14 8", "15 9"}));
        // Chart 2 goes as far as it is asked: to 32 .. 63 or to 64 .. 127.
        const bool deepest = chart.find("127 Nummer127") != std::string::npos;
        EXPECT_EQ(deepest, generations == 6);
        EXPECT_EQ(chart.find("Nummer63 AHN") != std::string::npos, true);
    }
    // Past a chart's third generation the charts go on again: 7 generations
    // from RIN 1 need the charts of generation 6, numbered on from 10.
    build(fullAncestry(255));
    const std::string seven = text(pedigree(1, 7));
    EXPECT_NE(seven.find("64 Nummer64 AHN  cont. on chart 10"), std::string::npos);
    EXPECT_NE(seven.find("\x0C\nPedigree of Nummer64 AHN, chart 10, cont. from chart 2"), std::string::npos);
    EXPECT_EQ(seven.find("cont. on chart 74"), std::string::npos);
    EXPECT_NE(seven.find("cont. on chart 73"), std::string::npos);
}

// RIN 1's father is RIN 2, whose father is RIN 1 again: each is the other's
// child and father.
const char* const parentsThatComeBack = R"(
person 1
  surname  Kreis
  given    Anton
  sex      M
person 2
  surname  Kreis
  given    Bruno
  sex      M
person 3
  surname  Ring
  given    Berta
  sex      F
person 4
  surname  Ring
  given    Cilly
  sex      F
person 5
  sex      M
  set      parentsMarriageNo 99
marriage 1
  husband  2
  wife     3
  children 1
marriage 2
  husband  1
  wife     4
  children 2
)";

TEST_F(ChartsTest, ParentsThatComeBackOnThemselvesAreCutAndMarked) {
    build(parentsThatComeBack);
    // Fifty generations are asked for so that the loop, not the limit, is what ends the chart.
    // Going up, Anton is 1, Bruno 2 and Anton again 4, where the line is cut with a reference to
    // the number he first had.
    const std::string up = text(pedigree(1, 50));
    EXPECT_NE(up.find("4 Anton KREIS\n"), std::string::npos) << up;
    EXPECT_NE(up.find("(comes back to 1: the database's links are damaged)"), std::string::npos) << up;
    EXPECT_EQ(up.find("chart 2"), std::string::npos) << up;
    // Number 8 would be the father of the repeated Anton, so its absence shows that nothing was
    // followed beyond him.
    EXPECT_EQ(up.find("8 "), std::string::npos) << "no ancestors past the cut: " << up;

    const std::string down = text(descendants(1, allDescendantGenerations));
    EXPECT_NE(down.find("        1.1.1 Anton KREIS\n          (comes back to 1: the database's links are damaged)\n"),
              std::string::npos)
        << down;
    // Two lines of heading, then Anton, his wife, Bruno, his wife, the repeated Anton and the note
    // that he comes back.
    EXPECT_EQ(linesOf(down).size(), 8U) << down;

    // A parents' marriage past the count ends the chart at the person, said
    // by the navigator.
    const std::string alone = text(pedigree(5));
    EXPECT_EQ(linesOf(alone).size(), 3U) << alone;
    // Compares the whole list, so the link from RIN 5 to marriage 99 has to be told exactly once,
    // with nothing beside it. Only two marriages exist in this database.
    EXPECT_EQ(damage, (std::vector<Damage>{{Damage::Kind::pastCount, Damage::Link::parents, 5, 99}}));
}

// A deleted record where a link leads to it is named by its RIN, and nothing
// of its own is shown; the lines go on beyond it, as the worksheet lists a
// deleted child's marriages and children.
TEST_F(ChartsTest, ADeletedRecordIsNamedByItsRinAndTheLinesGoOnBeyondIt) {
    build(deletedDaughterDatabase);
    const std::string down = text(descendants(1));
    EXPECT_NE(down.find("    1.1 Lina ALT\n"
                        "    1.2 (deleted record RIN 3)\n"
                        "      + Karl KURZ, m. 1875, Ulm\n"
                        "        1.2.1 Paul KURZ\n"
                        "          b. 1880, Ulm\n"),
              std::string::npos)
        << down;
    const std::string up = text(pedigree(6));
    for (const char* shown :
         {"1 Paul KURZ", "2 Karl KURZ", "3 (deleted record RIN 3)\n", "6 Hans ALT", "7 Eva LENZ", "m. 1845, Ulm"}) {
        EXPECT_NE(up.find(shown), std::string::npos) << shown << " in\n" << up;
    }
    for (const std::string& chart : {down, up}) {
        for (const char* hidden : {"Olga", "OLGA", "Zedwick", "1850", "1900"}) {
            EXPECT_EQ(chart.find(hidden), std::string::npos) << hidden << " in\n" << chart;
        }
    }
}

// Through the site's mask the worksheet names a deleted record as the charts
// do, on the pages of her parent and of her son.
TEST_F(ChartsTest, ThroughTheMaskTheWorksheetNamesADeletedRecordAsTheChartsDo) {
    build(deletedDaughterDatabase);
    const DirectorySource source(folder.prefix());
    FamilyNavigator family(source, counts);
    family.applyMask(privacyMask(family, CalendarDay{2026, 1, 1}, true));
    for (std::int32_t rin : {1, 6}) {
        ReportDocument page;
        composeWorksheet(family, rin, true, page);
        composePedigree(family, rin, defaultPedigreeGenerations, page);
        composeDescendants(family, rin, defaultDescendantGenerations, page);
        std::vector<std::string> namesOfHers;
        for (const ReportDocument::Piece& piece : page.pieces) {
            if (piece.kind == PieceKind::name && piece.rin == 3) namesOfHers.push_back(piece.text);
        }
        EXPECT_EQ(namesOfHers, std::vector<std::string>(2, "(deleted record RIN 3)")) << rin;
    }
}

TEST_F(ChartsTest, TheDamagedLinksDatabaseGivesChartsThatEnd) {
    build(damagedLinksDatabase);
    // Starts from everyone, as a loop may be entered at different points. The main check is that
    // each call returns; the depth of 40 and the unlimited descendants leave the stopping to the
    // charts' own guard against repeats.
    for (std::int32_t rin = 1; rin <= counts.individualCount; ++rin) {
        EXPECT_FALSE(text(pedigree(rin, 40)).empty());
        EXPECT_FALSE(text(descendants(rin, allDescendantGenerations)).empty());
    }
    // Marriage 1's chain of children comes back on itself (7 to 6 to 7):
    // each child once, and the damage said.
    const std::string down = text(descendants(1, allDescendantGenerations));
    // linesOf also counts a last line without an LF, so equal numbers mean the chart's last line
    // is properly ended.
    EXPECT_EQ(std::count(down.begin(), down.end(), '\n'), static_cast<long>(linesOf(down).size()));
    EXPECT_FALSE(damage.empty());
}

TEST_F(ChartsTest, AChainOfTenThousandGenerationsIsDrawnBothWays) {
    constexpr int people = 10000;
    build(fatherToSon(people, "Lang"));

    const std::vector<std::string> down = linesOf(text(descendants(1, allDescendantGenerations)));
    ASSERT_EQ(down.size(), 2U + people + (people - 1));
    EXPECT_EQ(down.back(), std::string(28, ' ') + "[10000] ..1.1.1 G10000 LANG");

    // 9999 generations of fathers: 3333 charts, the last ancestor number
    // 2^9999 shown by its last digits.
    const std::vector<std::string> up = linesOf(text(pedigree(people, allDescendantGenerations)));
    std::size_t charts = 0;
    for (const std::string& line : up) {
        EXPECT_LE(line.size(), 80U + 2U * 5U) << line;  // five line characters of two bytes more in UTF-8
        if (line.rfind("Pedigree of ", 0) == 0) ++charts;
    }
    EXPECT_EQ(charts, 3333U);
    // The last chart, from G4 (2^9996), up to G1.
    EXPECT_EQ(up.back(), "\xE2\x94\x94 ..80110894049537294336 G4 LANG");
    EXPECT_NE(std::find_if(up.end() - 6, up.end(),
                           [](const std::string& line) {
                               return line.ends_with(" ..40887152396298354688 G1 LANG") &&
                                      line.find("\xE2\x94\x8C") != std::string::npos;
                           }),
              up.end());
}

TEST_F(ChartsTest, DeepDescendantsStopIndentingAndShowTheirGeneration) {
    build(fatherToSon(12, "Tief"));
    const std::vector<std::string> lines = linesOf(text(descendants(1, allDescendantGenerations)));
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (line.find("TIEF") != std::string::npos && line.find('+') == std::string::npos) names.push_back(line);
    }
    ASSERT_EQ(names.size(), 13U);  // the title's besides
    EXPECT_EQ(names[8], "                            1.1.1.1.1.1.1.1 G8 TIEF");
    EXPECT_EQ(names[9], "                            [9] ..1.1.1 G9 TIEF");
    EXPECT_EQ(names[12], "                            [12] ..1.1.1 G12 TIEF");
    // Four generations unless asked: the person and four below.
    EXPECT_EQ(linesOf(text(descendants(1))).size(), 2U + 5U + 4U);
}

}  // namespace
