#include "report/pedigree.h"

#include "database/fileset.h"
#include "database/lineage.h"
#include "report/chartlines.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A chart's generations stand side by side: the line that joins a person's
// parents runs down the person's join column, and the person's number and
// name begin two columns right of it.
constexpr int generationStep = 5;
constexpr int joinColumn(int generation) { return 1 + generationStep * generation; }
constexpr int textColumn(int generation) { return joinColumn(generation) + 2; }
// The lines below a name begin two columns further in.
constexpr int detailIndent = 2;
// "b. ", "d. ", "m. ": what a continued event's lines stand under.
constexpr std::size_t eventLead = 3;

// A place on one chart: its position in a chart drawn whole (1 the chart's
// person, 2h and 2h + 1 the parents of h), by which the rows are ordered,
// and its generation within the chart.
struct Placed {
    int slot = 0;
    int position = 1;
    int generation = 0;
};

// An ancestor number as a chart shows it: in full up to 24 digits (some 80
// generations), past that its last 20 digits after "..", so that the name
// still has room on its line.
constexpr std::size_t longestNumberShown = 24;
constexpr std::size_t lastDigitsShown = 20;
std::string shownNumber(const std::string& number) {
    if (number.size() <= longestNumberShown) return number;
    return ".." + number.substr(number.size() - lastDigitsShown);
}

// One line of a chart: whose it is and what it shows.
enum class RowKind { name, birth, death, marriage, comesBack };
// A row too long for its line goes on on the next lines, each a row of its
// own marked continued.
struct Row {
    int slot = 0;
    int generation = 0;  // within the chart
    RowKind kind = RowKind::name;
    bool continued = false;
    std::string prefix;  // the lines left of the text
    ChartRow text;
};

class PedigreeComposer {
public:
    PedigreeComposer(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report)
        : family(family), generations(std::max(1, generations)), report(report), walk(family, rin, this->generations) {}

    void compose() {
        walk.keepRecords();
        walk.read(0);
        charts.push_back({0, 0});
        // Each chart may add the charts that go on from its right edge.
        for (std::size_t chart = 0; chart < charts.size(); ++chart) composeChart(static_cast<int>(chart) + 1);
    }

private:
    struct Chart {
        int slot = 0;
        int fromChart = 0;
    };

    // The places of the walk up, each met first drawn in full with its
    // ancestors; one met again points back to that place, or ends the line
    // there where the line comes back to itself.
    const AncestorPlace& slotAt(int index) const { return walk.place(static_cast<std::size_t>(index)); }
    static int placeIndex(std::size_t place) { return place == noPlace ? -1 : static_cast<int>(place); }
    const std::string& numberOf(int index) { return walk.number(static_cast<std::size_t>(index)); }
    int& continuedOn(int index) {
        const auto at = static_cast<std::size_t>(index);
        if (chartOf.size() <= at) chartOf.resize(walk.placeCount(), 0);
        return chartOf[at];
    }

