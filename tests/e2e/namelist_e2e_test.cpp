// The name list on the sample family in a real terminal: opened by F3 at the
// identify menu and at the search form, narrowed by what is typed (words in
// either order, accents, a year range, a Soundex word, a RIN, no match),
// read cell by cell; a person's worksheet by Enter and by a click, and back.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::coloured;
using e2e::Screen;
using e2e::textAppears;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// One row of the list as the layout places it: the surname at column 2, the
// given names at 20, the years at 55, the sex at 67, the RIN ending at 76.
struct ListedPerson {
    std::string surname;
    std::string given;
    std::string years;
    std::string sex;
    int rin;
};

std::string rowOf(const ListedPerson& person) {
    std::vector<std::string> cells(80, " ");
    auto put = [&cells](int column, const std::string& text) {
        for (const std::string& character : e2e::utf8Characters(text))
            cells[static_cast<std::size_t>(column++ - 1)] = character;
    };
    put(2, person.surname);
    put(20, person.given);
    put(55, person.years);
    put(67, person.sex);
    std::string rin = std::to_string(person.rin);
    put(77 - static_cast<int>(rin.size()), rin);
    std::string row;
    for (const std::string& cell : cells) row += cell;
    return row;
}

const std::string blankRow(80, ' ');

class NameList : public testing::Test, public e2e::ProgramRun {
protected:
    // The sample's 42 people who are not deleted, unless a test says otherwise.
    explicit NameList(std::string description = e2e::sampleFamily(), int listed = 42)
        : description(std::move(description)), listed(std::to_string(listed)) {}

    void SetUp() override {
        buildFixture(folder.path().string(), description);
        ASSERT_TRUE(startAtIdentifyMenu());
    }

    // F3 and the whole list.
    AssertionResult openList() {
        session->pressKeys({"F3"});
        return textAppears(*session, 24, 1, " " + listed + " of " + listed + " match");
    }

    // The list showing exactly these people, the first under the bar, with
    // the filter and the count.
    AssertionResult listShows(const std::string& filter, const std::vector<ListedPerson>& people) {
        const std::string count = " " + std::to_string(people.size()) + " of " + listed + " match";
        if (auto counted = textAppears(*session, 24, 1, count); !counted) return counted << "(filter " << filter << ")";
        const Screen screen = session->lastScreen();
        const std::string filterLine = "Find:    " + filter;
        if (screen.rowText(1).substr(0, filterLine.size()) != filterLine) {
            return AssertionFailure() << "the filter line is not " << filterLine << "\n" << screen.dump();
        }
        if (screen.text(2, 2, 7) != "Surname" || screen.text(2, 74, 3) != "RIN") {
            return AssertionFailure() << "no headings\n" << screen.dump();
        }
        for (int row = 4; row <= 23; ++row) {
            const std::size_t index = static_cast<std::size_t>(row - 4);
            const std::string expected = index < people.size() ? rowOf(people[index]) : blankRow;
            if (screen.rowText(row) != expected) {
                return AssertionFailure() << "row " << row << " is not\n[" << expected << "]\n" << screen.dump();
            }
        }
        if (!people.empty()) {
            if (auto bar = coloured(screen, 4, 2, people[0].surname, 14, 4); !bar) return bar;
            if (people.size() > 1) {
                if (auto plain = coloured(screen, 5, 2, people[1].surname, 7, 1); !plain) return plain;
            }
        }
        if (auto keys = coloured(screen, 25, 1, "Enter - Worksheet", 14, 4); !keys) return keys;
        if (auto back = coloured(screen, 25, 21, "Esc - Back", 14, 4); !back) return back;
        // What can be typed besides names, to the row's end.
        return coloured(screen, 25, 53, "Type 1840-1850 ~soundex #RIN", 14, 4);
    }

    std::string description;
    std::string listed;
};

const ListedPerson annaMuller{"MÜLLER", "Anna Katharina", "1824-1851", "F", 2};
const ListedPerson georgMuller{"MÜLLER", "Georg", "1790-1850", "M", 20};

