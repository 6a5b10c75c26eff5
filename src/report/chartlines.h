// What the pedigree and descendant charts write alike: their events as short
// texts (a date without blanks to fill, the place levels that are given) and
// the code page's line characters (platform/codepage.h). Their lines end at the page's width, cut
// there, never wrapped (document/textline.h, LineFit::cut).
#pragma once

#include "database/datefield.h"
#include "database/family.h"
#include "document/document.h"
#include "document/textline.h"
#include "platform/codepage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "12 Mar 1821", "ABT 1824", "1750/1751", "STILLBORN"; empty for no date.
std::string chartDate(const DateField& date);
// The year alone, with its qualifier ("ABT 1824"), or the status word; empty
// for none.
std::string chartYear(const DateField& date);
// The place levels that are given, joined by ", ", each place's text read
// once for a chart: a chart names the same few places over and over.
class ChartPlaces {
public:
    explicit ChartPlaces(const FamilyNavigator& family) : family(family) {}
    std::string places(const std::array<std::int16_t, 4>& placeRefs);

private:
    const FamilyNavigator& family;
    std::vector<std::string> texts;  // by text number
    std::vector<bool> read;
};
// "b. 12 Mar 1821, Bremen, Germany": the abbreviation, the date and the
// places, what there is of them; empty when there is neither.
std::string chartEvent(std::string_view abbreviation, const std::string& date, const std::string& places);
