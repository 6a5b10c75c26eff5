// A worksheet composed from a database directory as the interactive program
// composes one: the database opened at its headers' counts, the worksheet
// one operation of its reads.
#pragma once

#include "database/opendatabase.h"
#include "document/document.h"
#include "report/worksheet.h"

#include <cstdint>
#include <string>

inline void composeWorksheetIn(const std::string& databaseDir, std::int32_t rin, bool notesWanted,
                               DocumentSink& report) {
    OpenedDatabase database = OpenedDatabase::forTheProgram(databaseDir);
    const ReadOperation reads = database.readOperation();
    composeWorksheet(database.family(), rin, notesWanted, report);
}
