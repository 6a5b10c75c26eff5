#include "render/fanchart.h"

#include "render/chartset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double centreRadius = 80;
constexpr double padding = 3;
constexpr double largestSize = 10;
constexpr double leastSize = 1.5;
constexpr double sizeStep = 0.5;
constexpr double leading = 1.2;  // a line's height for its size
constexpr int mostLines = 6;

// The depth of a ring: the inner rings' sectors are wide, their text runs
// along the arc; the outer ones' narrow, their text along the radius, which
// wants depth.
double ringDepth(int generation) {
    if (generation <= 3) return 72;
    if (generation <= 5) return 110;
    return 140;
}

struct Fitted {
    std::vector<ChartLinePart> lines;
    double size = 0;
    bool radial = false;
};

// The lines wrapped to the room for `count` lines of the size, or nothing
// when they need more.
bool wrapInto(const ChartFont& font, const std::vector<ChartString>& texts, double size, double room, int count,
              std::vector<ChartLinePart>& lines) {
    lines.clear();
    if (room <= 0) return false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (const ChartLinePart& part : wrapChartText(font, i == 0, texts[i], size, room)) {
            // A part wider than the room (a character wider than it) does not fit.
            if (part.width > room + 1e-9) return false;
            lines.push_back(part);
        }
        if (static_cast<int>(lines.size()) > count) return false;
    }
    return true;
}

// The largest size and the way the texts fit the sector: across it (lines
// along the arc, stacked outwards from the inner edge) or along it (lines on
// the radius, stacked across it), every corner of their block inside.
Fitted fitSector(const ChartFont& font, const std::vector<ChartString>& texts, double inner, double outer, double sweep,
                 bool radialFirst, double largest) {
    const double a = inner + padding;
    const double farEdge = outer - padding;
    const double halfTangent = std::tan(std::min(sweep, pi * 0.999) / 2);
    for (double size = largest; size >= leastSize - 1e-9; size -= sizeStep) {
        const double height = size * leading;
        for (int way = 0; way < 2; ++way) {
            const bool radial = (way == 0) == radialFirst;
            for (int count = 1; count <= mostLines; ++count) {
                const double block = count * height;
                double room = 0;
                if (radial) {
                    // Lines from the inner edge outwards: the block's near corners within the sector's sides.
                    if (block / 2 > a * halfTangent || block / 2 >= farEdge) break;
                    room = std::sqrt(farEdge * farEdge - block * block / 4) - a;
                } else {
                    if (a + block >= farEdge) break;
                    const double outerCorner = std::sqrt(farEdge * farEdge - (a + block) * (a + block));
                    room = 2 * std::min(a * halfTangent, outerCorner);
                }
                std::vector<ChartLinePart> lines;
                if (wrapInto(font, texts, size, room, count, lines)) return {std::move(lines), size, radial};
            }
        }
    }
    return {};
}

}  // namespace

