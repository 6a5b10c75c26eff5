// The chart's layout: generations in columns (ancestors) or rows
// (descendants), the boxes of each in their order and apart, a child centred
// between its parents and a parent over its children, however uneven the
// tree, and a drawing of tens of thousands of boxes or thousands of
// generations laid out alike.
#include "document/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double generationGap = 4;
constexpr double boxGap = 1;

// A box measured by its lines: as wide as the longest and two more, as high
// as their count and two more.
BoxSize cellsOf(const DrawnBox& box) {
    std::size_t widest = 0;
    for (const std::string& line : box.lines) widest = std::max(widest, line.size());
    return {static_cast<double>(widest + 2), static_cast<double>(box.lines.size() + 2)};
}

std::size_t addBox(ChartDrawing& chart, int generation, int order, std::vector<std::string> lines = {"A name"}) {
    DrawnBox box;
    box.lines = std::move(lines);
    box.generation = generation;
    box.order = order;
    chart.boxes.push_back(std::move(box));
    return chart.boxes.size() - 1;
}

void join(ChartDrawing& chart, std::size_t from, std::size_t to) { chart.joins.push_back({from, to}); }

double alongStart(const ChartDrawing& chart, const BoxPlace& place) {
    return chart.direction == ChartDirection::ancestors ? place.y : place.x;
}
double alongSize(const ChartDrawing& chart, const BoxPlace& place) {
    return chart.direction == ChartDirection::ancestors ? place.height : place.width;
}
double centre(const ChartDrawing& chart, const BoxPlace& place) {
    return alongStart(chart, place) + alongSize(chart, place) / 2;
}
double depthStart(const ChartDrawing& chart, const BoxPlace& place) {
    return chart.direction == ChartDirection::ancestors ? place.x : place.y;
}

// What every layout must hold: each box its measured size; a generation's
// boxes at one depth, the generations in turn and apart; within one, the
// boxes in their order, each boxGap past the one before; every box within
// the layout, the first along at 0.
void expectTidy(const ChartDrawing& chart, const ChartLayout& layout) {
    ASSERT_EQ(layout.places.size(), chart.boxes.size());
    std::map<int, std::vector<std::size_t>> generations;
    double least = 1e300;
    for (std::size_t i = 0; i < chart.boxes.size(); ++i) {
        const BoxPlace& place = layout.places[i];
        const BoxSize size = cellsOf(chart.boxes[i]);
        ASSERT_EQ(place.width, size.width);
        ASSERT_EQ(place.height, size.height);
        ASSERT_LE(place.x + place.width, layout.width);
        ASSERT_LE(place.y + place.height, layout.height);
        least = std::min(least, alongStart(chart, place));
        generations[chart.boxes[i].generation].push_back(i);
    }
    EXPECT_EQ(least, 0);
    double generationEnd = -generationGap;
    for (auto& [generation, boxes] : generations) {
        std::stable_sort(boxes.begin(), boxes.end(),
                         [&](std::size_t a, std::size_t b) { return chart.boxes[a].order < chart.boxes[b].order; });
        const double depth = depthStart(chart, layout.places[boxes.front()]);
        ASSERT_EQ(depth, generationEnd + generationGap) << "generation " << generation;
        double deepest = 0;
        for (std::size_t at = 0; at < boxes.size(); ++at) {
            const BoxPlace& place = layout.places[boxes[at]];
            ASSERT_EQ(depthStart(chart, place), depth) << "box " << boxes[at];
            deepest = std::max(deepest, chart.direction == ChartDirection::ancestors ? place.width : place.height);
            if (at == 0) continue;
            const BoxPlace& before = layout.places[boxes[at - 1]];
            ASSERT_GE(alongStart(chart, place), alongStart(chart, before) + alongSize(chart, before) + boxGap)
                << "box " << boxes[at] << " after box " << boxes[at - 1];
        }
        generationEnd = depth + deepest;
    }
}