    void composeChart(int chartNumber) {
        const Chart chart = charts[static_cast<std::size_t>(chartNumber) - 1];
        const int chartGenerations = std::min(pedigreeChartGenerations, generations - slotAt(chart.slot).generation);
        // The chart's places, nearer generations first.
        const int firstMade = static_cast<int>(walk.placeCount());
        std::vector<Placed> placed{{chart.slot, 1, 0}};
        for (std::size_t next = 0; next < placed.size(); ++next) {
            const Placed at = placed[next];
            if (at.generation == chartGenerations) continue;
            walk.walkParents(static_cast<std::size_t>(at.slot));
            const std::size_t parents[] = {slotAt(at.slot).fatherPlace, slotAt(at.slot).motherPlace};
            for (int side = 0; side < 2; ++side) {
                if (parents[side] == noPlace) continue;
                walk.read(parents[side]);
                placed.push_back({placeIndex(parents[side]), 2 * at.position + side, at.generation + 1});
            }
        }
        // Top to bottom: a father's side above the child, a mother's below.
        auto rowOrder = [chartGenerations](const Placed& placedSlot) {
            const int level = placedSlot.generation;
            const int offset = placedSlot.position - (1 << level);
            return (2 * offset + 1) << (chartGenerations - level);
        };
        std::sort(placed.begin(), placed.end(),
                  [&](const Placed& a, const Placed& b) { return rowOrder(a) < rowOrder(b); });

        std::vector<Row> rows;
        // The name row of each of the chart's places: its person's, and
        // those made for it, which follow one another from firstMade on.
        std::vector<int> rowOfMade(walk.placeCount() - static_cast<std::size_t>(firstMade), -1);
        int personRow = -1;
        auto nameRowOf = [&](int slot) -> int& {
            return slot == chart.slot ? personRow : rowOfMade[static_cast<std::size_t>(slot - firstMade)];
        };
        for (const Placed& at : placed) {
            const AncestorPlace& slot = slotAt(at.slot);
            if (at.generation == chartGenerations && slot.meeting == Meeting::first && slot.generation < generations &&
                (slot.parents.fatherRin != 0 || slot.parents.motherRin != 0)) {
                charts.push_back({at.slot, chartNumber});
                continuedOn(at.slot) = static_cast<int>(charts.size());
            }
            nameRowOf(at.slot) = static_cast<int>(rows.size());
            addRows(rows, at, RowKind::name, nameRow(at.slot, at.generation));
            if (slot.meeting == Meeting::comesBack) {
                addRows(rows, at, RowKind::comesBack,
                        {{PieceKind::value, "(comes back to " + shownNumber(numberOf(placeIndex(slot.earlier))) +
                                                ": the database's links are damaged)"}});
            }
            if (slot.meeting != Meeting::first) continue;
            for (auto [kind, text] :
                 {std::pair{RowKind::birth, birthText(at.slot)}, std::pair{RowKind::death, deathText(at.slot)},
                  std::pair{RowKind::marriage, at.generation > 0 ? marriageText(at.slot) : ""}}) {
                if (!text.empty()) addRows(rows, at, kind, {{PieceKind::value, std::move(text)}});
            }
        }
        drawLines(placed, rows, nameRowOf);

        if (chartNumber > 1) report.pageBreak();
        const AncestorPlace& person = slotAt(chart.slot);
        report.title("Pedigree of ").name(family.shownTitledName(person.rin), person.rin);
        if (chartNumber > 1) {
            report.value(", chart " + std::to_string(chartNumber) + ", cont. from chart " +
                         std::to_string(chart.fromChart));
        }
        report.lineEnd().lineEnd();
        for (const Row& row : rows) writeRow(row);
    }

    // The lines that join each child to the parents, left of the rows' texts.
    template <typename RowOf>
    void drawLines(const std::vector<Placed>& placed, std::vector<Row>& rows, RowOf& nameRowOf) {
        for (Row& row : rows) {
            row.prefix.assign(static_cast<std::size_t>(textColumn(row.generation)) - 1, ' ');
            if (row.kind == RowKind::name && !row.continued && row.generation > 0) {
                row.prefix[static_cast<std::size_t>(joinColumn(row.generation)) - 1] = chartLine::horizontal;
            }
        }
        for (const Placed& at : placed) {
            const AncestorPlace& slot = slotAt(at.slot);
            const int father = placeIndex(slot.fatherPlace);
            const int mother = placeIndex(slot.motherPlace);
            if (father < 0 && mother < 0) continue;
            const auto column = static_cast<std::size_t>(joinColumn(at.generation)) - 1;
            const auto parentJoin = static_cast<std::size_t>(joinColumn(at.generation + 1)) - 1;
            const int own = nameRowOf(at.slot);
            const int top = father >= 0 ? nameRowOf(father) : own;
            const int bottom = mother >= 0 ? nameRowOf(mother) : own;
            for (int r = top + 1; r < bottom; ++r)
                rows[static_cast<std::size_t>(r)].prefix[column] = chartLine::vertical;
            for (auto [parentRow, corner] : {std::pair{father >= 0 ? top : -1, chartLine::downRight},
                                             std::pair{mother >= 0 ? bottom : -1, chartLine::upRight}}) {
                if (parentRow < 0) continue;
                std::string& prefix = rows[static_cast<std::size_t>(parentRow)].prefix;
                prefix[column] = corner;
                std::fill(prefix.begin() + static_cast<std::ptrdiff_t>(column) + 1,
                          prefix.begin() + static_cast<std::ptrdiff_t>(parentJoin), chartLine::horizontal);
            }
            const bool both = father >= 0 && mother >= 0;
            char join = 0;
            if (at.generation > 0) {
                join = both ? chartLine::verticalLeft : father >= 0 ? chartLine::upLeft : chartLine::downLeft;
            } else {
                join = both ? chartLine::verticalRight : father >= 0 ? chartLine::upRight : chartLine::downRight;
            }
            rows[static_cast<std::size_t>(own)].prefix[column] = join;
        }
    }