SetFan setFan(const ChartDrawing& chart) {
    SetFan fan;
    int generations = 0;
    for (const DrawnBox& box : chart.boxes) generations = std::max(generations, box.generation);
    std::vector<double> radius{centreRadius};
    for (int g = 1; g <= generations; ++g) radius.push_back(radius.back() + ringDepth(g));
    const double outer = radius.back();
    fan.cx = outer + 2;
    fan.cy = outer + 2;
    fan.width = 2 * outer + 4;
    fan.height = outer + 4;
    const ChartFont& font = chartFont(chart);
    std::string firstLine;
    // The largest size set in each ring; the boxes come ring by ring.
    std::vector<double> ringLargest(1, largestSize);
    for (std::size_t b = 0; b < chart.boxes.size(); ++b) {
        const DrawnBox& box = chart.boxes[b];
        if (box.generation < 0 || box.generation > generations || box.generation > 30) continue;
        FanSector sector;
        sector.box = b;
        const std::vector<ChartString> texts = boxChartStrings(box, firstLine);
        if (box.generation == 0) {
            // The person: a half disc, the lines across it up from its foot,
            // the block's top corners inside it.
            sector.outerRadius = radius[0];
            sector.startAngle = pi;
            sector.endAngle = 0;
            std::vector<ChartLinePart> lines;
            bool found = false;
            for (double size = largestSize; size >= leastSize - 1e-9 && !found; size -= sizeStep) {
                sector.fontSize = size;
                sector.lineHeight = size * leading;
                for (int count = 1; count <= mostLines && !found; ++count) {
                    const double top = count * sector.lineHeight + padding;
                    const double edge = radius[0] - padding;
                    if (top >= edge) break;
                    found = wrapInto(font, texts, size, 2 * std::sqrt(edge * edge - top * top), count, lines);
                }
            }
            sector.fits = found;
            const double ascent = font.ascent * sector.fontSize;
            const auto count = static_cast<double>(lines.size());
            for (std::size_t l = 0; l < lines.size(); ++l) {
                const double width = chartTextWidth(font, l == 0, lines[l].text, sector.fontSize);
                const double up =
                    padding + (count - 1 - static_cast<double>(l)) * sector.lineHeight + (sector.lineHeight - ascent);
                sector.lines.push_back({chartUtf8(lines[l].text), l == 0, fan.cx - width / 2, fan.cy - up, 0, width});
            }
            fan.sectors.push_back(std::move(sector));
            continue;
        }
        const auto generation = static_cast<std::size_t>(box.generation);
        const double sweep = pi / std::ldexp(1.0, box.generation);
        const int order = std::clamp(box.order, 0, (1 << box.generation) - 1);
        sector.innerRadius = radius[generation - 1];
        sector.outerRadius = radius[generation];
        sector.startAngle = pi - order * sweep;
        sector.endAngle = sector.startAngle - sweep;
        // No ring set larger than the one inside it.
        if (ringLargest.size() <= generation) ringLargest.resize(generation + 1, 0);
        const double largest = ringLargest[generation - 1] > 0 ? ringLargest[generation - 1] : largestSize;
        const Fitted fitted =
            fitSector(font, texts, sector.innerRadius, sector.outerRadius, sweep, box.generation > 3, largest);
        ringLargest[generation] = std::max(ringLargest[generation], fitted.size);
        sector.fits = fitted.size > 0;
        sector.fontSize = sector.fits ? fitted.size : leastSize;
        sector.lineHeight = sector.fontSize * leading;
        std::vector<ChartLinePart> lines = fitted.lines;
        if (!sector.fits)
            lines = wrapChartText(font, true, texts.front(), leastSize, sector.outerRadius - sector.innerRadius);
        const double middle = (sector.startAngle + sector.endAngle) / 2;
        const double a = sector.innerRadius + padding;
        const double ascent = font.ascent * sector.fontSize;
        const auto count = static_cast<double>(lines.size());
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const double width = chartTextWidth(font, l == 0, lines[l].text, sector.fontSize);
            FanLine line{chartUtf8(lines[l].text), l == 0, 0, 0, 0, width};
            const auto at = static_cast<double>(l);
            if (fitted.radial || !sector.fits) {
                // Along the radius, read from the centre out; on the right
                // half turned to read from the outside in, so that no line
                // stands on its head.
                const double across = (at - count / 2) * sector.lineHeight + ascent;
                const bool left = middle > pi / 2;
                const double ux = std::cos(middle);
                const double uy = -std::sin(middle);  // the page's y down
                // Perpendicular to the radius, clockwise on the page.
                const double px = -uy;
                const double py = ux;
                const double start = left ? a + width : a;
                const double offset = left ? -across : across;
                line.x = fan.cx + ux * start + px * offset;
                line.y = fan.cy + uy * start + py * offset;
                line.angle = left ? middle - pi : middle;
            } else {
                // Across the sector: perpendicular to its middle radius,
                // the first line outermost.
                const double distance = a + (count - 1 - at) * sector.lineHeight + (sector.lineHeight - ascent);
                const double ux = std::cos(middle);
                const double uy = -std::sin(middle);
                const double tangent = middle - pi / 2;
                const double tx = std::cos(tangent);
                const double ty = -std::sin(tangent);
                line.x = fan.cx + ux * distance - tx * width / 2;
                line.y = fan.cy + uy * distance - ty * width / 2;
                line.angle = tangent;
            }
            sector.lines.push_back(std::move(line));
        }
        fan.sectors.push_back(std::move(sector));
    }
    return fan;
}