// Every box with children in the next generation stands centred on the
// first and last of them.
void expectCentred(const ChartDrawing& chart, const ChartLayout& layout) {
    std::map<std::size_t, std::vector<std::size_t>> children;
    std::vector<bool> hasParent(chart.boxes.size(), false);
    for (const DrawnJoin& j : chart.joins) {
        if (chart.boxes[j.to].generation != chart.boxes[j.from].generation + 1 || hasParent[j.to]) continue;
        hasParent[j.to] = true;
        children[j.from].push_back(j.to);
    }
    for (auto& [parent, kids] : children) {
        const auto [first, last] = std::minmax_element(kids.begin(), kids.end(), [&](std::size_t a, std::size_t b) {
            return chart.boxes[a].order < chart.boxes[b].order;
        });
        ASSERT_DOUBLE_EQ(centre(chart, layout.places[parent]),
                         (centre(chart, layout.places[*first]) + centre(chart, layout.places[*last])) / 2)
            << "box " << parent;
    }
}

ChartLayout laidOut(const ChartDrawing& chart) { return layoutChart(chart, cellsOf, generationGap, boxGap); }

// Four generations of ancestors, every one known: 15 boxes, numbered as a
// pedigree numbers them (1 the person, 2n and 2n+1 the parents of n).
ChartDrawing fullPedigree(int generations) {
    ChartDrawing chart;
    chart.direction = ChartDirection::ancestors;
    const int count = (1 << generations) - 1;
    for (int number = 1; number <= count; ++number) {
        int generation = 0;
        while ((2 << generation) <= number) ++generation;
        addBox(chart, generation, number - (1 << generation), {"Person " + std::to_string(number), "b. 1800"});
        if (number > 1) join(chart, static_cast<std::size_t>(number / 2 - 1), static_cast<std::size_t>(number - 1));
    }
    return chart;
}

TEST(ChartLayout, APedigreeHasEachChildBetweenItsParents) {
    const ChartDrawing chart = fullPedigree(4);
    const ChartLayout layout = laidOut(chart);
    expectTidy(chart, layout);
    expectCentred(chart, layout);
    // The oldest generation packed tight, the person in the middle.
    for (std::size_t i = 7; i < 15; ++i) EXPECT_EQ(layout.places[i].y, static_cast<double>(i - 7) * 5);
    EXPECT_EQ(centre(chart, layout.places[0]), layout.height / 2);
    EXPECT_EQ(layout.places[1].x, 10 + generationGap);  // "Person 1" and its borders, then the gap
}

// Uneven trees: a parent of three whose first child has four children and
// whose last has one, a wide box above narrow ones, a generation of boxes of
// many lines, a person with one parent known, and boxes without a parent in
// the chart (a parent whose child is not shown).
TEST(ChartLayout, UnevenTreesStayCentredAndApart) {
    struct Case {
        const char* what;
        ChartDrawing chart;
    };
    std::vector<Case> cases;
    {
        ChartDrawing chart;
        chart.direction = ChartDirection::descendants;
        const std::size_t top = addBox(chart, 0, 0);
        const std::size_t first = addBox(chart, 1, 0);
        const std::size_t middle = addBox(chart, 1, 1, {"X"});
        const std::size_t last = addBox(chart, 1, 2);
        join(chart, top, first);
        join(chart, top, middle);
        join(chart, top, last);
        for (int i = 0; i < 4; ++i) join(chart, first, addBox(chart, 2, i, {"Grandchild " + std::to_string(i)}));
        join(chart, last, addBox(chart, 2, 4));
        cases.push_back({"descendants, uneven", chart});
    }
    {
        ChartDrawing chart;
        chart.direction = ChartDirection::descendants;
        const std::size_t top =
            addBox(chart, 0, 0, {"A parent whose name runs on and on, wider than all its children"});
        join(chart, top, addBox(chart, 1, 0, {"A"}));
        join(chart, top, addBox(chart, 1, 1, {"B"}));
        cases.push_back({"a wide parent", chart});
    }
    {
        ChartDrawing chart;
        chart.direction = ChartDirection::ancestors;
        const std::size_t person = addBox(chart, 0, 0);
        const std::size_t father = addBox(chart, 1, 0, {"Father", "b. 1790", "d. 1850", "m. 1815"});
        join(chart, person, father);
        join(chart, father, addBox(chart, 2, 0, {"Grandfather"}));
        join(chart, father, addBox(chart, 2, 1, {"Grandmother", "of many", "lines", "of", "text"}));
        addBox(chart, 1, 1, {"A mother not joined"});
        addBox(chart, 2, 2, {"A box of no parent"});
        cases.push_back({"ancestors, one parent and boxes of none", chart});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartLayout layout = laidOut(c.chart);
        expectTidy(c.chart, layout);
        expectCentred(c.chart, layout);
    }
}

