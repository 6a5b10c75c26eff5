// A drawn chart as a typeset PDF: the boxes set as render/chartset.h sets
// them, in DejaVu Sans, on landscape pages of the paper, a few generations
// a page (five of a pedigree, four of descendants). A box at a page's far
// edge whose line goes on starts a page of its own, the box there again at
// its head: each says on which page the other stands and links to it. Every
// page has the chart's title and the database's name at its head and "Page
// N of M" at its foot; a page's chart too large for it is drawn smaller.
#pragma once

#include "document/drawing.h"
#include "output/destination.h"
#include "output/paper.h"

#include <cstddef>
#include <string>
#include <string_view>

// The generations of a drawn chart a page holds.
constexpr int pedigreeGenerationsAPage = 5;
constexpr int descendantGenerationsAPage = 4;

struct ChartPdfResult {
    std::string failure;          // why no PDF was made or finished; empty when it was
    bool notInThisBuild = false;  // the build has no PDF at all
};

// How many pages the chart's PDF has.
std::size_t chartPdfPageCount(const ChartDrawing& chart);

// The chart's PDF written to out as cairo makes it. A write that fails is
// the destination's to say.
ChartPdfResult writeChartPdf(const ChartDrawing& chart, const PaperSize& paper, std::string_view databaseName,
                             ByteDestination& out);
