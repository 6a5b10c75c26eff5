// find's name list matching as a process: --name, --born and --died, alone
// and beside an exact criterion, list the same people the name list keeps
// for the same query on the same database; --format=json read back by a
// JSON parser (Python's, which the importers' tests have too).
#include "database/family.h"
#include "database/snapshot.h"
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "hidden_years.h"
#include "platform/codepage.h"
#include "search/namelist.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The RIN that begins each line: stoi reads the leading digits and stops at the tab, so
// "18<tab>..." gives 18. A line that doesn't begin with a number, an empty one included, throws
// and fails the test. The set drops order and repeats.
std::set<std::int32_t> rinsOfLines(const std::string& output) {
    std::set<std::int32_t> rins;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) rins.insert(std::stoi(line));
    return rins;
}

// googletest makes a new fixture for each test, so each one gets its own folder with the sample
// family built afresh in it.
class NameFind : public testing::Test {
protected:
    void SetUp() override { buildFixture(folder.path().string(), e2e::sampleFamily()); }

    // Runs the find command with the options first and the database folder as the last argument.
    // Each option is one element, so the space in "--name=ann mul" stays inside it.
    e2e::ProcessResult find(std::vector<std::string> options) {
        std::vector<std::string> argv = {KINSCRIBE_BINARY, "find"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(folder.path().string());
        return e2e::runProcess(argv);
    }

    e2e::TemporaryDirectory folder;
};

TEST_F(NameFind, ListsWhatTheNameListKeeps) {
    const SnapshotSource source(takeSnapshot(folder.path().string() + "/"));
    const FamilyNavigator family(source, source.snapshot().counts);
    const NameList list = buildNameList(family);

    const struct {
        std::vector<std::string> options;
        std::string words;  // the name list's filter (UTF-8)
        std::string born = {};
        std::string died = {};
        char sex = 0;  // an exact criterion beside, 0: none
    } cases[] = {
        {{"--name=anna müller"}, "anna müller"},
        {{"--name=muller anna"}, "muller anna"},
        {{"--name=ann mul"}, "ann mul"},
        {{"--name=1790-1800"}, "1790-1800"},
        {{"--name=~mueller"}, "~mueller"},
        {{"--name=brandt 1850-"}, "brandt 1850-"},
        {{"--born=1840-1850"}, "", "1840-1850"},
        {{"--died=-1850"}, "", "", "-1850"},
        {{"--name=brandt", "--born=1840-", "--died=1900"}, "brandt", "1840-", "1900"},
        {{"--name=brandt", "--sex=F"}, "brandt", "", "", 'F'},
        {{"--name=zzz"}, "zzz"},
    };
    for (const auto& c : cases) {
        const std::string label = c.options.front() + (c.options.size() > 1 ? " ..." : "");
        std::set<std::int32_t> kept;
        std::vector<std::size_t> matches;
        filterNameList(list, parseNameQuery(utf8ToCp437(c.words)), matches);
        const std::optional<YearRange> born = c.born.empty() ? std::nullopt : parseYearRange(c.born);
        const std::optional<YearRange> died = c.died.empty() ? std::nullopt : parseYearRange(c.died);
        for (std::size_t index : matches) {
            const NameListEntry& entry = list.entries[index];
            if (yearIn(born, entry.birthYear) && yearIn(died, entry.deathYear) && (c.sex == 0 || entry.sex == c.sex)) {
                kept.insert(entry.rin);
            }
        }
        for (const char* format : {"--format=text", "--format=json"}) {
            std::vector<std::string> options = c.options;
            options.push_back(format);
            e2e::ProcessResult result = find(options);
            if (kept.empty()) {
                EXPECT_EQ(result.status, 1) << label;
                EXPECT_EQ(result.errors, "kinscribe: no match found\n") << label;
                continue;
            }
            EXPECT_EQ(result.status, 0) << label << "\n" << result.errors;
            std::set<std::int32_t> listed;
            std::istringstream lines(result.output);
            for (std::string line; std::getline(lines, line);) {
                // {"rin":N,... in JSON; N<tab>... in text.
                listed.insert(std::stoi(line.substr(line.starts_with("{\"rin\":") ? 7 : 0)));
            }
            EXPECT_EQ(listed, kept) << label << " " << format << "\n" << result.output;
        }
    }
    // The tab-separated lines are those of the exact find, deleted RIN 18 left out.
    const std::string all = find({}).output;
    const std::string brandts = find({"--name=brandt"}).output;
    std::istringstream lines(brandts);
    for (std::string line; std::getline(lines, line);) EXPECT_NE(all.find(line + "\n"), std::string::npos) << line;
    EXPECT_EQ(rinsOfLines(all).count(18), 1u);
    // An empty --name means nothing: it is a usage error, as an empty --title is.
    EXPECT_EQ(find({"--name="}).status, 2);
}

// The JSON of a record with every field, one with quotes and a backslash, and
// a deleted one, read back by Python's parser and printed a field a line.
TEST(NameFindJson, ParsesBackToTheRecords) {
    e2e::TemporaryDirectory folder;
    buildFixture(folder.path().string(), R"(
person 1
  surname  Weber
  given    Johann, Georg
  title    Dr.
  sex      M
  birth    5 JAN 1850 | Lyon, , Rhône, France
  death    BEF 12 DEC 1901 | Bern
  id       A-17
person 2
  surname  "Say \"Q\" \\ X"
  given    Åsa
  sex      F
  christening ABT 1852
person 3
  surname  Weber
  given    Nils
  sex      D
)");
    const fs::path json = folder.path() / "out.json";
    e2e::ProcessResult result = e2e::runProcess({KINSCRIBE_BINARY, "find", "--format=json", folder.path().string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    std::ofstream(json) << result.output;
    const char* reader = R"(
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    events = ["%s=%s/%s/%s" % (e, r[e]["date"], r[e]["year"], ",".join(r[e]["places"]))
              for e in ("birth", "christening", "death", "burial")]
    print("|".join([str(r["rin"]), r["surname"], ",".join(r["given"]), r["title"], r["sex"], r["id"]] + events
                   + [str(r["deleted"])]))
)";
    e2e::ProcessResult parsed = e2e::runProcess({"python3", "-c", reader, json.string()});
    ASSERT_EQ(parsed.status, 0) << parsed.errors << result.output;
    // The parts of a date that are given, without the worksheet's blanks; a
    // date not given is null, as its year is.
    const std::string none = "None/None/,,,";
    EXPECT_EQ(parsed.output,
              "1|Weber|Johann,Georg|Dr.|M|A-17|birth=5 Jan 1850/1850/Lyon,,Rhône,France|christening=" + none +
                  "|death=BEF 12 Dec 1901/1901/Bern,,,|burial=" + none + "|False\n" +
                  "2|Say \"Q\" \\ X|Åsa||F||birth=" + none + "|christening=ABT 1852/1852/,,,|death=" + none +
                  "|burial=" + none + "|False\n" + "3|Weber|Nils||D||birth=" + none + "|christening=" + none +
                  "|death=" + none + "|burial=" + none + "|True\n")
        << result.output;
}

// Year bits that a date does not show are a null year in the JSON, beside
// the date's own text, and no year to find by.
TEST(NameFindJson, AYearItsDateDoesNotShowIsNull) {
    e2e::TemporaryDirectory folder;
    buildFixture(folder.path().string(), hiddenYearsDatabase);
    const std::string db = folder.path().string();
    e2e::ProcessResult result = e2e::runProcess({KINSCRIBE_BINARY, "find", "--format=json", db});
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* event : {
             R"("rin":1,)",
             R"("birth":{"date":"STILLBORN","year":null,)",
             R"("rin":2,)",
             R"("birth":{"date":null,"year":null,)",
             R"("rin":3,)",
             R"("birth":{"date":"1900","year":1900,)",
             R"("death":{"date":"SEE NOTES","year":null,)",
             R"("rin":4,)",
             R"("birth":{"date":"2002","year":2002,)",
         }) {
        EXPECT_NE(result.output.find(event), std::string::npos) << event << "\n" << result.output;
    }
    const struct {
        std::vector<std::string> options;
        std::string rins;  // the first field of each line
    } cases[] = {
        {{"--born=2002"}, "4\n"}, {{"--name=2002"}, "4\n"},     {{"--name=4000"}, ""},
        {{"--died=1944"}, ""},    {{"--born=1900-"}, "3\n4\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {KINSCRIBE_BINARY, "find"};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        argv.push_back(db);
        const e2e::ProcessResult found = e2e::runProcess(argv);
        EXPECT_EQ(found.status, c.rins.empty() ? 1 : 0) << c.options.front() << found.errors;
        std::string rins;
        std::istringstream lines(found.output);
        for (std::string line; std::getline(lines, line);) rins += line.substr(0, line.find('\t')) + "\n";
        EXPECT_EQ(rins, c.rins) << c.options.front();
    }
}

}  // namespace
