// kinscribe check as a process: the findings of the planted database in
// full, as text and as JSON, with the counts on stderr and status 3; a sound
// database's status 0; a damaged one checked to its end; the usage errors.
#include "check_findings.h"
#include "damaged_links.h"
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the described database in a temporary folder of its own and runs kinscribe check on it
// with the given options. The folder lives until the return, so the database is there for the
// whole run, but a caller gets only the status and the two streams. A test that needs the folder
// afterwards, like the one for -o, has to build its own.
e2e::ProcessResult check(const char* description, std::vector<std::string> options = {}) {
    e2e::TemporaryDirectory folder;
    buildFixture(folder.path().string(), description);
    std::vector<std::string> argv = {KINSCRIBE_BINARY, "check"};
    argv.insert(argv.end(), options.begin(), options.end());
    // The database goes last, after the options, so the same call serves a run with none and a run
    // with several.
    argv.push_back(folder.path().string());
    return e2e::runProcess(argv);
}

// Compares both streams whole, so a finding that is missing, added, reworded or moved fails the
// test. The rows stand in rising RIN order; RIN 18, with two findings, has father-too-old before
// spouse-age-gap, the order in which the counts name them too.
TEST(CheckCommand, WritesEveryFindingAsText) {
    const e2e::ProcessResult result = check(plantedFindingsDatabase);
    // Status 3 says that the check ran and found something, apart from 0 for no findings and 2 for
    // a usage error, both asserted further down.
    EXPECT_EQ(result.status, 3);
    // The counts are grouped by check, not by RIN: 18 kinds with one finding and role-sex with two
    // make the 20. They go to stderr, so that a pipe of the output gets rows alone.
    EXPECT_EQ(result.errors,
              "kinscribe: 20 findings: 1 death-before-birth, 1 burial-before-death, 1 christening-before-birth, "
              "1 burial-before-birth, 1 old-age, 1 parent-too-young, 1 mother-too-old, 1 father-too-old, "
              "1 born-after-mother-death, 1 born-after-father-death, 1 married-too-young, 1 married-before-birth, "
              "1 married-after-death, 1 children-close, 1 spouse-age-gap, 2 role-sex, 1 own-ancestor, "
              "1 broken-link, 1 possible-duplicate\n");
    // A row is the RIN, the check and the message, parted by tabs, and the message holds the
    // values that decide it. For RIN 5 that is 1815 - 1700 = 115 years; for RIN 8 and the child
    // born in 1862 it is 1862 - 1850 = 12.
    EXPECT_EQ(result.output,
              "1\tdeath-before-birth\tAdam FRUEH (RIN 1): the death (1840) is before the birth (1850)\n"
              "2\tburial-before-death\tBerta GRAB (RIN 2): the burial (2 May 1870) is before the death (10 May "
              "1870)\n"
              "3\tchristening-before-birth\tCarl TAUF (RIN 3): the christening (5 Jan 1820) is before the birth (10 "
              "Jan 1820)\n"
              "4\tburial-before-birth\tDora GRAB (RIN 4): the burial (ABT 1890) is before the birth (1900)\n"
              "5\told-age\tEmil ALT (RIN 5) was 115 years old at death (born 1700, died 1815)\n"
              "8\tparent-too-young\tFrieda JUNG (RIN 8), born 1850, was 12 at the birth of the child Gustav JUNG "
              "(RIN 9), born 1862\n"
              "13\tborn-after-father-death\tKai KLEIN (RIN 13), born 1 Mar 1852, was born more than a year after "
              "the death of the father Karl KLEIN (RIN 10), died 1 Mar 1850\n"
              "15\tmother-too-old\tOlga OBER (RIN 15), born 1 Jun 1815, was 56 at the birth of the child Ola OBER "
              "(RIN 17), born 1 Jul 1871\n"
              "18\tfather-too-old\tPaul POHL (RIN 18), born 1700, was 85 at the birth of the child Peter POHL (RIN "
              "20), born 1785\n"
              "18\tspouse-age-gap\tPaul POHL (RIN 18), born 1700, and the wife Pia POHL (RIN 19), born 1760, are 60 "
              "years apart in age\n"
              "22\tchildren-close\tRita ROTH (RIN 22): the children Rosa ROTH (RIN 24), born 1 Jan 1860, and Ruth "
              "ROTH (RIN 25), born 1 Jun 1860, were born less than 9 months apart\n"
              "23\tborn-after-mother-death\tRudi ROTH (RIN 23), born 1872, was born after the death of the mother "
              "Rita ROTH (RIN 22), died 1 Jan 1870\n"
              "29\tmarried-too-young\tSara SAND (RIN 29), born 1 Jan 1860, was 10 at the marriage of 1 Jan 1870 to "
              "Sven SAND (RIN 28)\n"
              "30\tmarried-before-birth\tTom TAL (RIN 30), born 1880: the marriage of 1870 to Tina TAL (RIN 31) is "
              "before the birth\n"
              "32\tmarried-after-death\tUlf ULM (RIN 32), died 1850: the marriage of 1855 to Ute ULM (RIN 33) is "
              "after the death\n"
              "34\trole-sex\tVreni VEIT (RIN 34) is the husband of marriage 9 but is recorded as female\n"
              "35\trole-sex\tWilli VEIT (RIN 35) is the wife of marriage 9 but is recorded as male\n"
              "36\town-ancestor\tXaver XU (RIN 36) is their own ancestor: the line of parents RIN 36, 37 comes back "
              "to RIN 36\n"
              "38\tbroken-link\tYvonne YAN (RIN 38): the parents' marriage 99 is past the marriage count (11)\n"
              "39\tpossible-duplicate\tZacharias ZORN (RIN 39) and Zacharias ZORN (RIN 40) may be one person: the "
              "same names, born 1850 and ABT 1852\n");
}

