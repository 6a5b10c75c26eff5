// The notes section of a worksheet: the heading and the individual's notes,
// a chain of 256-byte NOTES2.DAT records.
#pragma once

#include "report/channel.h"

#include <cstdint>
#include <string_view>

// Writes an empty line, "NOTES:", and the text of the chain that starts at
// notesNo; the section ends without a line end of its own.
void writeNotes(std::string_view databaseDir, std::int16_t notesNo, ReportChannel& channel);
