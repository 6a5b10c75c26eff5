// The whole database as a GEDCOM 5.5.1 file (lineage-linked, UTF-8, CR LF):
// every individual that is not deleted, every marriage with a husband or a
// wife among them, their names, events, notes and links. Damaged links are
// left out and said in a warning, so that every pointer of the file names a
// record of the file; the export always comes to an end.
#pragma once

#include "database/snapshot.h"
#include "report/gedcomtext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A line made once and added again wherever the same value comes back, as a
// place does in event after event.
struct MadeLine {
    bool made = false;
    std::uint64_t key = 0;
    std::string line;  // empty: no line for the value
};

struct GedcomExport {
    // Reads the four files whole, at once; a file that cannot be read ends
    // the job as every database read does.
    GedcomExport(std::string_view databaseDir, GedcomStamp stamp, std::string version);

    // The next part of the file: some 64 KiB of whole records, from the head
    // to the trailer; empty once the trailer has been given. The bytes stay
    // valid until the next call.
    std::string_view next();

    // What was found damaged so far, one line each naming the record; the
    // caller takes them as they come.
    std::vector<std::string> warnings;

    enum class Stage { head, individuals, families, trailer, done };

    DatabaseSnapshot snapshot;
    GedcomStamp stamp;
    std::string version;
    Stage stage = Stage::head;
    std::int32_t nextItem = 1;
    // Which individuals and families the file holds, by number.
    std::vector<std::uint8_t> individualWritten;
    std::vector<std::uint8_t> familyWritten;
    // The UTF-8 texts of NAME2.DAT, made when first used.
    std::vector<std::string> nameTexts;
    std::vector<std::uint8_t> nameMade;
    // Walks of the chains: an item belongs to the current walk when its mark
    // is the walk's number, so no walk needs a set of its own cleared.
    std::vector<std::uint32_t> marriageMarks;
    std::vector<std::uint32_t> individualMarks;
    std::vector<std::uint32_t> notesMarks;
    std::uint32_t walk = 0;
    GedcomBytes bytes;
    // "2 PLAC ..." lines by their four text numbers, in a table of a power of
    // two slots; a place that comes to a taken slot takes it over.
    std::vector<MadeLine> placeLines;
    // Room for the values being put together, kept from one record to the next.
    std::string value;
    std::string notesBytes;
    std::string notesText;
};

// The stamp of a HEAD for now: the local time, or, when SOURCE_DATE_EPOCH
// holds a number of seconds, that moment in UTC (for files made again the same).
GedcomStamp gedcomStampNow();
