// The report of how two individuals are related: the relationship found and
// named by report/kinship.h, said in a sentence that names both people, and
// the link through a marriage and the path from each person up to each
// closest common ancestry (or the line of kin that links them by marriage
// only), one person a line, on lines of 80 columns at most. People are named
// with their titles.
#pragma once

#include "database/family.h"
#include "document/document.h"
#include "report/kinship.h"

#include <cstdint>

// The report of how `second` is related to `first`: its first line is the
// title "Relationship of " and the two names; the paths' names are name
// pieces with their RINs (document/document.h). Text past the 80th column of a
// line is cut.
void composeRelationship(FamilyNavigator& family, std::int32_t first, std::int32_t second, DocumentSink& report);