// Joins that do not go from one generation to the next, or to a box that
// another join reached first, place nothing: the layout is that of the
// chart without them.
TEST(ChartLayout, JoinsOutsideTheTreeMoveNothing) {
    ChartDrawing chart = fullPedigree(3);
    const ChartLayout before = laidOut(chart);
    join(chart, 0, 5);   // across two generations
    join(chart, 2, 3);   // a second child for an ancestor already placed
    join(chart, 4, 4);   // to itself
    join(chart, 0, 99);  // to no box
    const ChartLayout after = laidOut(chart);
    for (std::size_t i = 0; i < chart.boxes.size(); ++i) {
        EXPECT_EQ(after.places[i].x, before.places[i].x);
        EXPECT_EQ(after.places[i].y, before.places[i].y);
    }
}

// A large drawing: a pedigree of 15 generations (32,767 boxes), a
// descendant chart of 30,000 boxes of uneven families, and a line of
// 10,000 generations, which no recursion would survive.
TEST(ChartLayout, LargeDrawingsLayOutTidily) {
    {
        SCOPED_TRACE("pedigree of 15 generations");
        const ChartDrawing chart = fullPedigree(15);
        const ChartLayout layout = laidOut(chart);
        expectTidy(chart, layout);
        expectCentred(chart, layout);
    }
    {
        SCOPED_TRACE("descendants, 30,000 boxes");
        ChartDrawing chart;
        chart.direction = ChartDirection::descendants;
        std::uint32_t random = 12345;
        auto next = [&random] {
            random = random * 1103515245U + 12345U;
            return (random >> 16) & 0x7FFF;
        };
        std::vector<std::size_t> generation = {addBox(chart, 0, 0)};
        int depth = 0;
        while (chart.boxes.size() < 30000) {
            std::vector<std::size_t> following;
            ++depth;
            for (std::size_t parent : generation) {
                const unsigned children = next() % 5;
                for (unsigned c = 0; c < children && chart.boxes.size() < 30000; ++c) {
                    const std::size_t child =
                        addBox(chart, depth, static_cast<int>(following.size()), {std::string(1 + next() % 20, 'n')});
                    join(chart, parent, child);
                    following.push_back(child);
                }
            }
            if (following.empty()) following.push_back(addBox(chart, depth, 0));
            generation = std::move(following);
        }
        const ChartLayout layout = laidOut(chart);
        expectTidy(chart, layout);
        expectCentred(chart, layout);
    }
    {
        SCOPED_TRACE("10,000 generations");
        ChartDrawing chart;
        chart.direction = ChartDirection::descendants;
        addBox(chart, 0, 0);
        for (int g = 1; g < 10000; ++g) {
            join(chart, chart.boxes.size() - 1, addBox(chart, g, 0, {g % 2 == 0 ? "Even" : "Odd generation"}));
        }
        const ChartLayout layout = laidOut(chart);
        expectTidy(chart, layout);
        expectCentred(chart, layout);
    }
}

}  // namespace
