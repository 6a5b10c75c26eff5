#include "render/svgchart.h"

#include "platform/codepage.h"
#include "render/chartset.h"
#include "render/htmlwriter.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double margin = 12;
constexpr double titleSize = 15;
constexpr double titleHeight = 30;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown(text);
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    if (shown == "-0") shown = "0";
    return shown;
}

// From the side of one box that faces the other, in steps at right angles.
std::string joinPath(const BoxPlace& from, const BoxPlace& to, ChartDirection direction) {
    if (direction == ChartDirection::ancestors) {
        const double x1 = from.x + from.width;
        const double y1 = from.y + from.height / 2;
        const double x2 = to.x;
        const double y2 = to.y + to.height / 2;
        const double middle = x2 - (x2 - x1) / 2;
        return "M" + number(x1) + " " + number(y1) + "H" + number(middle) + "V" + number(y2) + "H" + number(x2);
    }
    const double x1 = from.x + from.width / 2;
    const double y1 = from.y + from.height;
    const double x2 = to.x + to.width / 2;
    const double y2 = to.y;
    const double middle = y2 - (y2 - y1) / 2;
    return "M" + number(x1) + " " + number(y1) + "V" + number(middle) + "H" + number(x2) + "V" + number(y2);
}

}  // namespace

std::string svgChart(const ChartDrawing& chart, const ChartLinkOf& linkOf) {
    const ChartStyle style;
    const SetChart set = setChart(chart, style);
    const double top = margin + titleHeight;
    auto moved = [&](const BoxPlace& place) {
        return BoxPlace{place.x + margin, place.y + top, place.width, place.height};
    };
    const std::string title = cp437GlyphsAsUtf8(chart.title);
    const double titleWidth = chartTextWidth(chartFont(), true, chart.title, titleSize);
    const std::string width = number(std::ceil(std::max(set.layout.width, titleWidth) + 2 * margin));
    const std::string height = number(std::ceil(set.layout.height + top + margin));

    std::string out;
    HtmlWriter svg(out);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                     {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
                     {"width", width},
                     {"height", height},
                     {"viewBox", "0 0 " + width + " " + height},
                     {"font-family", "DejaVu Sans, sans-serif"},
                     {"font-size", number(style.fontSize)},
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
    svg.open("g", {{"class", "joins"}, {"fill", "none"}, {"stroke", "#666"}, {"stroke-width", "1"}}).lineEnd();
    for (const DrawnJoin& join : chart.joins) {
        if (join.from >= set.layout.places.size() || join.to >= set.layout.places.size()) continue;
        svg.empty("path", {{"d", joinPath(moved(set.layout.places[join.from]), moved(set.layout.places[join.to]),
                                          chart.direction)}});
        svg.close("path").lineEnd();
    }
    svg.close("g").lineEnd();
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
            svg.cp437(line.text).close("text");
        }
        svg.close("g");
        if (!link.empty()) svg.close("a");
        svg.lineEnd();
    }
    svg.close("svg").lineEnd();
    return out;
}