TEST(CheckCommand, WritesEveryFindingAsJson) {
    // --only narrows the rows and the counts alike: four checks are named and five findings come
    // out, because role-sex has two. The other planted findings must not show up in either stream.
    const e2e::ProcessResult result = check(plantedFindingsDatabase, {"--format=json", "--only=old-age,role-sex,"
                                                                                       "own-ancestor,broken-link"});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.errors, "kinscribe: 5 findings: 1 old-age, 2 role-sex, 1 own-ancestor, 1 broken-link\n");
    // One JSON object a line, not an array, so a reader can take them one by one. marriage is null
    // and others is [] where there is nothing to name; in role-sex the two spouses name each
    // other, 34 listing 35 and 35 listing 34. The raw strings need the delimiter j because a
    // message ending in a bracket puts )" inside the text, which would close a plain one.
    EXPECT_EQ(
        result.output,
        R"j({"check":"old-age","rin":5,"marriage":null,"others":[],"message":"Emil ALT (RIN 5) was 115 years old at death (born 1700, died 1815)"})j"
        "\n"
        R"j({"check":"role-sex","rin":34,"marriage":9,"others":[35],"message":"Vreni VEIT (RIN 34) is the husband of marriage 9 but is recorded as female"})j"
        "\n"
        R"j({"check":"role-sex","rin":35,"marriage":9,"others":[34],"message":"Willi VEIT (RIN 35) is the wife of marriage 9 but is recorded as male"})j"
        "\n"
        R"j({"check":"own-ancestor","rin":36,"marriage":null,"others":[37],"message":"Xaver XU (RIN 36) is their own ancestor: the line of parents RIN 36, 37 comes back to RIN 36"})j"
        "\n"
        R"j({"check":"broken-link","rin":38,"marriage":99,"others":[],"message":"Yvonne YAN (RIN 38): the parents' marriage 99 is past the marriage count (11)"})j"
        "\n");
}

// The counterpart of status 3: no rows at all, yet stderr still has a line saying that nothing was
// found.
TEST(CheckCommand, ASoundDatabaseEndsWithStatusZero) {
    const e2e::ProcessResult result = check(soundFamilyDatabase);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "kinscribe: no findings\n");
}

// Its header counts 40 individuals and the file holds 17: said, and checked.
TEST(CheckCommand, ADamagedDatabaseIsCheckedToItsEnd) {
    const e2e::ProcessResult result = check(damagedLinksDatabase);
    EXPECT_EQ(result.status, 3);
    // Searched for rather than compared whole, as stderr may say more than the counts. The newline
    // in the text pins the end of the list, so no other kind of finding may follow the 12 broken
    // links.
    EXPECT_NE(result.errors.find("kinscribe: 12 findings: 12 broken-link\n"), std::string::npos) << result.errors;
}

// --private-living and -o reach the job: the living named as Living, with
// no dates, into the file; nothing on standard output.
TEST(CheckCommand, KeepsTheLivingPrivateInTheFileOfOutput) {
    // A folder of the test's own instead of check(), because found.txt has to be read after the
    // run has ended.
    e2e::TemporaryDirectory folder;
    // The christening is four days before the birth, which plants one finding, and no death is
    // recorded, so that --private-living has someone to keep private.
    buildFixture(folder.path().string(), R"(
person 1
  surname  Neu
  given    Lena
  sex      F
  birth    5 MAY 1990
  christening 1 MAY 1990
)");
    const std::string file = (folder.path() / "found.txt").string();
    const e2e::ProcessResult result =
        e2e::runProcess({KINSCRIBE_BINARY, "check", "--private-living", "-o", file, folder.path().string()});
    // The status tells of the findings, wherever they are written: 3 with -o as well.
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "");
    // The finding itself is kept, but the given name becomes Living and both dates in brackets are
    // gone; compare the row of RIN 3 in the first test, which has the same check with its dates.
    EXPECT_EQ(e2e::fileBytes(file),
              "1\tchristening-before-birth\tLiving NEU (RIN 1): the christening is before the birth\n");
}

TEST(CheckCommand, AWrongOptionIsAUsageErrorNamingIt) {
    const struct {
        std::vector<std::string> options;
        const char* said;
    } cases[] = {
        {{"--only=old-age,nonsense"}, "--only: 'nonsense' is not a check"},
        {{"--only="}, "--only needs the names of checks"},
        {{"--max-age=-1"}, "--max-age must be a number of years from 0 to 4095, not '-1'"},
        {{"--max-spouse-gap=30y"}, "--max-spouse-gap must be a number of years"},
        {{"--format=xml"}, "--format must be text or json, not 'xml'"},
        {{"--frobnicate"}, "unrecognized option"},
    };
    // The database is the sound one, so a wrong option that was let through would end with status
    // 0. Status 2 with nothing on stdout shows that it was refused.
    for (const auto& one : cases) {
        const e2e::ProcessResult result = check(soundFamilyDatabase, one.options);
        EXPECT_EQ(result.status, 2) << one.options.front();
        EXPECT_NE(result.errors.find(one.said), std::string::npos) << result.errors;
        EXPECT_EQ(result.output, "");
    }
}

}  // namespace
