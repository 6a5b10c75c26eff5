// The notes section of a worksheet: the heading and the individual's notes,
// a chain of 256-byte NOTES2.DAT records.
#pragma once

#include "report/document.h"

#include <cstdint>
#include <string>
#include <string_view>

// The number of the next record of a notes chain, from a record's first two
// bytes; 0 ends the chain, and so does a number with its top bit set.
std::int16_t nextNotesNo(const std::uint8_t* record);

// Where a line of notes ends, in the text appendNotesText makes: byte 1,
// which in a record is never a character.
constexpr char notesLineBreak = '\x01';

// The text of one notes record (notesRecordSize bytes) added to the text read
// so far: byte 1, and byte 0 after a byte that is not 0, end a line (written
// notesLineBreak); a run of zero bytes ends one line only; every other byte
// is a character. A record's text runs straight on into the next record's.
void appendNotesText(const std::uint8_t* record, std::string& text);

// Writes an empty line, "NOTES:", and the text of the chain that starts at
// notesNo, a notes line each; the section ends without a line end of its own.
void writeNotes(std::string_view databaseDir, std::int16_t notesNo, DocumentSink& report);
