#include "database/marriage.h"

#include "database/fileset.h"

MarriageRecord decodeMarriage(std::span<const std::uint8_t> record) {
    MarriageRecord marriage;
    marriage.husbandRin = recordWord(record, 0);
    marriage.wifeRin = recordWord(record, 2);
    marriage.firstChildRin = recordWord(record, 4);
    marriage.marriage = recordEvent(record, 6);
    // Offsets 18 to 22 and 27 are reserved; the next-marriage words stand at
    // odd offsets.
    marriage.husbandNextMarriageNo = recordWord(record, 23);
    marriage.wifeNextMarriageNo = recordWord(record, 25);
    return marriage;
}

MarriageRecord readMarriage(std::string_view databaseDir, std::int32_t marriageNo) {
    return decodeMarriage(readRecord(databaseDir, marriagesFile, marriageRecordSize, marriageNo));
}

SpouseAndNext spouseAndNextMarriage(const MarriageRecord& marriage, char sexCode) {
    if (sexCode == 'M') return {marriage.wifeRin, marriage.husbandNextMarriageNo};
    return {marriage.husbandRin, marriage.wifeNextMarriageNo};
}
