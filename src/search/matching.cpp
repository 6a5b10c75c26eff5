/*
 * Scans individuals in RIN order for those that meet the search criteria, working on raw record
 * bytes as far as it can. The MatchScan constructor turns the criteria into byte checks once;
 * next() then refills its block when needed, tests each record in place and decodes only one that
 * passes. matchesCriteria applies the same rules to a decoded record and here settles whether an
 * all-zero record would match. A rule changed in matchesCriteria must change in fieldChecks too,
 * or the scan and the decoded test disagree.
 */
#include "search/matching.h"

#include <algorithm>
#include <utility>

namespace {

constexpr DateField noDate{};

// Records read from INDIV2.DAT at a time: the scan reads the file afresh in
// large pieces through its own handle rather than one record per read.
constexpr std::int64_t recordsPerBlock = 1024;

bool matchesText(std::int16_t criterion, std::int16_t stored) { return criterion == 0 || criterion == stored; }

// The date must equal the stored one in all its packed bytes, so a part of a date or a span of
// years cannot be asked for here.
bool matchesEvent(const EventEntry& criterion, const EventEntry& stored) {
    if (criterion.date != noDate && criterion.date != stored.date) return false;
    for (std::size_t level = 0; level < criterion.placeRefs.size(); ++level) {
        if (!matchesText(criterion.placeRefs[level], stored.placeRefs[level])) return false;
    }
    return true;
}

}  // namespace

bool matchesCriteria(const IndividualRecord& individual, const SearchCriteria& criteria) {
    return matchesText(criteria.surname, individual.surnameRef) && matchesText(criteria.given1, individual.given1Ref) &&
           matchesText(criteria.given2, individual.given2Ref) && matchesText(criteria.given3, individual.given3Ref) &&
           matchesText(criteria.title, individual.titleRef) &&
           (criteria.sex.empty() || criteria.sex[0] == individual.sexCode) &&
           matchesEvent(criteria.birth, individual.birth) &&
           matchesEvent(criteria.christening, individual.christening) &&
           matchesEvent(criteria.death, individual.death) && matchesEvent(criteria.burial, individual.burial);
}

std::vector<FieldCheck> fieldChecks(const SearchCriteria& criteria) {
    std::vector<FieldCheck> checks;
    // Stored words have the low byte first: text number 300 (0x012C) becomes the bytes 0x2C, 0x01.
    // A value of 0 adds no check, which is how an unset item matches everything.
    auto word = [&](std::size_t offset, std::int16_t value) {
        if (value == 0) return;
        const auto bits = static_cast<std::uint16_t>(value);
        checks.push_back({offset, 2, {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)}});
    };
    word(surnameOffset, criteria.surname);
    word(given1Offset, criteria.given1);
    word(given2Offset, criteria.given2);
    word(given3Offset, criteria.given3);
    word(titleOffset, criteria.title);
    if (!criteria.sex.empty()) checks.push_back({sexOffset, 1, {static_cast<std::uint8_t>(criteria.sex[0])}});
    const std::pair<std::size_t, const EventEntry*> events[] = {{birthOffset, &criteria.birth},
                                                                {christeningOffset, &criteria.christening},
                                                                {deathOffset, &criteria.death},
                                                                {burialOffset, &criteria.burial}};
    for (auto [offset, event] : events) {
        if (event->date != noDate) checks.push_back({offset, 4, event->date});
        for (std::size_t level = 0; level < event->placeRefs.size(); ++level) {
            word(offset + eventPlacesOffset + 2 * level, event->placeRefs[level]);
        }
    }
    return checks;
}

// An empty list of checks passes every record, as empty criteria should.
bool meetsFieldChecks(const std::uint8_t* record, const std::vector<FieldCheck>& checks) {
    for (const FieldCheck& check : checks) {
        for (std::size_t i = 0; i < check.length; ++i) {
            if (record[check.offset + i] != check.bytes[i]) return false;
        }
    }
    return true;
}

// Members are set in the order the class declares them, so criteria must stay declared before
// checks and blankRecordMatches, which are made from it after searchCriteria has been moved away.
MatchScan::MatchScan(const RecordSource& source, SearchCriteria searchCriteria, std::optional<std::int32_t> lastRin)
    : criteria(std::move(searchCriteria)), checks(fieldChecks(criteria)), records(source),
      count(lastRin ? std::min(*lastRin, source.headerCount(RecordKind::individual).counted)
                    : source.headerCount(RecordKind::individual).counted),
      blankRecordMatches(
          matchesCriteria(decodeIndividual(std::vector<std::uint8_t>(individualRecordSize, 0)), criteria)),
      block(static_cast<std::size_t>(recordsPerBlock * individualRecordSize)), record(individualRecordSize) {}

std::optional<ScanMatch> MatchScan::next() {
    for (; candidate <= count; ++candidate) {
        // Both block fields start at 0, so candidate 1 makes the first call read a block.
        if (candidate >= blockFirst + blockRecords) {
            blockFirst = candidate;
            // The last block is cut at the count: with 2500 records, the block from RIN 2049 holds
            // 452.
            blockRecords = std::min<std::int64_t>(recordsPerBlock, count - candidate + 1);
            blockBytes = static_cast<std::int64_t>(
                records.readItems(RecordKind::individual, candidate, blockRecords, block.data()));
        }
        const std::int64_t offset = (candidate - blockFirst) * individualRecordSize;
        // This record starts past the bytes the file had. As a blank one cannot match, candidate
        // goes beyond count so that later calls also return nothing at once.
        if (offset >= blockBytes && !blankRecordMatches) {
            candidate = static_cast<std::int64_t>(count) + 1;
            break;
        }
        if (!meetsFieldChecks(block.data() + offset, checks)) continue;
        // An empty std::function throws when called, so it is tested first.
        if (recordTest && !recordTest(block.data() + offset)) continue;
        std::copy_n(block.begin() + offset, individualRecordSize, record.begin());
        // The increment comes after the RIN is taken, so the next call resumes behind this match.
        return ScanMatch{static_cast<std::int32_t>(candidate++), decodeIndividual(record)};
    }
    return std::nullopt;
}
