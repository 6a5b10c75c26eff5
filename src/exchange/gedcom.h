// The whole database as a GEDCOM file, 5.5.1 (lineage-linked, UTF-8, CR LF)
// or 7.0: every individual that is not deleted, every marriage with a husband
// or a wife among them, their names, events, notes and links. One walk of the
// records writes either version; only the forms of its lines, dates, header
// and record numbers differ. Damaged links are left out and said in a
// warning, so that every pointer of the file names a record of the file; the
// export always comes to an end.
#pragma once

#include "database/opendatabase.h"
#include "exchange/gedcomtext.h"
#include "report/living.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GedcomExportState;  // the export's own, in gedcom.cpp

class GedcomExport {
public:
    // The database within its counts, each record read once (whole files
    // read at the opening, OpenedDatabase::wholeFilesOf, serve it best); the
    // opening's warnings of its counts come first. The database outlives the
    // export. With privateLivingOn, the living on that day (report/living.h)
    // are kept private: an INDI with the surname, "Living" for the given
    // names, the sex and the family links, nothing else; their families
    // without events. version is the program's; gedcomVersion the file's.
    GedcomExport(const OpenedDatabase& database, GedcomStamp stamp, std::string version,
                 std::optional<CalendarDay> privateLivingOn = std::nullopt,
                 GedcomVersion gedcomVersion = GedcomVersion::v551);
    ~GedcomExport();
    GedcomExport(GedcomExport&&) noexcept;
    GedcomExport& operator=(GedcomExport&&) noexcept;

    // The next part of the file: some 64 KiB of whole records, from the head
    // to the trailer; empty once the trailer has been given. The bytes stay
    // valid until the next call.
    std::string_view next();

    // What was found damaged so far, one line each naming the record; the
    // caller takes them as they come.
    std::vector<std::string> warnings;

private:
    std::unique_ptr<GedcomExportState> state;
};

// The stamp of a HEAD for the moment of the export (exportMoment,
// report/living.h); utc when the moment is in UTC.
GedcomStamp gedcomStampAt(const CalendarMoment& moment, bool utc = false);
