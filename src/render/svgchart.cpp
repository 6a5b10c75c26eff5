/*
 * Draws a chart as an SVG document: a title, then either a fan with its legend or boxes with their
 * joins. The layout is worked out first, because the size of the page goes into the opening
 * element; the shapes are then moved below the title as they are written. Everything is appended
 * to one string, and a callback after each sector, join or box lets the caller hand that string on
 * and empty it. One caller leaves the callback idle to get the whole text, the other writes to a
 * destination a buffer at a time.
 */
#include "render/svgchart.h"

#include "render/chartset.h"
#include "render/fanchart.h"
#include "render/htmlwriter.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// The title's baseline is at 12 + 15 = 27 and the drawing starts at 12 + 30 = 42, both measured
// from the top of the page.
constexpr double margin = 12;
constexpr double titleSize = 15;
constexpr double titleHeight = 30;

// Two places at most, as few as the value needs, as to_chars rounds them to
// two places: a chart writes hundreds of thousands of them, so the hundredths
// are counted as an integer, and to_chars is asked only where the value
// stands too near a half hundredth to be sure of its rounding that way.
void appendNumber(std::string& out, double value) {
    const double hundredths = value * 100;
    const double whole = std::floor(hundredths);
    // The bound of 1e12 also keeps the casts below within range of a long long. 12.345 gives about
    // 1234.5, too near the half, and goes on to to_chars.
    if (std::isfinite(hundredths) && std::fabs(hundredths) < 1e12 && std::fabs(hundredths - whole - 0.5) > 1e-6) {
        const auto rounded = static_cast<long long>(hundredths - whole < 0.5 ? whole : whole + 1);
        // The sign comes from the rounded count, not from the value: -0.001 rounds to 0 hundredths
        // and is written as 0, without a minus.
        if (rounded < 0) out += '-';
        const unsigned long long size =
            rounded < 0 ? 0ULL - static_cast<unsigned long long>(rounded) : static_cast<unsigned long long>(rounded);
        char digits[32];
        char* end = std::to_chars(digits, digits + sizeof digits, size / 100).ptr;
        const unsigned long long fraction = size % 100;
        // 1200 hundredths give 12, 1250 give 12.5 and 1205 give 12.05: the tens digit is needed
        // even when it is 0.
        if (fraction != 0) {
            *end++ = '.';
            *end++ = static_cast<char>('0' + fraction / 10);
            if (fraction % 10 != 0) *end++ = static_cast<char>('0' + fraction % 10);
        }
        out.append(digits, end);
        return;
    }
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    // A value with too many digits for the buffer leaves this empty and is written as 0, so back()
    // below has a character to look at.
    std::string shown(text, written.ec == std::errc() ? written.ptr : text);
    if (shown.empty()) shown = "0";
    while (shown.back() == '0') shown.pop_back();
    // The point stops the loop above, so the zeros of a whole number stay: 100.00 becomes 100. and
    // then 100.
    if (shown.back() == '.') shown.pop_back();
    if (shown == "-0") shown = "0";
    out += shown;
}

std::string number(double value) {
    std::string shown;
    appendNumber(shown, value);
    return shown;
}

// From the side of one box that faces the other, in steps at right angles.
std::string joinPath(const BoxPlace& from, const BoxPlace& to, ChartDirection direction) {
    std::string path;
    auto step = [&path](char command, double value) {
        path += command;
        appendNumber(path, value);
    };
    // Ancestors run to the right, from the middle of a right side to the middle of a left side. A
    // box 100 wide and 20 high at 0, 0 joined to one 20 high at 140, 30 gives M100 10H120V40H140.
    if (direction == ChartDirection::ancestors) {
        const double x1 = from.x + from.width;
        const double y1 = from.y + from.height / 2;
        const double x2 = to.x;
        const double y2 = to.y + to.height / 2;
        const double middle = x2 - (x2 - x1) / 2;
        step('M', x1);
        // The space stands in place of a command: this number is the y that belongs to the M
        // before it.
        step(' ', y1);
        step('H', middle);
        step('V', y2);
        step('H', x2);
        return path;
    }
    const double x1 = from.x + from.width / 2;
    const double y1 = from.y + from.height;
    const double x2 = to.x + to.width / 2;
    const double y2 = to.y;
    // The turn is halfway between the boxes, so joins from one box to several whose tops are level
    // share the same crossbar.
    const double middle = y2 - (y2 - y1) / 2;
    step('M', x1);
    step(' ', y1);
    step('V', middle);
    step('H', x2);
    step('V', y2);
    return path;
}

// A point at the radius and angle (counterclockwise, y up) round cx, cy.
std::string pointAt(double cx, double cy, double radius, double angle) {
    // The sine is subtracted because y grows downward in SVG: a quarter turn at radius 10 round
    // 50, 50 is the point 50 40.
    return number(cx + radius * std::cos(angle)) + " " + number(cy - radius * std::sin(angle));
}

