// A chart's drawing laid out and drawn as text: a pedigree of 15 generations
// (32,767 boxes) and a descendant chart of 30,000 boxes of families of one to
// four children laid out, and a pedigree of 8 generations (255 boxes) drawn
// in the code page's lines at 80 columns.
#include "document/drawing.h"
#include "render/textstructure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Returns the new box's index, not a reference, because a later push_back may move the boxes;
// joins are made of these indices. Numbers (rin) follow the order of adding and start at 1.
std::size_t addBox(ChartDrawing& chart, int generation, int order, std::string name) {
    DrawnBox box;
    // \224 is one byte, so this line counts as 24 characters, longer than any name given here.
    box.lines = {std::move(name), "b. 12 Mar 1821, G\224teborg"};
    box.generation = generation;
    box.order = order;
    box.rin = static_cast<std::int32_t>(chart.boxes.size() + 1);
    chart.boxes.push_back(std::move(box));
    return chart.boxes.size() - 1;
}

// Person n has parents 2n and 2n + 1 and stands at index n - 1, so each join can be worked out
// from the number alone.
ChartDrawing pedigree(int generations) {
    ChartDrawing chart;
    chart.direction = ChartDirection::ancestors;
    for (int number = 1; number < (1 << generations); ++number) {
        // Finds the highest power of two not above number: 5 passes 2 and 4 but not 8, so it gets
        // generation 2 and order 5 - 4 = 1, and is joined from index 1 (person 2) to index 4.
        int generation = 0;
        while ((2 << generation) <= number) ++generation;
        addBox(chart, generation, number - (1 << generation), "Ancestor " + std::to_string(number));
        if (number > 1)
            chart.joins.push_back({static_cast<std::size_t>(number / 2 - 1), static_cast<std::size_t>(number - 1)});
    }
    return chart;
}

// Grows one generation at a time until count is reached, which may cut the last family short. The
// founder is added whatever the count.
ChartDrawing descendants(std::size_t count) {
    ChartDrawing chart;
    chart.direction = ChartDirection::descendants;
    std::vector<std::size_t> generation = {addBox(chart, 0, 0, "Founder")};
    for (int depth = 1; chart.boxes.size() < count; ++depth) {
        std::vector<std::size_t> next;
        for (std::size_t parent : generation) {
            // Varies family size without randomness, so every run draws the same chart: the
            // founder (index 0, depth 1) gets 1 + 1 % 4 = 2 children. At least one child each
            // keeps a generation from running empty, which would make the outer loop endless.
            const std::size_t children = 1 + (parent * 7 + static_cast<std::size_t>(depth)) % 4;
            for (std::size_t c = 0; c < children && chart.boxes.size() < count; ++c) {
                const std::size_t child = addBox(chart, depth, static_cast<int>(next.size()), "Child");
                chart.joins.push_back({parent, child});
                next.push_back(child);
            }
        }
        generation = std::move(next);
    }
    return chart;
}

// Two cells are added each way: a 24-character widest line over two lines gives 26 by 4.
BoxSize cells(const DrawnBox& box) {
    std::size_t widest = 0;
    for (const std::string& line : box.lines) widest = std::max(widest, line.size());
    return {static_cast<double>(widest + 2), static_cast<double>(box.lines.size() + 2)};
}

void layoutPedigreeOf15Generations(benchmark::State& state) {
    // Built before the loop, so only the layout is timed.
    const ChartDrawing chart = pedigree(15);
    for (auto _ : state) benchmark::DoNotOptimize(layoutChart(chart, cells, 4, 1));
}
BENCHMARK(layoutPedigreeOf15Generations)->Unit(benchmark::kMillisecond);

void layoutDescendantsOf30000Boxes(benchmark::State& state) {
    const ChartDrawing chart = descendants(30000);
    for (auto _ : state) benchmark::DoNotOptimize(layoutChart(chart, cells, 3, 2));
}
BENCHMARK(layoutDescendantsOf30000Boxes)->Unit(benchmark::kMillisecond);

void drawPedigreeOf8GenerationsAsText(benchmark::State& state) {
    const ChartDrawing chart = pedigree(8);
    for (auto _ : state) benchmark::DoNotOptimize(drawingLines(chart, 80));
}
BENCHMARK(drawPedigreeOf8GenerationsAsText)->Unit(benchmark::kMillisecond);

}  // namespace
