#include "document/drawing.h"

#include <algorithm>
#include <numeric>
#include <utility>

std::pair<std::size_t, std::size_t> lineCapitals(const DrawnBox& box, std::size_t line) {
    if (line == 0) return {box.capitalsFrom, box.capitalsTo};
    for (const LineCapitals& capitals : box.laterCapitals) {
        if (capitals.line == line) return {capitals.from, capitals.to};
    }
    return {std::string::npos, std::string::npos};
}

namespace {

// A subtree's outline, generation by generation: the least start and the
// greatest end of its boxes along the generation, the farthest generation
// first and the subtree's own box last, so that a parent adds its box at the
// back. Its values are the owner's frame less offset, so that a subtree
// moves by changing offset alone.
struct Outline {
    std::vector<std::pair<double, double>> spans;  // start, end; farthest generation first
    double offset = 0;

    std::size_t depth() const { return spans.size(); }
    // The span k generations on from the subtree's own box, in the owner's frame.
    double start(std::size_t k) const { return spans[spans.size() - 1 - k].first + offset; }
    double end(std::size_t k) const { return spans[spans.size() - 1 - k].second + offset; }
};

// The least move of next along the generation that keeps each of its boxes
// gap past the outline's at every generation both reach.
double clearance(const Outline& placed, const Outline& next, double gap) {
    double move = 0;
    bool first = true;
    const std::size_t shared = std::min(placed.depth(), next.depth());
    for (std::size_t k = 0; k < shared; ++k) {
        const double need = placed.end(k) + gap - next.start(k);
        if (first || need > move) move = need;
        first = false;
    }
    return move;
}

// next folded into placed: the deeper of the two kept as the whole, the
// other's generations merged into it. Costs the shallower's depth.
Outline merged(Outline placed, Outline next) {
    if (next.depth() > placed.depth()) std::swap(placed, next);
    const std::size_t shared = next.depth();
    for (std::size_t k = 0; k < shared; ++k) {
        auto& span = placed.spans[placed.spans.size() - 1 - k];
        span.first = std::min(span.first + placed.offset, next.start(k)) - placed.offset;
        span.second = std::max(span.second + placed.offset, next.end(k)) - placed.offset;
    }
    return placed;
}

}  // namespace