// The sector's outline: the outer arc clockwise on the page, the inner back.
std::string sectorPath(const SetFan& fan, const FanSector& sector) {
    const std::string outer = number(sector.outerRadius);
    // The flags 0 1 ask for the shorter arc, drawn clockwise, so a sector may span at most half a
    // turn and its startAngle is the greater one.
    std::string path = "M" + pointAt(fan.cx, fan.cy, sector.outerRadius, sector.startAngle) + "A" + outer + " " +
                       outer + " 0 0 1 " + pointAt(fan.cx, fan.cy, sector.outerRadius, sector.endAngle);
    // Without an inner radius the Z closes the outline with a straight line between the ends of
    // the arc, which for half a turn is the diameter.
    if (sector.innerRadius > 0) {
        const std::string inner = number(sector.innerRadius);
        path += "L" + pointAt(fan.cx, fan.cy, sector.innerRadius, sector.endAngle) + "A" + inner + " " + inner +
                " 0 0 0 " + pointAt(fan.cx, fan.cy, sector.innerRadius, sector.startAngle);
    }
    return path + "Z";
}

constexpr double legendSize = 10;

// The fan: each sector an outline holding its lines, turned to run across
// or along it; the legend under it, the person's lines in full.
// spill hands on what is written so far.
using Spill = std::function<void()>;

void writeFan(HtmlWriter& svg, const ChartDrawing& chart, const ChartLinkOf& linkOf, double top, const Spill& spill) {
    const SetFan fan = setFan(chart);
    for (const FanSector& sector : fan.sectors) {
        const DrawnBox& box = chart.boxes[sector.box];
        // linkOf may be empty, and it is not asked about a box whose rin is 0. The link then stays
        // empty, and the same test decides below whether there is an element to close.
        const std::string link = linkOf && box.rin != 0 ? linkOf(box.rin) : std::string();
        if (!link.empty()) svg.open("a", {{"href", link}, {"xlink:href", link}});
        svg.open("g", {{"class", "sector"}});
        // The outline is in the fan's own coordinates and is moved by the transform. The lines of
        // text add the same offsets to x and y themselves, as their transform is already taken by
        // the turn about that point.
        svg.empty("path", {{"d", sectorPath(fan, sector)},
                           {"transform", "translate(" + number(margin) + " " + number(top) + ")"},
                           {"fill", box.generation % 2 == 0 ? "#fff" : "#f3f3f3"},
                           {"stroke", "#444"}});
        svg.close("path");
        for (const FanLine& line : sector.lines) {
            const double x = line.x + margin;
            const double y = line.y + top;
            // The angle is in radians counterclockwise, while rotate takes degrees clockwise: half
            // of pi becomes -90.
            const double turn = -line.angle * 180 / std::numbers::pi;
            svg.open("text", {{"x", number(x)},
                              {"y", number(y)},
                              {"font-size", number(sector.fontSize)},
                              {"textLength", number(line.width)},
                              {"lengthAdjust", "spacingAndGlyphs"},
                              {"font-weight", line.bold ? "bold" : "normal"},
                              {"transform", "rotate(" + number(turn) + " " + number(x) + " " + number(y) + ")"}});
            svg.text(line.text).close("text");
        }
        svg.close("g");
        if (!link.empty()) svg.close("a");
        svg.lineEnd();
        // Called only once the sector is closed, as it may empty the string that svg appends to.
        spill();
    }
    // The legend: the person's name and dates as the box gives them.
    double y = top + fan.height + legendSize * 2;
    if (!chart.boxes.empty()) {
        for (std::size_t l = 0; l < chart.boxes.front().lines.size(); ++l) {
            svg.element("text",
                        {{"x", number(margin)},
                         {"y", number(y)},
                         {"font-size", number(legendSize)},
                         {"font-weight", l == 0 ? "bold" : "normal"},
                         {"class", "legend"}},
                        chartUtf8(boxLine(chart.boxes.front(), l)));
            y += legendSize * 1.3;
        }
    }
}

// The fan's size with its legend.
BoxSize fanSize(const ChartDrawing& chart) {
    const SetFan fan = setFan(chart);
    const double legendLines = chart.boxes.empty() ? 0 : static_cast<double>(chart.boxes.front().lines.size());
    // Must keep step with the legend in writeFan. Two lines add 10 * (1.5 + 2.6) = 41, and their
    // baselines are 20 and 33 below the fan, which leaves 8 under the last.
    return {fan.width, fan.height + legendSize * (1.5 + 1.3 * legendLines)};
}

