/*
 * Finds the individuals that meet search criteria, by two routes that must agree. matchesCriteria
 * compares a decoded record field by field; fieldChecks turns the same criteria into byte runs
 * that meetsFieldChecks compares with a raw record. MatchScan makes the runs once, when it is
 * constructed, then reads the records in blocks and decodes just those that pass, so criteria
 * changed later do not alter a scan under way.
 */
#include "search/matching.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace {

constexpr DateField noDate{};

// Records read from INDIV2.DAT at a time: the scan reads the file afresh in
// large pieces through its own handle rather than one record per read.
constexpr std::int64_t recordsPerBlock = 1024;

// As 0 sets no constraint, a criterion cannot ask for a field that is empty.
bool matchesText(std::int16_t criterion, std::int16_t stored) { return criterion == 0 || criterion == stored; }

bool matchesEvent(const EventEntry& criterion, const EventEntry& stored) {
    if (criterion.date != noDate && criterion.date != stored.date) return false;
    for (std::size_t level = 0; level < criterion.placeRefs.size(); ++level) {
        if (!matchesText(criterion.placeRefs[level], stored.placeRefs[level])) return false;
    }
    return true;
}

}  // namespace

// A criterion added here has to be added to fieldChecks too, or the scan would pass over it.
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
    // The criteria as a record, and beside it a record whose fields are all
    // ones where a criterion is set: the bytes a record must hold.
    IndividualRecord wanted;
    // Every byte of this record that is not zero becomes a check, so a default record must encode
    // as zeros.
    IndividualRecord set;
    const auto text = [](std::int16_t criterion, std::int16_t& wantedField, std::int16_t& setField) {
        if (criterion == 0) return;
        wantedField = criterion;
        // -1 sets both bytes. The mask cannot be the wanted value itself: 256 has a zero byte,
        // which must be compared as well.
        setField = -1;
    };
    text(criteria.surname, wanted.surnameRef, set.surnameRef);
    text(criteria.given1, wanted.given1Ref, set.given1Ref);
    text(criteria.given2, wanted.given2Ref, set.given2Ref);
    text(criteria.given3, wanted.given3Ref, set.given3Ref);
    text(criteria.title, wanted.titleRef, set.titleRef);
    if (!criteria.sex.empty()) {
        wanted.sexCode = criteria.sex[0];
        set.sexCode = '\xFF';
    }
    const std::tuple<const EventEntry&, EventEntry&, EventEntry&> events[] = {
        {criteria.birth, wanted.birth, set.birth},
        {criteria.christening, wanted.christening, set.christening},
        {criteria.death, wanted.death, set.death},
        {criteria.burial, wanted.burial, set.burial}};
    for (const auto& [criterion, wantedEvent, setEvent] : events) {
        if (criterion.date != noDate) {
            wantedEvent.date = criterion.date;
            setEvent.date = {0xFF, 0xFF, 0xFF, 0xFF};
        }
        for (std::size_t level = 0; level < criterion.placeRefs.size(); ++level) {
            text(criterion.placeRefs[level], wantedEvent.placeRefs[level], setEvent.placeRefs[level]);
        }
    }
    const std::array<std::uint8_t, individualRecordSize> wantedBytes = encodeIndividual(wanted);
    const std::array<std::uint8_t, individualRecordSize> setBytes = encodeIndividual(set);
    std::vector<FieldCheck> checks;
    // Bytes set side by side are gathered into one check until its four bytes are full; a run of
    // six gives a check of 4 and one of 2. Criteria that set nothing give no checks, and then
    // every record meets them.
    for (std::size_t offset = 0; offset < setBytes.size();) {
        if (setBytes[offset] == 0) {
            ++offset;
            continue;
        }
        FieldCheck& check = checks.emplace_back();
        check.offset = offset;
        while (offset < setBytes.size() && setBytes[offset] != 0 && check.length < check.bytes.size()) {
            check.bytes[check.length++] = wantedBytes[offset++];
        }
    }
    return checks;
}

bool meetsFieldChecks(const std::uint8_t* record, const std::vector<FieldCheck>& checks) {
    for (const FieldCheck& check : checks) {
        for (std::size_t i = 0; i < check.length; ++i) {
            if (record[check.offset + i] != check.bytes[i]) return false;
        }
    }
    return true;
}

// Members are initialised in the order they are declared, so criteria must stay declared before
// checks and blankRecordMatches, which are worked out from it. A lastRin below 1 leaves nothing to
// scan.
MatchScan::MatchScan(const RecordSource& source, SearchCriteria searchCriteria, std::optional<std::int32_t> lastRin)
    : criteria(std::move(searchCriteria)), checks(fieldChecks(criteria)), records(source),
      count(lastRin ? std::min(*lastRin, source.headerCount(RecordKind::individual).counted)
                    : source.headerCount(RecordKind::individual).counted),
      blankRecordMatches(
          matchesCriteria(decodeIndividual(std::vector<std::uint8_t>(individualRecordSize, 0)), criteria)),
      block(static_cast<std::size_t>(recordsPerBlock * individualRecordSize)), record(individualRecordSize) {}

std::optional<ScanMatch> MatchScan::next() {
    for (; candidate <= count; ++candidate) {
        // The first call always reads, since blockFirst and blockRecords start at 0. With a count
        // of 2500 the blocks start at RIN 1, 1025 and 2049, and the last holds 2500 - 2049 + 1 =
        // 452 records.
        if (candidate >= blockFirst + blockRecords) {
            blockFirst = candidate;
            blockRecords = std::min<std::int64_t>(recordsPerBlock, count - candidate + 1);
            blockBytes = static_cast<std::int64_t>(
                records.readItems(RecordKind::individual, candidate, blockRecords, block.data()));
        }
        const std::int64_t offset = (candidate - blockFirst) * individualRecordSize;
        // The record lies wholly past the end of the file. Moving the candidate beyond count makes
        // every later call return nothing at once. If blank records do match, the scan goes on
        // through them up to count.
        if (offset >= blockBytes && !blankRecordMatches) {
            candidate = static_cast<std::int64_t>(count) + 1;
            break;
        }
        // The byte checks come before the caller's test, so that recordTest sees only records that
        // already meet the criteria.
        if (!meetsFieldChecks(block.data() + offset, checks)) continue;
        if (recordTest && !recordTest(block.data() + offset)) continue;
        std::copy_n(block.begin() + offset, individualRecordSize, record.begin());
        // The return skips the loop's own step, so the candidate is advanced here; otherwise the
        // next call would give the same individual again.
        return ScanMatch{static_cast<std::int32_t>(candidate++), decodeIndividual(record)};
    }
    return std::nullopt;
}
