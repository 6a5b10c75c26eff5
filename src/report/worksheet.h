// The worksheet of one individual: the person, the parents, every marriage
// with its children, each child's marriages with the grandchildren, and the
// notes, read through the family model (database/family.h) and written piece
// by piece to a document sink (document/document.h): the individuals' names
// each with its RIN.
#pragma once

#include "database/family.h"
#include "document/document.h"

#include <cstdint>

constexpr int spouseTableSize = 20;
constexpr int childTableSize = 30;
constexpr int grandchildTableSize = 30;

// The worksheet of RIN rin; the tables above are the most of each that a
// worksheet shows.
void composeWorksheet(FamilyNavigator& family, std::int32_t rin, bool notesWanted, DocumentSink& report);
