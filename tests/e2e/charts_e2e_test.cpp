// The charts on the screen in a real terminal: P, D and W in the read-back
// of a worksheet, the names on a chart as links, Backspace back through the
// views, O sending the view shown to a file, and F4 in the name list
// relating two people.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "pdf_readback.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::coloured;
using e2e::Screen;
using e2e::textAppears;
using e2e::textShown;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

const std::string viewKeys = "P/D/W - view  O - output";
const std::string walkKeys = "Tab - next name  Backspace - back";
// Nothing to go back to yet; a name highlighted as well, so that Enter opens it.
const std::string tabKey = "Tab - next name";
const std::string highlightKeys = "Tab - next name  Esc - leave";
const std::string heinrich = "Heinrich Wilhelm BRANDT";
const std::string anna = "Anna Katharina MÜLLER";

// The text of the highlight (14 on 4) on rows 1 to 23, row by row; empty
// when there is none.
std::string highlightedText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const e2e::Cell& cell = screen.at(row, column);
            if (cell.foreground == 14 && cell.background == 4) text += cell.glyph;
        }
    }
    return text;
}

class ChartViews : public testing::Test, public e2e::ProgramRun {
protected:
    void SetUp() override {
        buildFixture(folder.path().string(), e2e::sampleFamily());
        ASSERT_TRUE(startAtIdentifyMenu());
    }

    // The RIN's worksheet on the screen with its notes, at its closing prompt.
    AssertionResult onScreen(int rin) {
        if (auto menu = e2e::toOutputMenu(*session, rin); !menu) return menu;
        session->pressKeys({"1"});
        if (auto notes = e2e::answerNotes(*session, "Enter", 15, 0); !notes) return notes;
        return textAppears(*session, 24, 30, "Hit <Enter>");
    }

    // The report's title on the screen, and row 24 naming the keys on both
    // sides of the prompt.
    AssertionResult viewShows(const std::string& title, const std::string& walkNote = walkKeys) {
        if (auto shown = textShown(*session, title); !shown) return shown;
        if (auto keys = textAppears(*session, 24, 1, viewKeys + "     Hit <Enter>  " + walkNote); !keys) return keys;
        return coloured(session->lastScreen(), 24, 30, "Hit <Enter>", 14, 4);
    }

    // The command line's output of the same report.
    std::string commandLine(const std::string& arguments) {
        return commandOutput(std::string(KINSCRIBE_BINARY) + " " + arguments);
    }
};

