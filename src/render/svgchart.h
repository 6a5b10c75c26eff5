// A drawn chart as an SVG picture of its own (--format=svg, and the site's
// pages): the boxes set as render/chartset.h sets them, each line a <text>
// in DejaVu Sans, the joins as lines between them; each box a link to its
// person's page where a link is given.
#pragma once

#include "document/drawing.h"
#include "output/destination.h"

#include <cstdint>
#include <functional>
#include <string>

// The address of a person's page, or the empty text for none (the site's
// links: site/sitelinks.h).
using ChartLinkOf = std::function<std::string(std::int32_t rin)>;

// The SVG document of the chart, its title above the boxes; a box's link is
// linkOf's for its RIN (none when linkOf is empty).
std::string svgChart(const ChartDrawing& chart, const ChartLinkOf& linkOf = {});
// The same written to out in pieces as it is made, never held whole; false
// once a write has failed.
bool writeSvgChart(const ChartDrawing& chart, const ChartLinkOf& linkOf, ByteDestination& out);
