// What the pedigree and descendant charts write alike: their events as short
// texts (a date without blanks to fill, the place levels that are given) and
// the code page's line characters. Their lines end at the page's width, cut
// there, never wrapped (document/textline.h, LineFit::cut).
#pragma once

#include "database/datefield.h"
#include "database/family.h"
#include "document/document.h"
#include "document/textline.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Code page 437's box-drawing characters.
namespace chartLine {
constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';
constexpr char downRight = '\xDA';  // a corner opening down and right
constexpr char upRight = '\xC0';
constexpr char downLeft = '\xBF';
constexpr char upLeft = '\xD9';
constexpr char verticalLeft = '\xB4';
constexpr char verticalRight = '\xC3';
constexpr char downHorizontal = '\xC2';
constexpr char upHorizontal = '\xC1';
constexpr char verticalHorizontal = '\xC5';  // a crossing
}  // namespace chartLine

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