TEST_F(ChartViews, PDAndWSwitchTheViewAndBackspaceGoesBackThroughThem) {
    ASSERT_TRUE(onScreen(1));
    // The worksheet at its stop, the keys named from the start.
    ASSERT_TRUE(viewShows("Hit <Enter>", tabKey));
    EXPECT_FALSE(session->lastScreen().contains("Worksheet for " + heinrich));
    // Each view opens at its first line, its title on row 1.
    session->pressKeys({"p"});
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Pedigree of " + heinrich));
    ASSERT_TRUE(viewShows("Pedigree of " + heinrich));
    session->pressKeys({"D"});
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Descendants of " + heinrich));
    ASSERT_TRUE(viewShows("Descendants of " + heinrich));
    session->pressKeys({"End", "w"});
    ASSERT_TRUE(textAppears(*session, 1, 22, "Worksheet for " + heinrich));
    ASSERT_TRUE(viewShows("Worksheet for " + heinrich));

    // Backspace: each as it was left, the descendants at their end.
    session->pressKeys({"BSpace"});
    ASSERT_TRUE(viewShows("1.8 Ingrid BRANDT"));
    EXPECT_FALSE(session->lastScreen().contains("Descendants of " + heinrich));
    session->pressKeys({"BSpace"});
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Pedigree of " + heinrich));
    session->pressKeys({"BSpace", "Home"});
    ASSERT_TRUE(textAppears(*session, 1, 22, "Worksheet for " + heinrich));
    // At the start Backspace does nothing more; Esc ends the read-back.
    session->pressKeys({"BSpace", "Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    EXPECT_TRUE(e2e::leavesCleanly(*session));
}

TEST_F(ChartViews, TheNamesOnAChartLeadToThatPersonsChartAndBack) {
    ASSERT_TRUE(onScreen(1));
    for (const std::string& view : {std::string("Pedigree of "), std::string("Descendants of ")}) {
        SCOPED_TRACE(view);
        session->pressKeys({view == "Pedigree of " ? "p" : "d", "Home"});
        ASSERT_TRUE(viewShows(view + heinrich));
        // Tab to the first name on the chart that is not Heinrich's.
        std::string name;
        for (int tab = 0; tab < 8 && (name.empty() || name == heinrich); ++tab) {
            const std::string before = name;
            session->pressKeys({"Tab"});
            ASSERT_TRUE(e2e::screenShows(
                *session,
                [&](const Screen& screen) {
                    name = highlightedText(screen);
                    return !name.empty() && (tab == 0 || name != before);
                },
                "the next name highlighted"));
        }
        ASSERT_NE(name, heinrich);
        const Screen left = session->lastScreen();
        session->pressKeys({"Enter", "Home"});
        ASSERT_TRUE(viewShows(view + name));
        // Backspace: the chart as it was left, its highlight included.
        session->pressKeys({"BSpace"});
        ASSERT_TRUE(e2e::screenBecomes(*session, left, true));
    }
    session->pressKeys({"BSpace", "BSpace", "Home"});
    ASSERT_TRUE(textAppears(*session, 1, 22, "Worksheet for " + heinrich));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
}

TEST_F(ChartViews, OSendsTheViewShownToAFileAndShowsItAgain) {
    ASSERT_TRUE(onScreen(1));
    session->pressKeys({"p"});
    ASSERT_TRUE(viewShows("Pedigree of " + heinrich));
    // A chart has no notes to ask about.
    session->pressKeys({"o"});
    ASSERT_TRUE(e2e::nameFile(*session, "pedigree.txt"));
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    EXPECT_TRUE(coloured(session->lastScreen(), 12, 20, "Writing to file: ", 14, 4));
    EXPECT_FALSE(session->lastScreen().contains("Print Notes?"));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(viewShows("Pedigree of " + heinrich));
    const std::string db = folder.path().string();
    EXPECT_EQ(e2e::fileBytes(folder.path() / "pedigree.txt"), commandLine("pedigree --encoding=cp437 " + db + " 1"));

    // The worksheet's asks about its notes.
    session->pressKeys({"W", "O"});
    ASSERT_TRUE(e2e::nameFile(*session, "worksheet.txt"));
    ASSERT_TRUE(e2e::answerNotes(*session, "n", 7, 1));
    ASSERT_TRUE(textAppears(*session, 12, 20, "Writing to file: "));
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    session->pressKeys({"Enter", "Home"});
    ASSERT_TRUE(textAppears(*session, 1, 22, "Worksheet for " + heinrich));
    EXPECT_EQ(e2e::fileBytes(folder.path() / "worksheet.txt"),
              commandLine("worksheet --no-notes --encoding=cp437 " + db + " 1"));

    // Cancel in the output menu: the view again, nothing written.
    session->pressKeys({"d", "Home", "o"});
    ASSERT_TRUE(textShown(*session, "4.  Cancel"));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(viewShows("Descendants of " + heinrich));
    session->pressKeys({"x"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
}

TEST_F(ChartViews, F4InTheNameListMarksAPersonAndRelatesTheNext) {
    session->pressKeys({"F3"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 42 of 42 match"));
    EXPECT_TRUE(coloured(session->lastScreen(), 25, 34, "F4 - Kin", 14, 4));
    session->typeText("muller anna");
    ASSERT_TRUE(textAppears(*session, 24, 1, " 1 of 42 match"));
    session->pressKeys({"F4"});
    ASSERT_TRUE(textAppears(*session, 24, 34, "Marked: " + anna));
    EXPECT_EQ(session->lastScreen().text(4, 1, 7), "►MÜLLER");

    for (int i = 0; i < 11; ++i) session->pressKeys({"BSpace"});
    session->typeText("heinrich brandt");
    ASSERT_TRUE(textAppears(*session, 24, 1, " 1 of 42 match"));
    EXPECT_EQ(session->lastScreen().text(4, 1, 7), " BRANDT");
    session->pressKeys({"F4"});
    ASSERT_TRUE(e2e::textOnRow(*session, 1, "Relationship of " + anna + " and " + heinrich));
    ASSERT_TRUE(viewShows("Relationship of " + anna + " and " + heinrich, tabKey));
    EXPECT_TRUE(textShown(*session, heinrich + " is the husband of " + anna));
    // A name on the paths leads to that person's worksheet, and back.
    session->pressKeys({"Tab"});
    std::string name;
    ASSERT_TRUE(e2e::screenShows(
        *session, [&name](const Screen& screen) { return !(name = highlightedText(screen)).empty(); },
        "a name highlighted"));
    EXPECT_TRUE(name == anna || name == heinrich) << name;
    session->pressKeys({"Enter", "Home"});
    ASSERT_TRUE(textShown(*session, "Worksheet for " + name));
    session->pressKeys({"BSpace"});
    ASSERT_TRUE(viewShows("Relationship of " + anna + " and " + heinrich, highlightKeys));
    // P: the pedigree of the first of the two.
    session->pressKeys({"P"});
    ASSERT_TRUE(viewShows("Pedigree of " + anna));
    session->pressKeys({"BSpace"});
    ASSERT_TRUE(viewShows("Relationship of " + anna + " and " + heinrich, highlightKeys));

    // Esc: the list as it was, the mark kept.
    session->pressKeys({"Escape"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 1 of 42 match"));
    EXPECT_EQ(session->lastScreen().text(24, 34, 29), "Marked: " + anna);
    for (int i = 0; i < 15; ++i) session->pressKeys({"BSpace"});
    session->typeText("muller anna");
    ASSERT_TRUE(textAppears(*session, 24, 1, " 1 of 42 match"));
    // F4 on the one marked unmarks.
    session->pressKeys({"F4"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 1 of 42 match" + std::string(66, ' ')));
    EXPECT_EQ(session->lastScreen().text(4, 1, 7), " MÜLLER");
    session->pressKeys({"Escape"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    EXPECT_TRUE(e2e::leavesCleanly(*session));
}

// --- A larger terminal ---------------------------------------------------------------

// The descendants of Anna Katharina MÜLLER: 30 lines, more than the 23 rows
// of an 80 x 25 read-back.
class ChartOnALargerTerminal : public testing::Test, public e2e::ProgramRun {
protected:
    void SetUp() override { buildFixture(folder.path().string(), e2e::sampleFamily()); }

    // From the identify menu: the name list, Anna's worksheet and D.
    AssertionResult descendantsOfAnna(int columns, int rows) {
        e2e::readWholePane(*session, columns, rows);
        session->pressKeys({"F3"});
        if (auto listed = textAppears(*session, rows - 1, 1, " 42 of 42 match"); !listed) return listed;
        session->typeText("muller anna");
        if (auto found = textAppears(*session, rows - 1, 1, " 1 of 42 match"); !found) return found;
        session->pressKeys({"Enter"});
        if (auto shown = e2e::textOnRow(*session, 1, "Worksheet for " + anna); !shown) return shown;
        session->pressKeys({"d"});
        return e2e::textOnRow(*session, 1, "Descendants of " + anna);
    }

    // The read-back filling a pane of columns x rows, cell by cell from the
    // chart's top row on: its lines as the command line writes them (the
    // 80 columns of each, blanks after them), blank rows after its end, the
    // keys' row second from the bottom and a blank row under it.
    AssertionResult chartFills(int columns, int rows, int top = 0) {
        std::istringstream output(
            commandOutput(std::string(KINSCRIBE_BINARY) + " descendants " + folder.path().string() + " 2"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(output, line);) lines.push_back(line);
        Screen expected = e2e::blankScreen(1, rows, columns);
        for (int row = 1; row <= rows - 2; ++row) {
            const auto line = static_cast<std::size_t>(top + row - 1);
            if (line < lines.size()) e2e::paint(expected, row, 1, lines[line], 7, 1);
        }
        e2e::paint(expected, rows - 1, 1, viewKeys, 7, 1);
        e2e::paint(expected, rows - 1, 30, "Hit <Enter>", 14, 4);
        e2e::paint(expected, rows - 1, 43, walkKeys, 7, 1);
        if (auto same = e2e::screenBecomes(*session, expected); !same) return same;
        if (!e2e::cursorIsAt(*session, rows - 1, 41)) return AssertionFailure() << "the cursor is not after the prompt";
        return AssertionSuccess();
    }
};

// At 120 x 40 the chart is read back whole, needing no scrolling; the menus
// around it stay 80 x 25, centred.
TEST_F(ChartOnALargerTerminal, IsReadBackOnTheWholePane) {
    ASSERT_TRUE(startAtIdentifyMenuIn(120, 40));
    ASSERT_TRUE(descendantsOfAnna(120, 40));
    EXPECT_TRUE(chartFills(120, 40));
    session->pressKeys({"Down"});  // nothing below to scroll to
    EXPECT_TRUE(chartFills(120, 40));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(textAppears(*session, 39, 1, " 1 of 42 match"));
    session->pressKeys({"Escape"});
    e2e::readCentredScreen(*session, 120, 40);
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::leavesCleanly(*session));
}

// A resize while the chart is read back draws it at the new size from the
// same top row, or from the first where all of it has room; at 80 x 25
// again it is as before.
TEST_F(ChartOnALargerTerminal, AResizeRedrawsTheReadBack) {
    ASSERT_TRUE(startAtIdentifyMenu());
    ASSERT_TRUE(descendantsOfAnna(80, 25));
    session->pressKeys({"Down", "Down"});
    ASSERT_TRUE(chartFills(80, 25, 2));
    for (const auto& [columns, rows] : {std::pair{120, 40}, {80, 25}, {100, 30}, {70, 20}, {80, 25}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        session->resize(columns, rows);
        e2e::readWholePane(*session, columns, rows);
        if (columns < 80 || rows < 25) {
            EXPECT_TRUE(textShown(*session, "80 x 25"));
            continue;
        }
        EXPECT_TRUE(chartFills(columns, rows, rows >= 30 + 2 ? 0 : 2));
    }
    session->pressKeys({"Escape"});
    ASSERT_TRUE(textAppears(*session, 24, 1, " 1 of 42 match"));
}

}  // namespace
