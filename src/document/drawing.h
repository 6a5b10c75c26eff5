// A chart as a drawing: boxes that hold lines of text, joined by lines, and
// the layout that places them by each box's generation and order. The
// renderers measure a box in their own units (character cells, points) and
// draw what the layout places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A surname in capitals in a line after a box's first: a spouse's ("+ Anna
// BERG"), its line and its bytes there, as DrawnBox::capitalsFrom.
struct LineCapitals {
    std::size_t line = 0;
    std::size_t from = 0;
    std::size_t to = 0;
    bool operator==(const LineCapitals&) const = default;
};

// One person's box. lines are code page 437 text, the first the name.
struct DrawnBox {
    std::vector<std::string> lines;
    std::int32_t rin = 0;  // whose box; 0 for none
    std::string number;    // the chart's number of the person ("8", "1.2.1"), may be empty
    int generation = 0;    // 0 the chart's person, 1 the next generation, and so on
    int order = 0;         // the place within its generation, from the top (ancestors) or the left (descendants)
    // The surname in capitals in the first line, the name, from and to these
    // bytes (DocumentPiece::capitalsFrom); the HTML writes it in Unicode capitals.
    std::size_t capitalsFrom = std::string::npos;
    std::size_t capitalsTo = std::string::npos;
    std::vector<LineCapitals> laterCapitals = {};  // those of the later lines, by line
    bool operator==(const DrawnBox&) const = default;
};

// Where the surname in capitals of the box's line begins and ends (npos for
// none).
std::pair<std::size_t, std::size_t> lineCapitals(const DrawnBox& box, std::size_t line);

// A line between two boxes (indices into the boxes): from the nearer
// generation to the farther one (a child to a parent, a parent to a child).
struct DrawnJoin {
    std::size_t from = 0;
    std::size_t to = 0;
    bool operator==(const DrawnJoin&) const = default;
};

// Ancestors: generations from left to right. Descendants: from the top down.
// A fan: ancestors as rings round the person, where a renderer draws one (a
// box's order its place in its generation, fathers first), else as ancestors.
enum class ChartDirection : std::uint8_t { ancestors, descendants, fan };

struct ChartDrawing {
    ChartDirection direction = ChartDirection::ancestors;
    std::string title;  // code page 437
    // The surname in capitals of the person the title names.
    std::size_t titleCapitalsFrom = std::string::npos;
    std::size_t titleCapitalsTo = std::string::npos;
    std::vector<DrawnBox> boxes;
    std::vector<DrawnJoin> joins;
    bool operator==(const ChartDrawing&) const = default;
};

// Where a box stands, in the renderer's units: its top left corner and size.
struct BoxPlace {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct ChartLayout {
    std::vector<BoxPlace> places;  // one a box, in the drawing's order
    double width = 0;
    double height = 0;
};

struct BoxSize {
    double width = 0;
    double height = 0;
};
// A box's size in the renderer's units, for the lines it holds; layoutChart
// asks once for each box, with the chart's own box.
using BoxMeasure = std::function<BoxSize(const DrawnBox&)>;

// The boxes placed as a tidy tree: each generation a column (ancestors) or a
// row (descendants), the generations generationGap apart and the boxes of one
// generation in their order, at least boxGap apart; no two boxes overlap. A
// box's tree parent is the first box joined to it from the generation
// before, and a box stands centred on its first and last children there: a
// child between its parents, a parent over its children. Boxes without a
// parent stand one after another, by generation and order. Linear in the
// boxes but for one sort; the top left box at (0, 0).
ChartLayout layoutChart(const ChartDrawing& chart, const BoxMeasure& measure, double generationGap, double boxGap);
