#include "database/marriage.h"

#include "database/fileset.h"

namespace {

// Where the fields stand in a record (byte offsets); the next-marriage words
// stand at odd offsets, after reserved bytes.
constexpr std::size_t husbandOffset = 0;
constexpr std::size_t wifeOffset = 2;
constexpr std::size_t firstChildOffset = 4;
constexpr std::size_t marriageEventOffset = 6;
constexpr std::size_t husbandNextMarriageOffset = 23;
constexpr std::size_t wifeNextMarriageOffset = 25;

}  // namespace

MarriageRecord decodeMarriage(std::span<const std::uint8_t> record) {
    MarriageRecord marriage;
    marriage.husbandRin = recordWord(record, husbandOffset);
    marriage.wifeRin = recordWord(record, wifeOffset);
    marriage.firstChildRin = recordWord(record, firstChildOffset);
    // The event covers bytes 6 to 17, its place words starting at 10.
    marriage.marriage = recordEvent(record, marriageEventOffset);
    // Offsets 18 to 22 and 27 are reserved.
    marriage.husbandNextMarriageNo = recordWord(record, husbandNextMarriageOffset);
    marriage.wifeNextMarriageNo = recordWord(record, wifeNextMarriageOffset);
    return marriage;
}

// The sex code must stay that of the person whose chain is walked, or the walk crosses into the
// spouse's marriages.
SpouseAndNext spouseAndNextMarriage(const MarriageRecord& marriage, char sexCode) {
    if (sexCode == 'M') return {marriage.wifeRin, marriage.husbandNextMarriageNo};
    return {marriage.husbandRin, marriage.wifeNextMarriageNo};
}
