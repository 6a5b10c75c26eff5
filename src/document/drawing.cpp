#include "document/drawing.h"

#include <algorithm>
#include <numeric>

ChartLayout layoutChart(const ChartDrawing& chart, const BoxMeasure& measure, double generationGap, double boxGap) {
    ChartLayout layout;
    layout.places.resize(chart.boxes.size());
    int generations = 0;
    for (const DrawnBox& box : chart.boxes) generations = std::max(generations, box.generation + 1);
    // Each generation's boxes in their order, one after another along it.
    std::vector<std::vector<std::size_t>> byGeneration(static_cast<std::size_t>(generations));
    for (std::size_t i = 0; i < chart.boxes.size(); ++i) {
        byGeneration[static_cast<std::size_t>(std::max(0, chart.boxes[i].generation))].push_back(i);
    }
    const bool across = chart.direction == ChartDirection::ancestors;
    double generationStart = 0;
    for (std::vector<std::size_t>& boxes : byGeneration) {
        std::stable_sort(boxes.begin(), boxes.end(),
                         [&](std::size_t a, std::size_t b) { return chart.boxes[a].order < chart.boxes[b].order; });
        double along = 0;
        double depth = 0;
        for (std::size_t i : boxes) {
            const BoxSize size = measure(chart.boxes[i]);
            BoxPlace& place = layout.places[i];
            place.width = size.width;
            place.height = size.height;
            place.x = across ? generationStart : along;
            place.y = across ? along : generationStart;
            along += (across ? size.height : size.width) + boxGap;
            depth = std::max(depth, across ? size.width : size.height);
            layout.width = std::max(layout.width, place.x + place.width);
            layout.height = std::max(layout.height, place.y + place.height);
        }
        generationStart += depth + generationGap;
    }
    return layout;
}
