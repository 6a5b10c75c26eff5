#include "search/matching.h"

#include <algorithm>
#include <utility>

namespace {

constexpr DateField noDate{};

// Records read from INDIV2.DAT at a time: the scan reads the file afresh in
// large pieces through its own handle rather than one record per read.
constexpr std::int64_t recordsPerBlock = 1024;

bool matchesText(std::int16_t criterion, std::int16_t stored) { return criterion == 0 || criterion == stored; }

bool matchesEvent(const EventEntry& criterion, const EventEntry& stored) {
    if (criterion.date != noDate && criterion.date != stored.date) return false;
    for (std::size_t level = 0; level < criterion.placeRefs.size(); ++level) {
        if (!matchesText(criterion.placeRefs[level], stored.placeRefs[level])) return false;
    }
    return true;
}

} // namespace

bool matchesCriteria(const IndividualRecord& individual, const SearchCriteria& criteria) {
    return matchesText(criteria.surname, individual.surnameRef) &&
           matchesText(criteria.given1, individual.given1Ref) && matchesText(criteria.given2, individual.given2Ref) &&
           matchesText(criteria.given3, individual.given3Ref) && matchesText(criteria.title, individual.titleRef) &&
           (criteria.sex.empty() || criteria.sex[0] == individual.sexCode) &&
           matchesEvent(criteria.birth, individual.birth) &&
           matchesEvent(criteria.christening, individual.christening) &&
           matchesEvent(criteria.death, individual.death) && matchesEvent(criteria.burial, individual.burial);
}

MatchScan::MatchScan(std::string_view databaseDir, SearchCriteria searchCriteria)
    : criteria(std::move(searchCriteria)),
      individuals(databaseDir, individualsFile),
      count(readHeaderCount(individuals)),
      blankRecordMatches(
          matchesCriteria(decodeIndividual(std::vector<std::uint8_t>(individualRecordSize, 0)), criteria)),
      block(static_cast<std::size_t>(recordsPerBlock * individualRecordSize)),
      record(individualRecordSize) {}

std::optional<ScanMatch> MatchScan::next() {
    for (; candidate <= count; ++candidate) {
        if (candidate >= blockFirst + blockRecords) {
            blockFirst = candidate;
            blockRecords = std::min<std::int64_t>(recordsPerBlock, count - candidate + 1);
            blockBytes = static_cast<std::int64_t>(individuals.readAt(
                candidate * individualRecordSize, block.data(),
                static_cast<std::size_t>(blockRecords * individualRecordSize)));
        }
        const std::int64_t offset = (candidate - blockFirst) * individualRecordSize;
        if (offset >= blockBytes && !blankRecordMatches) {
            candidate = static_cast<std::int64_t>(count) + 1;
            break;
        }
        std::copy_n(block.begin() + offset, individualRecordSize, record.begin());
        IndividualRecord individual = decodeIndividual(record);
        if (!matchesCriteria(individual, criteria)) continue;
        return ScanMatch{static_cast<std::int32_t>(candidate++), individual};
    }
    return std::nullopt;
}
