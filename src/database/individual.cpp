/*
 * Converts between the 92 bytes of an individual's record and an IndividualRecord, and reads
 * single fields straight from the bytes. The decoder, the encoder and the single-field readers
 * share one table of offsets, so they agree on where a field stands. Decoding and then encoding
 * gives back the stored bytes except those at 59 to 73, which come out as 0. Record lengths are
 * not checked here, so a caller must pass a whole record.
 */
#include "database/individual.h"

#include "database/fileset.h"

namespace {

// Where the fields stand in a record (byte offsets): only the decoder knows.
constexpr std::size_t surnameOffset = 0;
constexpr std::size_t given1Offset = 2;
constexpr std::size_t given2Offset = 4;
constexpr std::size_t given3Offset = 6;
constexpr std::size_t titleOffset = 8;
constexpr std::size_t sexOffset = 10;
// Each event takes 12 bytes, 4 of date and 8 of places, so the four starts lie 12 apart: 11, 23,
// 35, 47. The birth's place words begin at 15.
constexpr std::size_t birthOffset = 11;
constexpr std::size_t christeningOffset = 23;
constexpr std::size_t deathOffset = 35;
constexpr std::size_t burialOffset = 47;
constexpr std::size_t nextSiblingOffset = 74;
constexpr std::size_t firstMarriageOffset = 76;
constexpr std::size_t parentsMarriageOffset = 78;
// The ID fills bytes 80 to 89, so idText's size of 10 must not grow: the notes word follows at
// once and ends the record at byte 91.
constexpr std::size_t idOffset = 80;
constexpr std::size_t notesOffset = 90;

}  // namespace

IndividualRecord decodeIndividual(std::span<const std::uint8_t> record) {
    IndividualRecord individual;
    individual.surnameRef = recordWord(record, surnameOffset);
    individual.given1Ref = recordWord(record, given1Offset);
    individual.given2Ref = recordWord(record, given2Offset);
    individual.given3Ref = recordWord(record, given3Offset);
    individual.titleRef = recordWord(record, titleOffset);
    individual.sexCode = static_cast<char>(record[sexOffset]);
    individual.birth = recordEvent(record, birthOffset);
    individual.christening = recordEvent(record, christeningOffset);
    individual.death = recordEvent(record, deathOffset);
    individual.burial = recordEvent(record, burialOffset);
    // Offsets 59 to 73 hold three reserved groups that nothing reads.
    individual.nextSiblingRin = recordWord(record, nextSiblingOffset);
    individual.firstMarriageNo = recordWord(record, firstMarriageOffset);
    individual.parentsMarriageNo = recordWord(record, parentsMarriageOffset);
    for (std::size_t i = 0; i < individual.idText.size(); ++i) {
        individual.idText[i] = static_cast<char>(record[idOffset + i]);
    }
    individual.notesNo = recordWord(record, notesOffset);
    return individual;
}

namespace {

// The inverse of recordWord, low byte first: 300 (0x012C) is stored as 2C 01, and -2 as FE FF.
void putWord(std::span<std::uint8_t> record, std::size_t offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    record[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    record[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

void putEvent(std::span<std::uint8_t> record, std::size_t offset, const EventEntry& event) {
    for (std::size_t i = 0; i < 4; ++i) record[offset + i] = event.date[i];
    for (std::size_t level = 0; level < 4; ++level) {
        // Two bytes a level after the date: the birth's third place (level index 2) goes to 11 + 4
        // + 4 = 19.
        putWord(record, offset + eventPlacesOffset + 2 * level, event.placeRefs[level]);
    }
}

}  // namespace

std::array<std::uint8_t, 92> encodeIndividual(const IndividualRecord& individual) {
    // The braces zero the whole array, which is what leaves the reserved bytes 0. givenNamesLiving
    // has no place in the record and is not written.
    std::array<std::uint8_t, 92> record{};
    putWord(record, surnameOffset, individual.surnameRef);
    putWord(record, given1Offset, individual.given1Ref);
    putWord(record, given2Offset, individual.given2Ref);
    putWord(record, given3Offset, individual.given3Ref);
    putWord(record, titleOffset, individual.titleRef);
    record[sexOffset] = static_cast<std::uint8_t>(individual.sexCode);
    putEvent(record, birthOffset, individual.birth);
    putEvent(record, christeningOffset, individual.christening);
    putEvent(record, deathOffset, individual.death);
    putEvent(record, burialOffset, individual.burial);
    putWord(record, nextSiblingOffset, individual.nextSiblingRin);
    putWord(record, firstMarriageOffset, individual.firstMarriageNo);
    putWord(record, parentsMarriageOffset, individual.parentsMarriageNo);
    for (std::size_t i = 0; i < individual.idText.size(); ++i) {
        record[idOffset + i] = static_cast<std::uint8_t>(individual.idText[i]);
    }
    putWord(record, notesOffset, individual.notesNo);
    return record;
}

// The same test as isDeleted, made on the raw byte; the two must stay in step, or a scan and a
// decoded record would disagree.
bool recordIsDeleted(std::span<const std::uint8_t> record) { return record[sexOffset] == 'D'; }

std::int16_t recordNextSibling(std::span<const std::uint8_t> record) { return recordWord(record, nextSiblingOffset); }

std::array<std::int16_t, 4> recordNameRefs(std::span<const std::uint8_t> record) {
    // The order is fixed, surname first and then given names 1 to 3, since callers can tell the
    // four apart only by index.
    return {recordWord(record, surnameOffset), recordWord(record, given1Offset), recordWord(record, given2Offset),
            recordWord(record, given3Offset)};
}

namespace {

// Takes the same four bytes as recordEvent does for its date, so the result equals the decoded
// event's date without its places being read.
DateField recordDate(std::span<const std::uint8_t> record, std::size_t offset) {
    return DateField{record[offset], record[offset + 1], record[offset + 2], record[offset + 3]};
}

}  // namespace

DateField recordBirthDate(std::span<const std::uint8_t> record) { return recordDate(record, birthOffset); }

DateField recordDeathDate(std::span<const std::uint8_t> record) { return recordDate(record, deathOffset); }

bool isDeleted(const IndividualRecord& individual) { return individual.sexCode == 'D'; }

std::string storedIdText(const IndividualRecord& individual) {
    // The length is passed because an ID of ten characters has no NUL to end it. Only NULs at the
    // end are then dropped: "A1" and eight NULs give "A1", while blanks and inner NULs stay.
    std::string id(individual.idText.data(), individual.idText.size());
    while (!id.empty() && id.back() == '\0') id.pop_back();
    return id;
}
