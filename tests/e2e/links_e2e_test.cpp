// The names of a screen worksheet as links in the real terminal: a walk on
// the sample family by Tab, Enter and Backspace, the pointer and a click, and
// names that lead nowhere saying why on the prompt row.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using e2e::coloured;
using e2e::Screen;
using e2e::screenBecomes;
using e2e::textAppears;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

const std::string walkKeys = "Tab - next name  Backspace - back";
// A name highlighted, so that Enter opens it: Esc is the way out.
const std::string highlightKeys = "Tab - next name  Esc - leave";

// The first of rows 1 to 23 that holds the text from the column.
std::optional<int> rowWith(const Screen& screen, int column, const std::string& text) {
    for (int row = 1; row <= 23; ++row) {
        if (screen.text(row, column, static_cast<int>(e2e::utf8Characters(text).size())) == text) return row;
    }
    return std::nullopt;
}

class WorksheetLinks : public testing::Test, public e2e::ProgramRun {
protected:
    void build(const std::string& description) { buildFixture(folder.path().string(), description); }

    // The RIN's worksheet on the screen with its notes, at its closing prompt.
    AssertionResult onScreen(int rin) {
        if (auto menu = e2e::toOutputMenu(*session, rin); !menu) return menu;
        session->pressKeys({"1"});
        if (auto notes = e2e::answerNotes(*session, "Enter", 15, 0); !notes) return notes;
        return textAppears(*session, 24, 30, "Hit <Enter>");
    }

    // Waits until the text stands from the column on some row of 1 to 23 in
    // 14 on 4, the highlight, and nothing else on those rows is in it.
    AssertionResult highlightOn(int column, const std::string& text) {
        std::optional<int> found;
        auto shown = e2e::screenShows(
            *session,
            [&](const Screen& screen) {
                found = rowWith(screen, column, text);
                if (!found || !coloured(screen, *found, column, text, 14, 4)) return false;
                int highlighted = 0;
                for (int row = 1; row <= 23; ++row) {
                    for (int at = 1; at <= 80; ++at) {
                        highlighted += screen.at(row, at).background == 4 && screen.at(row, at).foreground == 14;
                    }
                }
                return highlighted == static_cast<int>(e2e::utf8Characters(text).size());
            },
            "the highlight on " + text);
        return shown;
    }

    // No cell of rows 1 to 23 outside 15 on 0 (blanks only by background).
    static bool noHighlight(const Screen& screen) {
        for (int row = 1; row <= 23; ++row) {
            for (int column = 1; column <= 80; ++column) {
                if (screen.at(row, column).background != 0) return false;
            }
        }
        return true;
    }

    AssertionResult textShownSoon(const std::string& text) { return e2e::textShown(*session, text); }

    AssertionResult noteSays(const std::string& note, int foreground, int background) {
        if (auto shown = textAppears(*session, 24, 43, note); !shown) return shown;
        return coloured(session->lastScreen(), 24, 43, note, foreground, background);
    }
};

