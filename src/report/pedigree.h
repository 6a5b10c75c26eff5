// The pedigree chart of an individual: the person and the ancestors, drawn
// with the code page's line characters on 80-column pages, one chart of three
// generations of ancestors (15 people) a page, and the charts that go on from
// the ancestors at a page's right edge, numbered, after it. People carry the
// usual ancestor numbers (the person 1, a father 2n, a mother 2n + 1); each
// name is a name piece with its RIN (document/document.h).
#pragma once

#include "database/family.h"
#include "document/document.h"

#include <cstdint>

// The generations of ancestors one chart shows, and the chart's default.
constexpr int pedigreeChartGenerations = 3;
constexpr int defaultPedigreeGenerations = pedigreeChartGenerations;

// The chart of rin with `generations` generations of ancestors (1 or more):
// its first line is the title "Pedigree of " and the person's name; the
// continuation charts follow it, a page break before each.
//
// No line passes column 80: a text too long for its line goes on on the
// next, under its own text (a name under the name, an event under what
// follows "b. "), the mark kept whole; a chart of short texts is at most 60
// lines. A person's name line
// is the ancestor number, the name and a mark: "  cont. on chart N" for an
// ancestor at the right edge whose chart follows, "  see N" for an ancestor
// drawn in full at number N before (the first met, chart by chart, nearer
// generations first); below it "b. ", "d. " and, under the husband of a
// couple, "m. " with the date and the places given. A chain of parents that
// comes back to someone on it ends there, marked "(comes back to N: ...)".
// Unknown parents are left out.
void composePedigree(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report);
