// The pedigree and descendant charts as drawings (document/drawing.h): one
// box a person, joined child to parents or parents to children, for the
// renderers that draw them (the SVG, the typeset PDF). A box holds the full
// name (surname in capitals), then birth, marriage and death with the full
// date and the places given; its number is the text chart's.
#pragma once

#include "database/family.h"
#include "document/drawing.h"

#include <cstdint>

// The person and `generations` generations of ancestors, generation by
// generation, nearer ones first: each box joined to its father's and its
// mother's, an ancestor met again (pedigree collapse) drawn once more with
// "see N" and no parents, a line of parents that comes back to someone on it
// ended and marked. A couple's marriage stands in the husband's box (the
// wife's where he is not known).
ChartDrawing drawnPedigree(FamilyNavigator& family, std::int32_t rin, int generations);

// The fan chart's drawing: the pedigree's people, numbered and placed alike
// (ChartDirection::fan), the person's box in full, each ancestor's with the
// name and the years of birth and death.
ChartDrawing drawnFan(FamilyNavigator& family, std::int32_t rin, int generations);

// The person and `generations` generations of descendants, depth first: each
// marriage's spouse and its date and place in the box of the descendant,
// each child's box joined from its parent's, children in the worksheet's
// order, numbered 1, 1.1, 1.1.2; someone met again drawn with "see 1.2" and
// nothing below.
ChartDrawing drawnDescendants(FamilyNavigator& family, std::int32_t rin, int generations);
