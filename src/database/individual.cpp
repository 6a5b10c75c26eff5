/*
 * Turns the stored bytes of an individual into an IndividualRecord. readIndividual fetches the
 * record by RIN and passes it to decodeIndividual, which copies the fields by offset without
 * judging them. isDeleted and storedIdText then work on the decoded struct alone.
 */
#include "database/individual.h"

#include "database/fileset.h"

// The record must hold all 92 bytes, since span indexing is unchecked and the notes word ends at
// byte 91.
IndividualRecord decodeIndividual(std::span<const std::uint8_t> record) {
    IndividualRecord individual;
    individual.surnameRef = recordWord(record, surnameOffset);
    individual.given1Ref = recordWord(record, given1Offset);
    individual.given2Ref = recordWord(record, given2Offset);
    individual.given3Ref = recordWord(record, given3Offset);
    individual.titleRef = recordWord(record, titleOffset);
    individual.sexCode = static_cast<char>(record[sexOffset]);
    // An event takes 12 bytes, so birth covers 11 to 22 and christening starts at 23.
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

IndividualRecord readIndividual(std::string_view databaseDir, std::int32_t rin) {
    return decodeIndividual(readRecord(databaseDir, individualsFile, individualRecordSize, rin));
}

bool isDeleted(const IndividualRecord& individual) { return individual.sexCode == 'D'; }

std::string storedIdText(const IndividualRecord& individual) {
    // The explicit length keeps a NUL inside the ID; the loop drops trailing ones, so ten NULs
    // give an empty text.
    std::string id(individual.idText.data(), individual.idText.size());
    while (!id.empty() && id.back() == '\0') id.pop_back();
    return id;
}
