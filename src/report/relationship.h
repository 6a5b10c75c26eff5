// How two individuals are related: the closest common ancestors (a couple
// counts as one), the path from each person up to them, and the relationship
// named in English; or a relationship by one marriage; or none.
#pragma once

#include "database/family.h"
#include "report/document.h"

#include <cstdint>

// The report of how `second` is related to `first`: its first line is the
// title "Relationship of " and the two names; the paths' names are name
// pieces with their RINs (report/document.h).
void composeRelationship(FamilyNavigator& family, std::int32_t first, std::int32_t second, DocumentSink& report);
