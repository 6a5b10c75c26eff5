#include "platform/drawnpage.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using CellRun = std::tuple<int, int, int>;  // row, column, count

std::vector<CellRun> changedRuns(DrawnPage& drawn, const VideoPage& page) {
    std::vector<CellRun> runs;
    sendChangedRuns(drawn, page, [&runs](int row, int column, int count) { runs.emplace_back(row, column, count); });
    return runs;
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

}  // namespace
