// Marriage records of MARR2.DAT (28 bytes, marriage m in record m + 1), and
// the walk along one partner's chain of marriages.
#pragma once

#include "database/individual.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct MarriageRecord {
    std::int16_t husbandRin = 0;
    std::int16_t wifeRin = 0;
    std::int16_t firstChildRin = 0;
    EventEntry marriage;
    std::int16_t husbandNextMarriageNo = 0;
    std::int16_t wifeNextMarriageNo = 0;
};

MarriageRecord decodeMarriage(std::span<const std::uint8_t> record);

struct SpouseAndNext {
    std::int16_t spouseRin = 0;
    std::int16_t nextMarriageNo = 0;
};

// For a man (sex letter exactly "M") the wife and the husband's next
// marriage; for anyone else the husband and the wife's next marriage.
SpouseAndNext spouseAndNextMarriage(const MarriageRecord& marriage, char sexCode);
