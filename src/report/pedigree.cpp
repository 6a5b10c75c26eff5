#include "report/pedigree.h"

#include "database/fileset.h"
#include "report/chartlines.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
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

// Each place a person takes in the pedigree. The first place an ancestor
// is met is drawn in full, with the ancestors; a later one points back to
// it (pedigree collapse), or, where it is one of the person's own
// descendants on the chain of parents, the chain comes back on itself and
// ends there (damaged links).
enum class SlotKind { full, seeAgain, comesBack };

struct Slot {
    std::int32_t rin = 0;
    std::string number;  // the ancestor number: the person 1, a father 2n, a mother 2n + 1
    int child = -1;      // whose parent this is; -1 for the person
    int generation = 0;  // from the person
    SlotKind kind = SlotKind::full;
    int earlier = -1;  // seeAgain and comesBack: the place drawn in full
    int father = -1;   // the parents' places, once drawn
    int mother = -1;
    // Read for the places drawn in full:
    IndividualRecord record;
    Parents parents;
    int continuedOn = 0;  // the chart that goes on from here, 0 for none
};

// 2n or 2n + 1 of the decimal number n: ancestor numbers outgrow every
// integer type after 63 generations.
std::string parentNumber(const std::string& childNumber, bool mother) {
    std::string number(childNumber.size() + 1, '0');
    int carry = mother ? 1 : 0;
    for (std::size_t i = childNumber.size(); i-- > 0;) {
        const int digit = (childNumber[i] - '0') * 2 + carry;
        number[i + 1] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    if (carry == 0) return number.substr(1);
    number[0] = static_cast<char>('0' + carry);
    return number;
}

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
struct Row {
    int slot = 0;
    int generation = 0;  // within the chart
    RowKind kind = RowKind::name;
    std::string prefix;  // the lines left of the text
    std::string text;    // birth, death, marriage: the event's
};

class PedigreeComposer {
public:
    PedigreeComposer(FamilyNavigator& family, int generations, DocumentSink& report)
        : family(family), generations(std::max(1, generations)), report(report) {}

    void compose(std::int32_t rin) {
        addSlot(rin, -1, false);
        charts.push_back({0, 0});
        // Each chart may add the charts that go on from its right edge.
        for (std::size_t chart = 0; chart < charts.size(); ++chart) composeChart(static_cast<int>(chart) + 1);
    }

private:
    struct Chart {
        int slot = 0;
        int fromChart = 0;
    };

    int addSlot(std::int32_t rin, int child, bool mother) {
        Slot slot;
        slot.rin = rin;
        slot.child = child;
        if (child >= 0) {
            slot.number = parentNumber(slots[static_cast<std::size_t>(child)].number, mother);
            slot.generation = slots[static_cast<std::size_t>(child)].generation + 1;
        } else {
            slot.number = "1";
        }
        const bool counted = family.individualInCount(rin);
        const auto found = counted ? firstSlotOf.find(rin) : firstSlotOf.end();
        const int earlier = found != firstSlotOf.end() ? found->second : -1;
        const int index = static_cast<int>(slots.size());
        if (earlier >= 0) {
            slot.earlier = earlier;
            slot.kind = onChainOf(child, earlier) ? SlotKind::comesBack : SlotKind::seeAgain;
        } else {
            if (counted) firstSlotOf.emplace(rin, index);
            slot.record = family.individual(rin);
            slot.parents = family.parentsOf(slot.record, rin);
        }
        slots.push_back(std::move(slot));
        return index;
    }

    // Whether place `earlier` is on the chain from `from` down to the person.
    bool onChainOf(int from, int earlier) const {
        for (int at = from; at >= 0; at = slots[static_cast<std::size_t>(at)].child) {
            if (at == earlier) return true;
        }
        return false;
    }

    Slot& slotAt(int index) { return slots[static_cast<std::size_t>(index)]; }

    void composeChart(int chartNumber) {
        const Chart chart = charts[static_cast<std::size_t>(chartNumber) - 1];
        const int chartGenerations = std::min(pedigreeChartGenerations, generations - slotAt(chart.slot).generation);
        // The chart's places, nearer generations first.
        const int firstMade = static_cast<int>(slots.size());
        std::vector<Placed> placed{{chart.slot, 1, 0}};
        for (std::size_t next = 0; next < placed.size(); ++next) {
            const Placed at = placed[next];
            Slot& slot = slotAt(at.slot);
            if (at.generation == chartGenerations || slot.kind != SlotKind::full) continue;
            const std::int32_t fatherRin = slot.parents.fatherRin;
            const std::int32_t motherRin = slot.parents.motherRin;
            if (fatherRin != 0) {
                const int father = addSlot(fatherRin, at.slot, false);
                slotAt(at.slot).father = father;
                placed.push_back({father, 2 * at.position, at.generation + 1});
            }
            if (motherRin != 0) {
                const int mother = addSlot(motherRin, at.slot, true);
                slotAt(at.slot).mother = mother;
                placed.push_back({mother, 2 * at.position + 1, at.generation + 1});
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
        std::vector<int> rowOfMade(slots.size() - static_cast<std::size_t>(firstMade), -1);
        int personRow = -1;
        auto nameRowOf = [&](int slot) -> int& {
            return slot == chart.slot ? personRow : rowOfMade[static_cast<std::size_t>(slot - firstMade)];
        };
        for (const Placed& at : placed) {
            Slot& slot = slotAt(at.slot);
            if (at.generation == chartGenerations && slot.kind == SlotKind::full && slot.generation < generations &&
                (slot.parents.fatherRin != 0 || slot.parents.motherRin != 0)) {
                charts.push_back({at.slot, chartNumber});
                slot.continuedOn = static_cast<int>(charts.size());
            }
            nameRowOf(at.slot) = static_cast<int>(rows.size());
            rows.push_back({at.slot, at.generation, RowKind::name, {}, {}});
            if (slot.kind == SlotKind::comesBack) rows.push_back({at.slot, at.generation, RowKind::comesBack, {}, {}});
            if (slot.kind != SlotKind::full) continue;
            for (auto [kind, text] :
                 {std::pair{RowKind::birth, birthText(slot)}, std::pair{RowKind::death, deathText(slot)},
                  std::pair{RowKind::marriage, at.generation > 0 ? marriageText(at.slot) : ""}}) {
                if (!text.empty()) rows.push_back({at.slot, at.generation, kind, {}, std::move(text)});
            }
        }
        drawLines(placed, rows, nameRowOf);

        if (chartNumber > 1) report.pageBreak();
        const Slot& person = slotAt(chart.slot);
        report.title("Pedigree of ").name(family.fullName(person.rin), person.rin);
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
            if (row.kind == RowKind::name && row.generation > 0) {
                row.prefix[static_cast<std::size_t>(joinColumn(row.generation)) - 1] = chartLine::horizontal;
            }
        }
        for (const Placed& at : placed) {
            const Slot& slot = slotAt(at.slot);
            if (slot.father < 0 && slot.mother < 0) continue;
            const auto column = static_cast<std::size_t>(joinColumn(at.generation)) - 1;
            const auto parentJoin = static_cast<std::size_t>(joinColumn(at.generation + 1)) - 1;
            const int own = nameRowOf(at.slot);
            const int top = slot.father >= 0 ? nameRowOf(slot.father) : own;
            const int bottom = slot.mother >= 0 ? nameRowOf(slot.mother) : own;
            for (int r = top + 1; r < bottom; ++r)
                rows[static_cast<std::size_t>(r)].prefix[column] = chartLine::vertical;
            for (auto [parentRow, corner] : {std::pair{slot.father >= 0 ? top : -1, chartLine::downRight},
                                             std::pair{slot.mother >= 0 ? bottom : -1, chartLine::upRight}}) {
                if (parentRow < 0) continue;
                std::string& prefix = rows[static_cast<std::size_t>(parentRow)].prefix;
                prefix[column] = corner;
                std::fill(prefix.begin() + static_cast<std::ptrdiff_t>(column) + 1,
                          prefix.begin() + static_cast<std::ptrdiff_t>(parentJoin), chartLine::horizontal);
            }
            const bool both = slot.father >= 0 && slot.mother >= 0;
            char join = 0;
            if (at.generation > 0) {
                join = both ? chartLine::verticalLeft : slot.father >= 0 ? chartLine::upLeft : chartLine::downLeft;
            } else {
                join = both ? chartLine::verticalRight : slot.father >= 0 ? chartLine::upRight : chartLine::downRight;
            }
            rows[static_cast<std::size_t>(own)].prefix[column] = join;
        }
    }

    std::string birthText(const Slot& slot) {
        return chartEvent("b.", chartDate(slot.record.birth.date), placeNames.places(slot.record.birth.placeRefs));
    }
    std::string deathText(const Slot& slot) {
        return chartEvent("d.", chartDate(slot.record.death.date), placeNames.places(slot.record.death.placeRefs));
    }
    // The marriage of a couple stands below the husband, or the wife where
    // the husband is not known.
    std::string marriageText(int index) {
        const Slot& slot = slotAt(index);
        if (slot.child < 0) return "";
        const Slot& child = slotAt(slot.child);
        const bool under = child.father == index || (child.father < 0 && child.mother == index);
        if (!under || !child.parents.marriageInCount) return "";
        const MarriageRecord marriage = family.marriage(child.parents.marriageNo);
        return chartEvent("m.", chartDate(marriage.marriage.date), placeNames.places(marriage.marriage.placeRefs));
    }

    void writeRow(const Row& row) {
        const Slot& slot = slotAt(row.slot);
        ChartLineWriter line(report);
        line.value(row.prefix);
        const std::string details(detailIndent, ' ');
        switch (row.kind) {
        case RowKind::name: {
            std::string mark;
            if (slot.kind == SlotKind::seeAgain) mark = "  see " + shownNumber(slotAt(slot.earlier).number);
            if (slot.continuedOn != 0 && row.generation > 0)
                mark = "  cont. on chart " + std::to_string(slot.continuedOn);
            line.value(shownNumber(slot.number) + " ");
            // The mark is kept whole: the name gives way to it.
            const std::string name = family.fullName(slot.rin);
            const auto room = static_cast<std::size_t>(std::max(0, line.left() - static_cast<int>(mark.size())));
            line.name(std::string_view(name).substr(0, room), slot.rin).value(mark);
            break;
        }
        case RowKind::birth:
        case RowKind::death:
        case RowKind::marriage: line.value(details).value(row.text); break;
        case RowKind::comesBack:
            line.value(details + "(comes back to " + shownNumber(slotAt(slot.earlier).number) +
                       ": the database's links are damaged)");
            break;
        }
        line.end();
    }

    FamilyNavigator& family;
    const int generations;
    DocumentSink& report;
    std::vector<Slot> slots;
    // The place each individual was first met, -1 for none yet.
    // Where each individual on the charts was first placed: kept to the
    // chart's people, so a site's page of a small chart costs no table of
    // the whole database.
    std::unordered_map<std::int32_t, int> firstSlotOf;
    std::vector<Chart> charts;
    ChartPlaces placeNames{family};
};

}  // namespace

void composePedigree(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report) {
    PedigreeComposer(family, generations, report).compose(rin);
}