TEST_F(NameList, NarrowsAtEveryKeyAndGoesBackToTheIdentifyMenu) {
    const struct {
        std::string typed;
        std::vector<ListedPerson> people;
    } cases[] = {
        {"muller anna", {annaMuller}},
        {"anna müller", {annaMuller}},
        {"ann mul", {annaMuller}},
        {"1790-1800",
         {{"BRANDT", "Johann Friedrich Christoph", "1791-1860", "M", 15},
          {"HAAS", "Christina", "b. 1799", "F", 21},
          georgMuller,
          {"VOGT", "Dorothea Elisabeth", "1795-1858", "F", 16}}},
        {"~mueller", {annaMuller, georgMuller}},
        {"zzz", {}},
        // A RIN: its entry alone.
        {"#16", {{"VOGT", "Dorothea Elisabeth", "1795-1858", "F", 16}}},
        {"#2", {annaMuller}},
        {"#99", {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(openList());
        session->typeText(c.typed);
        EXPECT_TRUE(listShows(c.typed, c.people));
        session->pressKeys({"Escape"});
        ASSERT_TRUE(e2e::identifyMenuReturns(*session)) << c.typed;
    }
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

TEST_F(NameList, EnterAndAClickShowTheWorksheetAndTheListComesBack) {
    ASSERT_TRUE(openList());
    session->pressKeys({"End"});
    // 42 people: the last 20 shown, the bar on the last.
    EXPECT_TRUE(e2e::screenShows(
        *session, [](const Screen& screen) { return screen.at(23, 2).background == 4; }, "the bar on row 23"));
    session->typeText("muller anna");
    ASSERT_TRUE(listShows("muller anna", {annaMuller}));
    session->pressKeys({"Enter"});
    // The worksheet from its heading on row 1, its notes at its end.
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for Anna Katharina MÜLLER"));
    session->pressKeys({"End"});
    ASSERT_TRUE(e2e::textShown(*session, "NOTES:"));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(listShows("muller anna", {annaMuller}));

    for (int i = 0; i < 11; ++i) session->pressKeys({"BSpace"});
    session->typeText("1790-1800");
    ASSERT_TRUE(textAppears(*session, 24, 1, " 4 of 42 match"));
    session->mouseClick(6, 30);  // Georg MÜLLER, the third
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for Georg MÜLLER"));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 4 of 42 match"));
    EXPECT_TRUE(coloured(session->lastScreen(), 6, 2, "MÜLLER", 14, 4));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

TEST_F(NameList, F3AtTheSearchFormAndEscBackToWhatWasTyped) {
    ASSERT_TRUE(e2e::openSearchForm(*session));
    session->typeText("Brandt");
    ASSERT_TRUE(textAppears(*session, 3, 10, "Brandt"));
    ASSERT_TRUE(openList());
    session->typeText("vogt");
    ASSERT_TRUE(listShows("vogt", {{"VOGT", "Dorothea Elisabeth", "1795-1858", "F", 16}}));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(textAppears(*session, 1, 31, "Individual Search"));
    ASSERT_TRUE(textAppears(*session, 3, 10, "Brandt"));
    EXPECT_TRUE(coloured(session->lastScreen(), 25, 27, "F3 - Name list", 14, 4));
    // The form goes on where it was: F1 searches with the surname typed.
    session->pressKeys({"F1"});
    ASSERT_TRUE(textAppears(*session, 23, 1, "RIN = 1  Is this the match? (Y/N)"));
    session->pressKeys({"n"});
    ASSERT_TRUE(textAppears(*session, 23, 1, "Continue with the search? (Y/N)"));
    session->pressKeys({"n"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

// Names joined by underscores found by their words, and a surname typed in
// capitals the code page lacks (Ô, Ê), which the list shows as far as the
// code page has them: the filter shows the letter the code page holds, the
// names stay as stored.
class AwkwardNameList : public NameList {
protected:
    AwkwardNameList() : NameList(e2e::fileBytes(KINSCRIBE_AWKWARD_NAMES_DESCRIPTION), 7) {}
};

TEST_F(AwkwardNameList, UnderscoresSeparateWordsAndCapitalsTheCodePageLacksAreFolded) {
    const ListedPerson maryOfTeck{"", "Mary_of_Teck", "b. 1867", "F", 1};
    const struct {
        std::string typed;
        std::string shown;  // the filter line
        std::vector<ListedPerson> people;
    } cases[] = {
        {"mary teck", "mary teck", {maryOfTeck}},
        {"teck_mary", "teck_mary", {maryOfTeck}},
        {"alice hesse", "alice hesse", {{"OF_HESSE", "Alice", "b. 1843", "F", 2}}},
        {"CÔTÉ", "CôTÉ", {{"CôTÉ", "Marie-Louise", "b. 1825", "F", 3}, {"CôTÉ", "Thomas", "b. 1850", "M", 4}}},
        {"LÊ HÀ", "Lê Hà", {{"Lê", "Hà", "b. 1900", "F", 5}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(openList());
        session->startOutputCapture();
        session->typeText(c.typed);
        EXPECT_TRUE(listShows(c.shown, c.people)) << c.typed;
        // Under the bar from its first column, given names and all.
        EXPECT_TRUE(coloured(session->lastScreen(), 4, 20, c.people[0].given, 14, 4)) << c.typed;
        // Nothing typed was refused with a bell.
        EXPECT_EQ(session->capturedOutput().find('\a'), std::string::npos) << c.typed;
        session->pressKeys({"Escape"});
        ASSERT_TRUE(e2e::identifyMenuReturns(*session)) << c.typed;
    }
    // Enter on the one found opens her worksheet, the name as stored.
    ASSERT_TRUE(openList());
    session->typeText("mary teck");
    ASSERT_TRUE(listShows("mary teck", {maryOfTeck}));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for Mary_of_Teck"));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(listShows("mary teck", {maryOfTeck}));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

}  // namespace
