// The notes section of a worksheet: the heading and the individual's notes,
// a chain of 256-byte NOTES2.DAT records.
#pragma once

#include "database/family.h"
#include "database/notestext.h"
#include "document/document.h"

#include <cstdint>

// Writes an empty line, "NOTES:", and the text of the chain that starts at
// notesNo, a notes line each; the section ends without a line end of its own.
// rin: the individual whose notes they are, for damage.
void writeNotes(FamilyNavigator& family, std::int16_t notesNo, std::int32_t rin, DocumentSink& report);
