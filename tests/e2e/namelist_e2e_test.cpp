// The name list on the sample family in a real terminal: opened by F3 at the
// identify menu and at the search form, narrowed by what is typed (words in
// either order, accents, a year range, a Soundex word, a RIN, no match),
// read cell by cell; a person's worksheet by Enter and by a click, and back.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using e2e::coloured;
using e2e::Screen;
using e2e::textAppears;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// One row of the list as the layout places it on 80 columns: the surname at
// column 2, the given names at 20, the title at 48, the years at 64, the sex
// at 74, the RIN ending at 80; a wider row has the title, the years, the sex
// and the RIN moved right by what it has more, up to 24 columns (the given
// names' 26 to their 50).
struct ListedPerson {
    std::string surname;
    std::string given;
    std::string years;
    std::string sex;
    int rin;
    std::string title = "";
};

std::string rowOf(const ListedPerson& person, int columns = 80) {
    const int moved = std::min(columns - 80, 24);
    std::vector<std::string> cells(static_cast<std::size_t>(columns), " ");
    auto put = [&cells](int column, const std::string& text) {
        for (const std::string& character : e2e::utf8Characters(text))
            cells[static_cast<std::size_t>(column++ - 1)] = character;
    };
    put(2, person.surname);
    put(20, person.given);
    put(48 + moved, person.title);
    put(64 + moved, person.years);
    put(74 + moved, person.sex);
    std::string rin = std::to_string(person.rin);
    put(81 + moved - static_cast<int>(rin.size()), rin);
    std::string row;
    for (const std::string& cell : cells) row += cell;
    return row;
}

