// A fan chart set in type: the person in a half disc at the centre and each
// generation of ancestors a ring of sectors round it, fathers towards the
// left and mothers towards the right; each ancestor's name and years set in
// DejaVu Sans across the sector (along its arc) in the inner rings and along
// it (on its radius) where that fits better, at the largest size that keeps
// every line inside the sector. The SVG and the typeset PDF draw what this
// sets.
#pragma once

#include "document/drawing.h"

#include <string>
#include <vector>

// One line of a sector, in the fan's frame (y down, the centre at cx, cy):
// where its baseline starts, and the angle it runs at (radians,
// counterclockwise from the x axis, as on the page, y up).
struct FanLine {
    std::string text;  // as drawn, UTF-8
    bool bold = false;
    double x = 0;
    double y = 0;
    double angle = 0;
    double width = 0;
};

// A sector: its radii and its angles (radians, counterclockwise from the
// right, the fan's half from pi on the left to 0 on the right), its lines and
// their size.
struct FanSector {
    std::size_t box = 0;
    double innerRadius = 0;
    double outerRadius = 0;
    double startAngle = 0;  // the larger angle: the sector runs clockwise from it
    double endAngle = 0;
    double fontSize = 0;
    double lineHeight = 0;
    bool fits = true;  // every line within the sector; false only where the least size is too large
    std::vector<FanLine> lines;
};

struct SetFan {
    double cx = 0;
    double cy = 0;
    double width = 0;  // the fan's bounds, from 0, 0
    double height = 0;
    std::vector<FanSector> sectors;  // the person's first, a half disc (inner radius 0)
};

// The rings from the drawing's boxes by generation and order, as the
// pedigree walk gives them (nearer generations first); boxes past the
// generations the rings are made for are left out.
SetFan setFan(const ChartDrawing& chart);
