#include "database/names.h"

#include "database/fileset.h"
#include "platform/codepage.h"

NameRecord decodeNameRecord(const std::vector<std::uint8_t>& record) {
    NameRecord name;
    name.lessLink = recordWord(record, 0);
    name.greaterLink = recordWord(record, 19);
    // A text that fills its 17 bytes runs on into the link bytes, as far as
    // the first NUL there.
    for (std::size_t end = 2; end < nameRecordSize; ++end) {
        if (record[end] == 0) {
            name.text.assign(record.begin() + 2, record.begin() + static_cast<std::ptrdiff_t>(end));
            break;
        }
    }
    return name;
}

std::string readNameText(std::string_view databaseDir, std::int16_t textRef) {
    if (textRef <= 0) return "";
    return decodeNameRecord(readRecord(databaseDir, namesFile, nameRecordSize, textRef)).text;
}

std::string formatFullName(std::string_view databaseDir, const IndividualRecord& individual) {
    std::string name = cp437UpperCase(readNameText(databaseDir, individual.surnameRef));
    for (std::int16_t givenRef : {individual.given3Ref, individual.given2Ref, individual.given1Ref}) {
        std::string given = readNameText(databaseDir, givenRef);
        if (!given.empty()) name = given + " " + name;
    }
    std::size_t end = name.find_last_not_of(' ');
    name.erase(end == std::string::npos ? 0 : end + 1);
    return name;
}

std::string formatPlaceList(std::string_view databaseDir, const std::array<std::int16_t, 4>& placeRefs) {
    std::string places;
    for (std::size_t level = 0; level < placeRefs.size(); ++level) {
        if (level > 0) places += ", ";
        places += placeRefs[level] == 0 ? "____________" : readNameText(databaseDir, placeRefs[level]);
    }
    return places;
}