// A tidy tree: each box's subtree laid out first, its boxes of the next
// generation one after another in their order, each moved on only as far as
// the outlines of those before it require, and the box centred on the first
// and last of them. A subtree moves whole, by an offset applied on the way
// back down, and outlines merge at the cost of the shallower one, so the
// whole layout is linear in the boxes after the sort of the joins.
ChartLayout layoutChart(const ChartDrawing& chart, const BoxMeasure& measure, double generationGap, double boxGap) {
    const std::size_t count = chart.boxes.size();
    ChartLayout layout;
    layout.places.resize(count);
    if (count == 0) return layout;
    const bool across = chart.direction != ChartDirection::descendants;
    auto generationOf = [&](std::size_t box) { return std::max(0, chart.boxes[box].generation); };
    auto earlier = [&](std::size_t a, std::size_t b) {
        const DrawnBox& first = chart.boxes[a];
        const DrawnBox& second = chart.boxes[b];
        if (generationOf(a) != generationOf(b)) return generationOf(a) < generationOf(b);
        return first.order < second.order;
    };

    std::vector<double> along(count);  // a box's size along its generation
    std::vector<double> depthOf(count);
    int generations = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const BoxSize size = measure(chart.boxes[i]);
        layout.places[i].width = size.width;
        layout.places[i].height = size.height;
        along[i] = across ? size.height : size.width;
        depthOf[i] = across ? size.width : size.height;
        generations = std::max(generations, generationOf(i) + 1);
    }

    // The tree: a box's parent in it is the first box joined to it from the
    // generation before; a box without one is a root.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> treeParent(count, none);
    for (const DrawnJoin& join : chart.joins) {
        if (join.from >= count || join.to >= count || join.from == join.to) continue;
        if (generationOf(join.to) != generationOf(join.from) + 1 || treeParent[join.to] != none) continue;
        treeParent[join.to] = join.from;
    }
    // Each box's children, in their order, as ranges of one array.
    std::vector<std::size_t> sorted(count);
    std::iota(sorted.begin(), sorted.end(), std::size_t{0});
    std::stable_sort(sorted.begin(), sorted.end(), earlier);
    std::vector<std::size_t> firstChild(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (treeParent[i] != none) ++firstChild[treeParent[i] + 1];
    }
    std::partial_sum(firstChild.begin(), firstChild.end(), firstChild.begin());
    std::vector<std::size_t> children(firstChild[count]);
    std::vector<std::size_t> filled(firstChild.begin(), firstChild.end() - 1);
    std::vector<std::size_t> roots;
    for (std::size_t box : sorted) {
        if (treeParent[box] == none) {
            roots.push_back(box);
        } else {
            children[filled[treeParent[box]]++] = box;
        }
    }

    // Up: every subtree laid out in its own frame, children before parents,
    // without recursion (a chart may run to thousands of generations).
    std::vector<double> start(count, 0);  // the box's start in its subtree's frame
    std::vector<double> moved(count, 0);  // the subtree's frame in its parent's
    std::vector<Outline> outlines(count);
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // box, next child
    for (std::size_t root : roots) {
        stack.emplace_back(root, firstChild[root]);
        while (!stack.empty()) {
            const std::size_t box = stack.back().first;
            if (stack.back().second < firstChild[box + 1]) {
                const std::size_t child = children[stack.back().second++];
                stack.emplace_back(child, firstChild[child]);
                continue;
            }
            const std::size_t first = firstChild[box];
            const std::size_t last = firstChild[box + 1];
            Outline outline;
            if (first == last) {
                start[box] = 0;
            } else {
                outline = std::move(outlines[children[first]]);
                for (std::size_t at = first + 1; at < last; ++at) {
                    const std::size_t child = children[at];
                    Outline next = std::move(outlines[child]);
                    moved[child] = clearance(outline, next, boxGap);
                    next.offset += moved[child];
                    outline = merged(std::move(outline), std::move(next));
                }
                const std::size_t a = children[first];
                const std::size_t b = children[last - 1];
                const double centre = (moved[a] + start[a] + along[a] / 2 + moved[b] + start[b] + along[b] / 2) / 2;
                start[box] = centre - along[box] / 2;
            }
            outline.spans.emplace_back(start[box] - outline.offset, start[box] + along[box] - outline.offset);
            outlines[box] = std::move(outline);
            stack.pop_back();
        }
    }

    // The roots one after another, each clear of those before it at every
    // generation: a forest outline by generation, each root's merged in.
    std::vector<std::pair<double, double>> forest(static_cast<std::size_t>(generations));
    std::vector<bool> reached(static_cast<std::size_t>(generations), false);
    std::vector<double> origin(count, 0);  // a subtree's frame in the chart
    for (std::size_t root : roots) {
        const Outline& outline = outlines[root];
        const auto generation = static_cast<std::size_t>(generationOf(root));
        double move = 0;
        bool any = false;
        for (std::size_t k = 0; k < outline.depth() && generation + k < forest.size(); ++k) {
            if (!reached[generation + k]) continue;
            const double need = forest[generation + k].second + boxGap - outline.start(k);
            if (!any || need > move) move = need;
            any = true;
        }
        origin[root] = move;
        for (std::size_t k = 0; k < outline.depth() && generation + k < forest.size(); ++k) {
            auto& span = forest[generation + k];
            const double spanStart = outline.start(k) + move;
            const double spanEnd = outline.end(k) + move;
            span.first = reached[generation + k] ? std::min(span.first, spanStart) : spanStart;
            span.second = reached[generation + k] ? std::max(span.second, spanEnd) : spanEnd;
            reached[generation + k] = true;
        }
        outlines[root] = {};
    }

    // Down: each box where its frames put it, from the roots on.
    double least = 0;
    bool anyPlaced = false;
    std::vector<double> position(count, 0);
    std::vector<std::size_t> pending(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
        const std::size_t box = pending.back();
        pending.pop_back();
        position[box] = origin[box] + start[box];
        if (!anyPlaced || position[box] < least) least = position[box];
        anyPlaced = true;
        for (std::size_t at = firstChild[box]; at < firstChild[box + 1]; ++at) {
            const std::size_t child = children[at];
            origin[child] = origin[box] + moved[child];
            pending.push_back(child);
        }
    }

    // Each generation a column (or a row) as deep as its deepest box.
    std::vector<double> generationStart(static_cast<std::size_t>(generations), 0);
    std::vector<double> generationDepth(static_cast<std::size_t>(generations), 0);
    for (std::size_t i = 0; i < count; ++i) {
        auto& depth = generationDepth[static_cast<std::size_t>(generationOf(i))];
        depth = std::max(depth, depthOf[i]);
    }
    for (std::size_t g = 1; g < generationStart.size(); ++g) {
        generationStart[g] = generationStart[g - 1] + generationDepth[g - 1] + generationGap;
    }
    for (std::size_t i = 0; i < count; ++i) {
        BoxPlace& place = layout.places[i];
        const double alongAt = position[i] - least;
        const double depthAt = generationStart[static_cast<std::size_t>(generationOf(i))];
        place.x = across ? depthAt : alongAt;
        place.y = across ? alongAt : depthAt;
        layout.width = std::max(layout.width, place.x + place.width);
        layout.height = std::max(layout.height, place.y + place.height);
    }
    return layout;
}