TEST_F(WorksheetLinks, AWalkOnTheSampleAndBackWhereItBegan) {
    build(e2e::sampleFamily());
    ASSERT_TRUE(startAtIdentifyMenu());
    ASSERT_TRUE(onScreen(1));
    // Before any Tab the prompt row names the keys.
    EXPECT_TRUE(coloured(session->lastScreen(), 24, 1, "P/D/W - view  O - output", 15, 0));
    ASSERT_TRUE(noteSays("Tab - next name", 15, 0));
    EXPECT_EQ(session->lastScreen().text(24, 58, 23), std::string(23, ' '));

    // Father, mother, the first wife, and their first child: the view went up
    // to show the father on row 1 and stays there.
    session->pressKeys({"Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(highlightOn(14, "Johann BRANDT"));
    EXPECT_EQ(session->lastScreen().text(1, 1, 41), "Father: Johann Friedrich Christoph BRANDT");
    ASSERT_TRUE(noteSays(highlightKeys, 15, 0));
    const Screen atTheChild = session->lastScreen();

    // Johann's worksheet, at its first line; his father, mother, wife, son,
    // the son's wife and the first grandchild.
    session->pressKeys({"Enter"});
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for Johann"));
    EXPECT_TRUE(noHighlight(session->lastScreen()));
    ASSERT_TRUE(noteSays(walkKeys, 15, 0));
    for (int tab = 0; tab < 6; ++tab) session->pressKeys({"Tab"});
    ASSERT_TRUE(highlightOn(25, "Walter BRANDT"));
    const Screen atTheGrandchild = session->lastScreen();

    session->pressKeys({"Enter"});
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for Walter BRANDT"));
    EXPECT_TRUE(noHighlight(session->lastScreen()));
    ASSERT_TRUE(noteSays(walkKeys, 15, 0));

    // Backspace twice: each worksheet as it was left, cell for cell.
    session->pressKeys({"BSpace"});
    ASSERT_TRUE(screenBecomes(*session, atTheGrandchild, true));
    session->pressKeys({"BSpace"});
    ASSERT_TRUE(screenBecomes(*session, atTheChild, true));
    // At the start, Backspace does nothing more; Home and the keys still scroll.
    session->pressKeys({"BSpace", "Home"});
    ASSERT_TRUE(textAppears(*session, 1, 22, "Worksheet for Heinrich Wilhelm BRANDT"));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    EXPECT_TRUE(e2e::leavesCleanly(*session));
}

TEST_F(WorksheetLinks, ThePointerHighlightsANameAndAClickFollowsIt) {
    build(e2e::sampleFamily());
    ASSERT_TRUE(startAtIdentifyMenu());
    // Johann's worksheet: his youngest child William stands near its end.
    ASSERT_TRUE(onScreen(3));
    const std::optional<int> william = rowWith(session->lastScreen(), 1, "  Child: (M) William BRANDT");
    ASSERT_TRUE(william) << session->lastScreen().dump();
    session->mouseMove(*william, 18);
    ASSERT_TRUE(highlightOn(14, "William BRANDT"));
    ASSERT_TRUE(noteSays(highlightKeys, 15, 0));
    // Off the name again: the cells as they were.
    session->mouseMove(*william, 40);
    ASSERT_TRUE(e2e::screenShows(*session, noHighlight, "no highlight"));
    EXPECT_TRUE(coloured(session->lastScreen(), *william, 14, "William BRANDT", 15, 0));

    session->mouseClick(*william, 14);
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Worksheet for William BRANDT"));
    session->pressKeys({"BSpace"});
    ASSERT_TRUE(textAppears(*session, *william, 14, "William BRANDT"));
    session->pressKeys({"x"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
}

// Hans (RIN 1), his wife Lena and their children Paul, Olof (deleted) and
// Eva, past the header's count of 5; no mother known.
constexpr const char* damagedFamily = R"(
individual-count 5
person 1
  surname Weber
  given   Hans
  sex     M
person 2
  surname Weber
  given   Karl
  sex     M
person 3
  surname Roth
  given   Lena
  sex     F
person 4
  surname Weber
  given   Paul
  sex     M
person 5
  surname Weber
  given   Olof
  sex     D
person 6
  surname Weber
  given   Eva
  sex     F
marriage 1
  husband  2
  children 1
marriage 2
  husband  1
  wife     3
  children 6, 5, 4
)";

TEST_F(WorksheetLinks, NamesThatLeadNowhereAreSkippedAndSayWhy) {
    build(damagedFamily);
    ASSERT_TRUE(startAtIdentifyMenu());
    ASSERT_TRUE(onScreen(1));
    // Karl, Lena, Paul, and round to Karl: the mother's blank, Olof and Eva
    // are no links.
    const std::string steps[] = {"Karl WEBER", "Lena ROTH", "Paul WEBER", "Karl WEBER"};
    const int columns[] = {9, 9, 14, 9};
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        session->pressKeys({"Tab"});
        ASSERT_TRUE(highlightOn(columns[step], steps[step]));
    }
    // Into Lena's worksheet, where her children are the same.
    session->pressKeys({"Tab", "Enter"});
    ASSERT_TRUE(textShownSoon("Spouse: Hans WEBER"));
    session->pressKeys({"Home"});
    ASSERT_TRUE(textAppears(*session, 1, 29, "Worksheet for Lena ROTH"));
    const struct {
        const char* name;
        int column;
        const char* says;
    } clicks[] = {
        {"Olof WEBER", 14, "RIN 5 is deleted"},
        {"Eva WEBER", 14, "RIN 6 is not in the database"},
        {"___", 9, "No one is named here"},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        const std::optional<int> row = rowWith(session->lastScreen(), click.column, click.name);
        ASSERT_TRUE(row) << session->lastScreen().dump();
        session->mouseClick(*row, click.column + 1);
        const std::string says = click.says;
        ASSERT_TRUE(noteSays(says, 14, 4));
        EXPECT_EQ(
            session->lastScreen().text(24, 43 + static_cast<int>(says.size()), 38 - static_cast<int>(says.size())),
            std::string(38 - says.size(), ' '));
        EXPECT_TRUE(session->lastScreen().contains("Worksheet for Lena ROTH"));
    }
    // The next key takes the message away.
    session->pressKeys({"Up"});
    ASSERT_TRUE(noteSays(walkKeys, 15, 0));
    session->pressKeys({"BSpace"});
    ASSERT_TRUE(highlightOn(9, "Lena ROTH"));
    session->pressKeys({"Enter", "BSpace", "F1"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
}

}  // namespace
