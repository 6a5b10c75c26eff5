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
// Sans and its bold, as its glyph and as its Unicode capital (a surname in
// capitals), and the face's extents there: measured through the PDF module
// once each, as a chart first needs it, or, where the module cannot be
// loaded, estimated no narrower than the face sets them.
struct ChartFont {
    std::array<std::array<double, 256>, 2> advances{};         // regular, bold
    std::array<std::array<double, 256>, 2> capitalAdvances{};  // the same of each byte's capital
    double ascent = 0.93;
    double descent = 0.24;
    bool measured = false;
};
// The font with every character measured.
const ChartFont& chartFont();
// The font with the characters of the chart measured, and the printable ASCII.
const ChartFont& chartFont(const ChartDrawing& chart);
// The same of a text.
const ChartFont& chartFont(std::string_view cp437Text);

// A code page 437 text as a drawn chart shows it: in UTF-8, its bytes from
// capitalsFrom up to capitalsTo (a surname in capitals) as their Unicode
// capitals, the others as their glyphs.
struct ChartString {
    std::string_view cp437;
    std::size_t capitalsFrom = std::string_view::npos;
    std::size_t capitalsTo = std::string_view::npos;
};
// The text as drawn, UTF-8.
std::string chartUtf8(const ChartString& text);

// The text's width at the size, in the bold or not, as drawn.
double chartTextWidth(const ChartFont& font, bool bold, const ChartString& text, double size);
// One line of a text broken: its part of the text and its width as drawn.
struct ChartLinePart {
    ChartString text;  // its capitals counted from the part's start
    double width = 0;
};
// The text broken into lines no wider than room: after a blank (left out)
// where it can be, inside a word wider than the room where it must. Every
// character but the blanks broken at is kept, in order.
std::vector<ChartLinePart> wrapChartText(const ChartFont& font, bool bold, const ChartString& text, double size,
                                         double room);
// The same added to lines.
void appendWrappedChartText(const ChartFont& font, bool bold, const ChartString& text, double size, double room,
                            std::vector<ChartLinePart>& lines);

// The measures of a drawn chart, in the renderer's units (points, pixels).
struct ChartStyle {
    double fontSize = 9;
    double lineHeight = 11;
    double padding = 4;
    double widestText = 170;  // a box's lines are broken within this
    double generationGap = 28;
    double boxGap = 8;
};

// One line of a box as set: its text as drawn (UTF-8), whether bold, where
// its baseline stands from the box's top.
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
// A line of the box as it stands, the name without its number; the chart's title.
ChartString boxLine(const DrawnBox& box, std::size_t line);
ChartString chartTitle(const ChartDrawing& chart);
// The box's lines as drawn: the first its number and name (kept in
// firstLine), each with its surname in capitals.
std::vector<ChartString> boxChartStrings(const DrawnBox& box, std::string& firstLine);
// Each box's lines broken and measured, and the boxes placed.
SetChart setChart(const ChartDrawing& chart, const ChartStyle& style);
