// The pedigree chart of an individual: the person and the ancestors, drawn
// with the code page's line characters on 80-column pages, one chart of three
// generations of ancestors (15 people) a page, and the charts that go on from
// the ancestors at a page's right edge, numbered, after it. People carry the
// usual ancestor numbers (the person 1, a father 2n, a mother 2n + 1); each
// name is a name piece with its RIN (report/document.h).
#pragma once

#include "database/family.h"
#include "report/document.h"

#include <cstdint>

// The generations of ancestors one chart shows, and the chart's default.
constexpr int pedigreeChartGenerations = 3;
constexpr int defaultPedigreeGenerations = pedigreeChartGenerations;

// The chart of rin with `generations` generations of ancestors (1 or more):
// its first line is the title "Pedigree of " and the person's name; the
// continuation charts follow it, a page break before each.
void composePedigree(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report);