const std::string blankRow(80, ' ');
// The headings: "Sex" ends over the sex letter and "RIN" over the RIN's end.
const std::string headingRow = " Surname           Given names                 Title           Years   Sex   RIN";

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
    // the filter and the count, on a pane of columns x rows: the list from
    // row 4 to the third row from the bottom, the count below it and the keys
    // on the last row.
    AssertionResult listShows(const std::string& filter, const std::vector<ListedPerson>& people, int columns = 80,
                              int rows = 25) {
        const std::string count = " " + std::to_string(people.size()) + " of " + listed + " match";
        if (auto counted = textAppears(*session, rows - 1, 1, count); !counted) {
            return counted << "(filter " << filter << ")";
        }
        const Screen screen = session->lastScreen();
        const std::string filterLine = "Find:    " + filter;
        if (screen.rowText(1).substr(0, filterLine.size()) != filterLine) {
            return AssertionFailure() << "the filter line is not " << filterLine << "\n" << screen.dump();
        }
        const int moved = std::min(columns - 80, 24);
        if (screen.text(2, 2, 7) != "Surname" || screen.text(2, 48 + moved, 5) != "Title" ||
            screen.text(2, 64 + moved, 5) != "Years" || screen.text(2, 78 + moved, 3) != "RIN") {
            return AssertionFailure() << "no headings\n" << screen.dump();
        }
        for (int row = 4; row <= rows - 2; ++row) {
            const std::size_t index = static_cast<std::size_t>(row - 4);
            const std::string expected = index < people.size() ? rowOf(people[index], columns)
                                                               : std::string(static_cast<std::size_t>(columns), ' ');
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
        if (auto keys = coloured(screen, rows, 1, "Enter - Worksheet", 14, 4); !keys) return keys;
        if (auto back = coloured(screen, rows, 21, "Esc - Back", 14, 4); !back) return back;
        // What can be typed besides names, to the 80 x 25 row's end.
        if (auto kin = coloured(screen, rows, 34, "F4 - Kin", 14, 4); !kin) return kin;
        if (auto check = coloured(screen, rows, 45, "F5 - Check", 14, 4); !check) return check;
        if (auto forms = coloured(screen, rows, 58, "1840-1850 ~soundex #RIN", 14, 4); !forms) return forms;
        if (screen.text(rows, 81, columns - 80) != std::string(static_cast<std::size_t>(columns - 80), ' ')) {
            return AssertionFailure() << "the keys' row goes on past column 80\n" << screen.dump();
        }
        return AssertionSuccess();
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

// Titles in their column, cut at its 14 columns; a record with a title and
// no names shows its title, and F4 names it by its title on row 24.
class NameListTitles : public testing::Test, public e2e::ProgramRun {
protected:
    void SetUp() override {
        buildFixture(folder.path().string(), R"(
person 1
  surname Kent
  given   Victoria
  title   Queen
  sex     F
  birth   1819
  death   1901
person 2
  surname Coburg
  given   Albert, Francis, Augustus
  title   Duke of Clarence
  sex     M
  birth   1819
person 3
  title   Unknown Abbess
  sex     F
  death   1350
person 4
  surname Kent
  given   Edward
  sex     M
)");
        ASSERT_TRUE(startAtIdentifyMenu());
    }
};

TEST_F(NameListTitles, ShowsEachTitleInItsColumnAndATitleAloneForNoName) {
    session->pressKeys({"F3"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 4 of 4 match"));
    const Screen screen = session->lastScreen();
    EXPECT_EQ(screen.rowText(2), headingRow);
    const ListedPerson rows[] = {
        {"", "", "d. 1350", "F", 3, "Unknown Abbess"},
        {"COBURG", "Albert Francis Augustus", "b. 1819", "M", 2, "Duke of Claren"},
        {"KENT", "Edward", "", "M", 4},
        {"KENT", "Victoria", "1819-1901", "F", 1, "Queen"},
    };
    for (int row = 4; row <= 23; ++row) {
        const auto index = static_cast<std::size_t>(row - 4);
        EXPECT_EQ(screen.rowText(row), index < std::size(rows) ? rowOf(rows[index]) : blankRow) << row;
    }
    // The bar spans the title too.
    EXPECT_TRUE(coloured(screen, 4, 48, "Unknown Abbess", 14, 4));
    session->pressKeys({"F4"});
    EXPECT_TRUE(textAppears(*session, 24, 34, "Marked: Unknown Abbess"));
    session->pressKeys({"Down", "Down", "Down", "Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

// --- A larger terminal ---------------------------------------------------------------

const std::vector<ListedPerson> bornInThe1790s = {{"BRANDT", "Johann Friedrich Christoph", "1791-1860", "M", 15},
                                                  {"HAAS", "Christina", "b. 1799", "F", 21},
                                                  georgMuller,
                                                  {"VOGT", "Dorothea Elisabeth", "1795-1858", "F", 16}};

// At 120 x 40 the list fills the pane: 35 rows of names, the count on row
// 39, the keys on row 40, the title, years, sex and RIN 24 columns further right;
// the identify menu around it stays 80 x 25, centred.
TEST_F(NameList, ALargerTerminalIsFilled) {
    session.reset();
    ASSERT_TRUE(startAtIdentifyMenuIn(120, 40));
    e2e::readWholePane(*session, 120, 40);
    session->pressKeys({"F3"});
    ASSERT_TRUE(textAppears(*session, 39, 1, " 42 of 42 match"));
    EXPECT_TRUE(coloured(session->lastScreen(), 4, 2, "ÅBERG", 14, 4));
    session->pressKeys({"End"});
    // 42 people: the last 35 shown, the bar on the last.
    EXPECT_TRUE(e2e::screenShows(
        *session, [](const Screen& screen) { return screen.at(38, 2).background == 4; }, "the bar on row 38"));
    session->typeText("1790-1800");
    EXPECT_TRUE(listShows("1790-1800", bornInThe1790s, 120, 40));
    // The pointer counts over the whole pane: Georg, the third, clicked.
    session->mouseClick(6, 100);
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for Georg MÜLLER"));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(textAppears(*session, 39, 1, " 4 of 42 match"));
    session->pressKeys({"Escape"});
    e2e::readCentredScreen(*session, 120, 40);
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

// A resize while the list is shown draws it at the new size, what was typed
// and the bar kept; too small, the notice; back at 80 x 25, as it was.
TEST_F(NameList, AResizeRedrawsItAtTheNewSize) {
    ASSERT_TRUE(openList());
    // The bar on the last of 42: at 40 rows the last 35 fill the list, none blank.
    session->pressKeys({"End"});
    for (const auto& [columns, rows] : {std::pair{80, 25}, {120, 40}, {80, 25}}) {
        session->resize(columns, rows);
        e2e::readWholePane(*session, columns, rows);
        const int barRow = rows - 2;
        EXPECT_TRUE(e2e::screenShows(
            *session, [barRow](const Screen& screen) { return screen.at(barRow, 2).background == 4; },
            "the bar on the list's last row"));
        EXPECT_EQ(session->lastScreen().text(rows - 2, 2, 5), "WALSH");
        // The 8th of 42 at the top of 35 rows.
        if (rows == 40) {
            EXPECT_EQ(session->lastScreen().text(4, 20, 9), "Friedrich");
        }
    }
    session->pressKeys({"Home"});
    session->typeText("1790-1800");
    ASSERT_TRUE(listShows("1790-1800", bornInThe1790s));
    for (const auto& [columns, rows] : {std::pair{120, 40}, {80, 25}, {100, 30}, {70, 20}, {90, 26}, {80, 25}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        session->resize(columns, rows);
        e2e::readWholePane(*session, columns, rows);
        if (columns < 80 || rows < 25) {
            EXPECT_TRUE(e2e::textShown(*session, "80 x 25"));
            continue;
        }
        EXPECT_TRUE(listShows("1790-1800", bornInThe1790s, columns, rows));
    }
    session->pressKeys({"Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

}  // namespace
