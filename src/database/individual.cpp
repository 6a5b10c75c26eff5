#include "database/individual.h"

#include "database/fileset.h"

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

bool recordIsDeleted(std::span<const std::uint8_t> record) { return record[sexOffset] == 'D'; }

std::int16_t recordNextSibling(std::span<const std::uint8_t> record) { return recordWord(record, nextSiblingOffset); }

std::array<std::int16_t, 4> recordNameRefs(std::span<const std::uint8_t> record) {
    return {recordWord(record, surnameOffset), recordWord(record, given1Offset), recordWord(record, given2Offset),
            recordWord(record, given3Offset)};
}

namespace {

DateField recordDate(std::span<const std::uint8_t> record, std::size_t offset) {
    return DateField{record[offset], record[offset + 1], record[offset + 2], record[offset + 3]};
}

}  // namespace

DateField recordBirthDate(std::span<const std::uint8_t> record) { return recordDate(record, birthOffset); }

DateField recordDeathDate(std::span<const std::uint8_t> record) { return recordDate(record, deathOffset); }

bool isDeleted(const IndividualRecord& individual) { return individual.sexCode == 'D'; }

std::string storedIdText(const IndividualRecord& individual) {
    std::string id(individual.idText.data(), individual.idText.size());
    while (!id.empty() && id.back() == '\0') id.pop_back();
    return id;
}
