// The descendant chart of an individual: the person and the descendants,
// indented by generation and numbered (1, 1.1, 1.1.2, ...), each with the
// years and places of birth and death, each marriage's spouse on a line of
// its own before that marriage's children, children in the worksheet's order;
// each name a name piece with its RIN (document/document.h).
#pragma once

#include "database/family.h"
#include "document/document.h"

#include <cstdint>
#include <limits>

constexpr int defaultDescendantGenerations = 4;
// Every generation there is.
constexpr int allDescendantGenerations = std::numeric_limits<int>::max();

// The chart of rin down `generations` generations of descendants (1 or
// more): its first line is the title "Descendants of " and the person's name.
//
// Each generation is indented 4 columns further, down to the 8th; deeper
// numbers are written "[9876] ..2.1.2" (the generation and the number's last
// parts) at the 8th's indent. Someone reached again is written with
// "  see 1.2.1" and nothing below; one reached again on their own line of
// descent (damaged links) with "(comes back to 1.2: ...)". No line passes
// column 80: a text too long for its line goes on on the next, under its own
// text.
void composeDescendants(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report);
