#include "platform/drawnpage.h"
#include "platform/sizenotice.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using CellRun = std::tuple<int, int, int>;  // row, column, count

std::vector<CellRun> changedRuns(DrawnPage& drawn, const PageCells& page) {
    std::vector<CellRun> runs;
    sendChangedRuns(drawn, page, [&runs](int row, int column, int count) { runs.emplace_back(row, column, count); });
    return runs;
}

std::vector<CellRun> changedRuns(DrawnPage& drawn, VideoPage& page) {
    return changedRuns(drawn, PageCells{page.data()});
}

// Whole rows at first; then only the cells whose glyph or colour changed, a
// run of neighbours at a time, up to the row's last column; nothing once
// they are drawn.
TEST(DrawnPageTest, OnlyTheRunsOfChangedCellsAreSent) {
    DrawnPage drawn;
    VideoPage page{};
    std::vector<CellRun> all;
    for (int row = 0; row < screenRows; ++row) all.emplace_back(row, 0, screenColumns);
    EXPECT_EQ(changedRuns(drawn, page), all);
    EXPECT_EQ(changedRuns(drawn, page), std::vector<CellRun>{});

    auto at = [&page](int row, int column) -> Cell& {
        return page[static_cast<std::size_t>(row * screenColumns + column)];
    };
    at(0, 3).glyph = 'A';
    at(0, 4).glyph = 'B';
    at(0, 5).attribute = 0x1E;
    at(0, 7).glyph = 'C';
    at(2, 79).glyph = 'D';
    at(3, 0).glyph = 'E';
    EXPECT_EQ(changedRuns(drawn, page), (std::vector<CellRun>{{0, 3, 3}, {0, 7, 1}, {2, 79, 1}, {3, 0, 1}}));
    EXPECT_EQ(changedRuns(drawn, page), std::vector<CellRun>{});

    drawn.redrawAll = true;
    EXPECT_EQ(changedRuns(drawn, page), all);
}

// The screen where the terminal has room for it, centred in a larger one and
// drawn whole again after a move or the notice; the notice where it has not.
TEST(DrawnPageTest, TheScreenIsPlacedOrTheNoticeShown) {
    struct Step {
        int rows, columns;
        bool placed;
        int originRow, originColumn;
        bool redrawAll;
    };
    const Step steps[] = {
        {25, 80, true, 0, 0, false},  {30, 90, true, 2, 5, true},   {30, 90, true, 2, 5, false},
        {24, 90, false, 2, 5, false}, {30, 79, false, 2, 5, false}, {30, 90, true, 2, 5, true},
        {25, 80, true, 0, 0, true},
    };
    DrawnPage drawn;
    drawn.redrawAll = false;
    for (const Step& step : steps) {
        EXPECT_EQ(placeScreen(drawn, step.rows, step.columns), step.placed) << step.rows << " x " << step.columns;
        EXPECT_EQ(drawn.tooSmall, !step.placed) << step.rows << " x " << step.columns;
        EXPECT_EQ(drawn.origin.row, step.originRow) << step.rows << " x " << step.columns;
        EXPECT_EQ(drawn.origin.column, step.originColumn) << step.rows << " x " << step.columns;
        EXPECT_EQ(drawn.redrawAll, step.redrawAll) << step.rows << " x " << step.columns;
        drawn.redrawAll = false;
    }
}

// The terminal page stands at the terminal's corner; a switch to the PC's
// screen or a page of another size draws every cell again, its rows whole.
TEST(DrawnPageTest, TheTerminalPageFillsTheTerminalAndASwitchRedrawsAll) {
    std::vector<Cell> cells(40 * 120);
    const PageCells terminalPage{cells.data(), 40, 120};
    DrawnPage drawn;
    ASSERT_TRUE(placeScreen(drawn, 40, 120, terminalPage));
    EXPECT_EQ(drawn.origin.row, 0);
    EXPECT_EQ(drawn.origin.column, 0);
    EXPECT_EQ(drawn.origin.rows, 40);
    EXPECT_EQ(drawn.origin.columns, 120);
    const std::vector<CellRun> runs = changedRuns(drawn, terminalPage);
    ASSERT_EQ(runs.size(), 40u);
    EXPECT_EQ(runs.back(), (CellRun{39, 0, 120}));

    VideoPage page{};
    ASSERT_TRUE(placeScreen(drawn, 40, 120));
    EXPECT_TRUE(drawn.redrawAll);
    EXPECT_EQ(drawn.origin.row, 7);
    EXPECT_EQ(drawn.origin.column, 20);
    EXPECT_EQ(changedRuns(drawn, page).size(), static_cast<std::size_t>(screenRows));
    // A page of another size is drawn whole, though it stands where the last did.
    drawn.redrawAll = false;
    std::vector<Cell> taller(26 * 80);
    EXPECT_EQ(changedRuns(drawn, PageCells{taller.data(), 26, 80}).size(), 26u);
}

// The notice as the window shows it: wrapped to its width, cut to its rows
// and, where a word is wider than the window, to its columns.
TEST(DrawnPageTest, TheNoticeFitsTheWindow) {
    EXPECT_EQ(tooSmallNoticeLines(60, 10),
              (std::vector<std::string>{"Kinscribe needs a terminal of at least 80 x 25; this one is",
                                        "60 x 10. Please make it larger."}));
    EXPECT_EQ(tooSmallNoticeLines(60, 1),
              (std::vector<std::string>{"Kinscribe needs a terminal of at least 80 x 25; this one is"}));
    EXPECT_EQ(tooSmallNoticeLines(6, 3), (std::vector<std::string>{"Kinscr", "needs", "a"}));
    EXPECT_TRUE(tooSmallNoticeLines(6, 0).empty());
}

}  // namespace