    std::string birthText(int slot) {
        const IndividualRecord& record = walk.record(static_cast<std::size_t>(slot));
        return chartEvent("b.", chartDate(record.birth.date), placeNames.places(record.birth.placeRefs));
    }
    std::string deathText(int slot) {
        const IndividualRecord& record = walk.record(static_cast<std::size_t>(slot));
        return chartEvent("d.", chartDate(record.death.date), placeNames.places(record.death.placeRefs));
    }
    // The marriage of a couple stands below the husband, or the wife where
    // the husband is not known.
    std::string marriageText(int index) {
        const AncestorPlace& slot = slotAt(index);
        if (slot.child == noPlace) return "";
        const AncestorPlace& child = walk.place(slot.child);
        const int father = placeIndex(child.fatherPlace);
        const bool under = father == index || (father < 0 && placeIndex(child.motherPlace) == index);
        if (!under || !child.parents.marriageInCount) return "";
        const MarriageRecord marriage = family.marriage(child.parents.marriageNo);
        return chartEvent("m.", chartDate(marriage.marriage.date), placeNames.places(marriage.marriage.placeRefs));
    }

    // A name row: the ancestor number, the name and its mark: "  cont. on
    // chart N" for an ancestor whose chart follows, "  see N" for one drawn
    // in full before.
    ChartRow nameRow(int index, int generation) {
        const AncestorPlace& slot = slotAt(index);
        std::string mark;
        if (slot.meeting == Meeting::reachedAgain) mark = "  see " + shownNumber(numberOf(placeIndex(slot.earlier)));
        if (continuedOn(index) != 0 && generation > 0) mark = "  cont. on chart " + std::to_string(continuedOn(index));
        ChartRow row{{PieceKind::value, shownNumber(numberOf(index)) + " "},
                     chartName(family.shownTitledName(slot.rin), slot.rin)};
        if (!mark.empty()) row.push_back({PieceKind::value, std::move(mark), 0, true});
        return row;
    }

    // The row's lines: its text from the generation's column (the details
    // two further in), each line after the first under the text it goes on:
    // a name's under the name, an event's under what follows "b. ".
    static void addRows(std::vector<Row>& rows, const Placed& at, RowKind kind, const ChartRow& text) {
        const std::size_t base = static_cast<std::size_t>(textColumn(at.generation)) - 1;
        const std::size_t start = kind == RowKind::name ? base : base + detailIndent;
        std::size_t hang = start;
        if (kind == RowKind::name) hang += text.front().text.size();
        if (kind != RowKind::name) hang += kind == RowKind::comesBack ? 1 : eventLead;
        std::vector<ChartRow> lines = wrapChartRow(text, start, hang);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ChartRow& line = lines[i];
            const std::size_t indent = (i == 0 ? start : hang) - base;
            if (indent > 0) line.insert(line.begin(), {PieceKind::value, std::string(indent, ' ')});
            rows.push_back({at.slot, at.generation, kind, i > 0, {}, std::move(line)});
        }
    }

    void writeRow(const Row& row) { writeChartRow(report, row.prefix, row.text); }

    FamilyNavigator& family;
    const int generations;
    DocumentSink& report;
    // The walk up keeps to the chart's people, so a site's page of a small
    // chart costs no table of the whole database.
    AncestorWalk walk;
    std::vector<int> chartOf;  // by place: the chart that goes on from it, 0 for none
    std::vector<Chart> charts;
    ChartPlaces placeNames{family};
};

}  // namespace

void composePedigree(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report) {
    PedigreeComposer(family, rin, generations, report).compose();
}