// The boxes, each with its lines, and the joins between them.
void writeBoxes(HtmlWriter& svg, const ChartDrawing& chart, const SetChart& set, const ChartLinkOf& linkOf, double top,
                const Spill& spill) {
    const ChartStyle& style = set.style;
    auto moved = [&](const BoxPlace& place) {
        return BoxPlace{place.x + margin, place.y + top, place.width, place.height};
    };
    // The joins come before the boxes because SVG paints in document order, so the filled boxes
    // cover any line that runs beneath them.
    svg.open("g", {{"class", "joins"}, {"fill", "none"}, {"stroke", "#666"}, {"stroke-width", "1"}}).lineEnd();
    for (const DrawnJoin& join : chart.joins) {
        // A join that names a box without a place is left out rather than read past the end.
        if (join.from >= set.layout.places.size() || join.to >= set.layout.places.size()) continue;
        svg.empty("path", {{"d", joinPath(moved(set.layout.places[join.from]), moved(set.layout.places[join.to]),
                                          chart.direction)}});
        svg.close("path").lineEnd();
        spill();
    }
    svg.close("g").lineEnd();
    // The places are indexed by b too, so the layout must hold one for each entry of set.boxes.
    for (std::size_t b = 0; b < chart.boxes.size() && b < set.boxes.size(); ++b) {
        const DrawnBox& box = chart.boxes[b];
        const BoxPlace place = moved(set.layout.places[b]);
        const std::string link = linkOf && box.rin != 0 ? linkOf(box.rin) : std::string();
        if (!link.empty()) svg.open("a", {{"href", link}, {"xlink:href", link}});
        svg.open("g", {{"class", "box"}});
        svg.empty("rect", {{"x", number(place.x)},
                           {"y", number(place.y)},
                           {"width", number(place.width)},
                           {"height", number(place.height)},
                           {"rx", "3"},
                           {"fill", "#fff"},
                           {"stroke", "#444"}});
        svg.close("rect");
        for (const SetLine& line : set.boxes[b]) {
            // The length the text is set to, so that a face of other measures
            // still keeps to the box.
            svg.open("text", {{"x", number(place.x + style.padding)},
                              {"y", number(place.y + line.baseline)},
                              {"textLength", number(line.width)},
                              {"lengthAdjust", "spacingAndGlyphs"},
                              {"font-weight", line.bold ? "bold" : "normal"}});
            svg.text(line.text).close("text");
        }
        svg.close("g");
        if (!link.empty()) svg.close("a");
        svg.lineEnd();
        spill();
    }
}

void writeSvgChart(const ChartDrawing& chart, const ChartLinkOf& linkOf, const Spill& spillEvery, std::string& out) {
    const bool isFan = chart.direction == ChartDirection::fan;
    // For a fan the set is left as default-made, and only its style's font size is used, on the
    // svg element.
    const SetChart set = isFan ? SetChart{} : setChart(chart, ChartStyle{});
    const BoxSize size = isFan ? fanSize(chart) : BoxSize{set.layout.width, set.layout.height};
    const double top = margin + titleHeight;
    const std::string title = chartUtf8(chartTitle(chart));
    const double titleWidth = chartTextWidth(chartFont(chart.title), true, chartTitle(chart), titleSize);
    // The wider of drawing and title decides: 500 and 320 give 524 with both margins. Rounding up
    // keeps a fraction at the edge from being cut off.
    const std::string width = number(std::ceil(std::max(size.width, titleWidth) + 2 * margin));
    const std::string height = number(std::ceil(size.height + top + margin));

    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    HtmlWriter svg(out);
    svg.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                     {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
                     {"width", width},
                     {"height", height},
                     {"viewBox", "0 0 " + width + " " + height},
                     {"font-family", "DejaVu Sans, sans-serif"},
                     {"font-size", number(set.style.fontSize)},
                     {"style", "font-kerning: none"}})
        .lineEnd();
    svg.element("title", title).lineEnd();
    svg.element("text",
                {{"x", number(margin)},
                 {"y", number(margin + titleSize)},
                 {"font-size", number(titleSize)},
                 {"font-weight", "bold"},
                 {"class", "title"}},
                title)
        .lineEnd();
    if (isFan) {
        writeFan(svg, chart, linkOf, top, spillEvery);
    } else {
        writeBoxes(svg, chart, set, linkOf, top, spillEvery);
    }
    svg.close("svg").lineEnd();
}

}  // namespace

std::string svgChart(const ChartDrawing& chart, const ChartLinkOf& linkOf) {
    std::string out;
    writeSvgChart(
        chart, linkOf, [] {}, out);
    return out;
}

bool writeSvgChart(const ChartDrawing& chart, const ChartLinkOf& linkOf, ByteDestination& destination) {
    std::string out;
    bool written = true;
    writeSvgChart(
        chart, linkOf,
        [&] {
            // Small pieces gather in the string until it reaches the buffer's size, so the
            // destination is not called for each box.
            if (out.size() < destinationBufferSize) return;
            // The write stands first so that it is still made after an earlier one failed;
            // written, once false, stays false.
            written = destination.write(out) && written;
            out.clear();
        },
        out);
    // Hands on what is left since the last full buffer, and a failure on the way still makes the
    // result false.
    return destination.write(out) && written;
}
