#include "search/scan.h"

#include "database/fileset.h"
#include "platform/terminal.h"
#include "search/individualform.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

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

// Waits for Y or N (either case); other keys are ignored.
char waitYesOrNo() {
    for (;;) {
        char answer = answerLetter(waitKey());
        if (answer == 'Y' || answer == 'N') return answer;
    }
}

enum class Offer { taken, skipped, searchEnded };

// Shows the individual and asks whether it is the one; after N, whether to
// go on.
Offer offerCandidate(const std::string& databaseDir, std::int32_t rin, const IndividualRecord& individual,
                     ColourPair normal, ColourPair highlight) {
    drawIndividualForm();
    showIndividual(databaseDir, normal.foreground, normal.background, individual);
    locate(23, 1);
    setColours(highlight);
    writeText("RIN =");
    writeNumber(rin);
    writeText(" Is this the match? (Y/N)");
    setColours(normal);
    if (waitYesOrNo() == 'Y') return Offer::taken;

    writeAt(23, 1, std::string(46, ' '));
    locate(23, 1);
    setColours(highlight);
    writeText("Continue with the search? (Y/N)");
    setColours(normal);
    if (waitYesOrNo() == 'N') return Offer::searchEnded;
    writeText(" Y");
    // The scan goes on: the user sees the answer taken.
    updateDisplay();
    return Offer::skipped;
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

bool findIndividual(const std::string& databaseDir, std::int32_t& rin, ColourPair normal, ColourPair highlight) {
    std::optional<SearchCriteria> criteria = enterSearchCriteria(databaseDir, normal, highlight);
    if (!criteria) {
        rin = -1;
        return false;
    }
    setColours(normal);
    writeAt(23, 1, "Searching ...");
    // The scan may take a while: the user sees that it has begun.
    updateDisplay();

    DatabaseFile individuals(databaseDir, individualsFile);
    const std::int32_t count = readHeaderCount(individuals);
    // Records past the end of the file read as zero bytes, all alike: once
    // the scan is past the end, either every one of them matches (and each
    // is offered) or none does, and the scan can stop.
    const std::vector<std::uint8_t> zeroRecord(individualRecordSize, 0);
    const bool blankRecordMatches = matchesCriteria(decodeIndividual(zeroRecord), *criteria);

    bool offered = false;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(recordsPerBlock * individualRecordSize));
    std::vector<std::uint8_t> record(individualRecordSize);
    std::int64_t blockFirst = 0;  // the RIN in the block's first record
    std::int64_t blockRecords = 0;
    std::int64_t blockBytes = 0;  // how many of the block's bytes the file had
    // 64-bit, so that a count of 2147483647 ends without overflow.
    for (std::int64_t candidate = 1; candidate <= count; ++candidate) {
        if (candidate >= blockFirst + blockRecords) {
            blockFirst = candidate;
            blockRecords = std::min<std::int64_t>(recordsPerBlock, count - candidate + 1);
            blockBytes = static_cast<std::int64_t>(individuals.readAt(
                candidate * individualRecordSize, block.data(),
                static_cast<std::size_t>(blockRecords * individualRecordSize)));
        }
        const std::int64_t offset = (candidate - blockFirst) * individualRecordSize;
        if (offset >= blockBytes && !blankRecordMatches) break;
        std::copy_n(block.begin() + offset, individualRecordSize, record.begin());
        const IndividualRecord individual = decodeIndividual(record);
        if (!matchesCriteria(individual, *criteria)) continue;

        const auto candidateRin = static_cast<std::int32_t>(candidate);
        offered = true;
        switch (offerCandidate(databaseDir, candidateRin, individual, normal, highlight)) {
        case Offer::taken: rin = candidateRin; return true;
        case Offer::searchEnded: rin = -1; return true;
        case Offer::skipped: break;
        }
    }
    // The answered "Continue with the search?" is longer than the message
    // that the caller writes over it next.
    if (offered) writeAt(23, 1, std::string(46, ' '));
    return offered;
}
