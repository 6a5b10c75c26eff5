// A drawn chart set in type: each box's lines measured in DejaVu Sans (the
// first line, the name, in its bold) as cairo sets them, broken within the
// widest a box may be so that nothing is cut (a box grows down instead),
// and the boxes placed by the drawing's layout. The SVG and the typeset PDF
// both draw what this sets, so the same measures stand in both.
#pragma once

#include "document/drawing.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The advance of each character of the code page at one point, in DejaVu
// Sans and its bold, and the face's extents there: measured once through
// the PDF module, or, where it cannot be loaded, estimated no narrower than
// the face sets them.
struct ChartFont {
    std::array<std::array<double, 256>, 2> advances{};  // regular, bold
    double ascent = 0.93;
    double descent = 0.24;
    bool measured = false;
};
const ChartFont& chartFont();

// The text's width at the size, in the bold or not.
double chartTextWidth(const ChartFont& font, bool bold, std::string_view cp437Text, double size);
// The text broken into lines no wider than room: after a blank (left out)
// where it can be, inside a word wider than the room where it must. Every
// character but the blanks broken at is kept, in order.
std::vector<std::string> wrapChartText(const ChartFont& font, bool bold, std::string_view cp437Text, double size,
                                       double room);

// The measures of a drawn chart, in the renderer's units (points, pixels).
struct ChartStyle {
    double fontSize = 9;
    double lineHeight = 11;
    double padding = 4;
    double widestText = 170;  // a box's lines are broken within this
    double generationGap = 28;
    double boxGap = 8;
};

// One line of a box as set: its text (code page 437), whether bold, where its
// baseline stands from the box's top.
struct SetLine {
    std::string text;
    bool bold = false;
    double baseline = 0;
    double width = 0;
};

struct SetChart {
    ChartStyle style;
    std::vector<std::vector<SetLine>> boxes;  // by box, in the drawing's order
    ChartLayout layout;
};

// The box's first line: its number before the name ("8 Anna BERG").
std::string firstChartLine(const DrawnBox& box);
// Each box's lines broken and measured, and the boxes placed.
SetChart setChart(const ChartDrawing& chart, const ChartStyle& style);
