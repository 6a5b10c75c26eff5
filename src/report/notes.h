// The notes section of a worksheet: the heading and the individual's notes,
// a chain of 256-byte NOTES2.DAT records.
#pragma once

#include "report/channel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The number of the next record of a notes chain, from a record's first two
// bytes; 0 ends the chain, and so does a number with its top bit set.
std::int16_t nextNotesNo(const std::uint8_t* record);

// The text of one notes record (notesRecordSize bytes), added to the lines
// read so far, of which the last is the one still open: byte 1, and byte 0
// after a byte that is not 0, end a line; a run of zero bytes ends one line
// only; every other byte is a character. A record's text runs straight on
// into the next record's. lines must hold at least one (open) line.
void appendNotesText(const std::uint8_t* record, std::vector<std::string>& lines);

// Writes an empty line, "NOTES:", and the text of the chain that starts at
// notesNo; the section ends without a line end of its own.
void writeNotes(std::string_view databaseDir, std::int16_t notesNo, ReportChannel& channel);
