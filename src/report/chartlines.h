// What the pedigree and descendant charts write alike: their events as short
// texts (a date without blanks to fill, the place levels that are given) and
// the code page's line characters (platform/codepage.h), and their lines kept
// to the page's width: a text too long for its line goes on on the next,
// under its own text, so that nothing is cut.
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
// A descendant's number from the place among the children at each
// generation: "1.2.1"; one of more than 8 parts as its generation and its
// last parts, "[9876] ..2.1.2", so that it stays short however deep.
std::string descendantNumber(const std::vector<int>& path);

// A piece of a chart's line: a value or a name with its RIN. A whole piece
// (a mark such as "  see 12") is not broken where it can move to the next
// line whole.
struct ChartText {
    PieceKind kind = PieceKind::value;
    std::string text;
    std::int32_t rin = 0;
    bool whole = false;
    // A name's surname in capitals, from and to these bytes of its text
    // (DocumentPiece::capitalsFrom).
    std::size_t capitalsFrom = noCapitals;
    std::size_t capitalsTo = noCapitals;
};
// A name's piece with its surname in capitals.
ChartText chartName(const ShownName& name, std::int32_t rin);
using ChartRow = std::vector<ChartText>;
// The row's pieces as lines of at most width columns, the first line's text
// starting at column start, each line after it at column hang (counted from
// 0): broken after a blank (left out), a word longer than a line's room where
// the line ends. Every character of the row is kept, in order.
std::vector<ChartRow> wrapChartRow(const ChartRow& row, std::size_t start, std::size_t hang,
                                   std::size_t width = textPageWidth);
// One line of a chart: the prefix (its lines, the blanks to its text), the
// row's pieces, the line end.
void writeChartRow(DocumentSink& report, std::string_view prefix, const ChartRow& row);
// The row wrapped and written, each line's prefix blanks: the first line
// starting with lead.
void writeWrappedRow(DocumentSink& report, std::string_view lead, const ChartRow& row, std::size_t hang);

// "b. 12 Mar 1821, Bremen, Germany": the abbreviation, the date and the
// places, what there is of them; empty when there is neither.
std::string chartEvent(std::string_view abbreviation, const std::string& date, const std::string& places);
