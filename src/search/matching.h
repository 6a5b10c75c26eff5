// Individuals against search criteria: the criteria, the rules by which an
// individual meets them, and the scan of INDIV2.DAT that gives the ones that
// do in RIN order. Nothing here touches the screen.
#pragma once

#include "database/fileset.h"
#include "database/individual.h"
#include "database/recordsource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an individual must have to match. Every item's zero value (0, the
// empty sex, four zero date bytes) sets no constraint. Names and places are
// text numbers (findTextNumber), dates packed fields (encodeDateText).
struct SearchCriteria {
    std::int16_t surname = 0;
    std::int16_t given1 = 0;
    std::int16_t given2 = 0;
    std::int16_t given3 = 0;
    std::int16_t title = 0;
    std::string sex;  // empty, or one character
    EventEntry birth;
    EventEntry christening;
    EventEntry death;
    EventEntry burial;
};

// Whether the individual has every name, place, sex and date the criteria set.
bool matchesCriteria(const IndividualRecord& individual, const SearchCriteria& criteria);

// The criteria as the bytes a record must hold for them, so that the scan
// tests a record without decoding it: the same rules as matchesCriteria.
struct FieldCheck {
    std::size_t offset = 0;
    std::size_t length = 0;  // 1 to 4
    std::array<std::uint8_t, 4> bytes{};
};
std::vector<FieldCheck> fieldChecks(const SearchCriteria& criteria);
// record: individualRecordSize bytes.
bool meetsFieldChecks(const std::uint8_t* record, const std::vector<FieldCheck>& checks);

struct ScanMatch {
    std::int32_t rin = 0;
    IndividualRecord individual;
};

// The individuals that meet the criteria, from RIN 1 up to the count in the
// header of INDIV2.DAT as it is when the scan starts, deleted records
// included. The records are read in large blocks from the source (a
// directory's file afresh, through a handle the source holds); a file that
// cannot be read ends the run (FatalError), as every database read does. With
// lastRin, the scan goes no further than that RIN, whatever the header counts.
// The source must outlive the scan.
struct MatchScan {
    MatchScan(const RecordSource& source, SearchCriteria criteria, std::optional<std::int32_t> lastRin = std::nullopt);

    // The next individual that matches; nothing once the scan is past the last.
    std::optional<ScanMatch> next();

    SearchCriteria criteria;
    std::vector<FieldCheck> checks;
    // A further test of a record's bytes (individualRecordSize of them) that
    // meet the checks, before the record is decoded; none when empty.
    std::function<bool(const std::uint8_t*)> recordTest;
    const RecordSource& records;
    std::int32_t count;  // from the header, read when the scan starts
    // Records past the end of the file read as zero bytes, all alike: once
    // the scan is past the end, either every one of them matches or none
    // does, and then the scan can stop there.
    bool blankRecordMatches;
    std::vector<std::uint8_t> block;
    std::vector<std::uint8_t> record;
    // 64-bit, so that a count of 2147483647 ends without overflow.
    std::int64_t candidate = 1;   // the RIN to test next
    std::int64_t blockFirst = 0;  // the RIN in the block's first record
    std::int64_t blockRecords = 0;
    std::int64_t blockBytes = 0;  // how many of the block's bytes the file had
};
