// The text of NOTES2.DAT's records (256 bytes, notes record n in record
// n + 1): each record links to the next of its chain and holds a piece of
// the text, which runs on from one record into the next.
#pragma once

#include <cstdint>
#include <string>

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
