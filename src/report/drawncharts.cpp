/*
 * Turns a walk over someone's ancestors or descendants into a drawing: boxes holding lines of
 * text, and joins that name two boxes by their index. The pedigree and the fan share one routine,
 * which runs the ancestor walk to its end and then makes one box a place, so a place's index is
 * also its box's. The descendants are drawn while their walk is still running, so marriages and
 * damaged links go into the box last drawn at their generation, and the order of the steps
 * matters.
 */
#include "report/drawncharts.h"

#include "database/lineage.h"
#include "report/chartlines.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Closes the parenthesis that the texts put before it open.
const char* const damagedLinks = ": the database's links are damaged)";

// The event's line, as the text charts write it, with the full date.
void addEvent(DrawnBox& box, std::string_view abbreviation, const DateField& date, const std::string& places) {
    std::string text = chartEvent(abbreviation, chartDate(date), places);
    if (!text.empty()) box.lines.push_back(std::move(text));
}

// The text after the prefix, and where the name's surname in capitals stands in it.
struct PrefixedName {
    std::string text;
    std::size_t capitalsFrom = std::string::npos;
    std::size_t capitalsTo = std::string::npos;
};
PrefixedName prefixedName(std::string_view prefix, const ShownName& name) {
    PrefixedName shown{std::string(prefix) + name.text};
    // A start at or past the text's end counts as no capitals, and both positions stay npos.
    // Otherwise they move by the prefix's length: behind "+ ", capitals at bytes 5 to 10 of the
    // name stand at 7 to 12.
    if (name.capitalsFrom < name.text.size()) {
        shown.capitalsFrom = prefix.size() + name.capitalsFrom;
        shown.capitalsTo = prefix.size() + std::min(name.capitalsTo, name.text.size());
    }
    return shown;
}

void setTitle(ChartDrawing& chart, std::string_view prefix, const ShownName& name) {
    PrefixedName title = prefixedName(prefix, name);
    chart.title = std::move(title.text);
    chart.titleCapitalsFrom = title.capitalsFrom;
    chart.titleCapitalsTo = title.capitalsTo;
}

// The box's first line, its person's name.
void addName(DrawnBox& box, const ShownName& name) {
    // Called while the box has no lines yet. The positions are taken over unshifted because the
    // name stands here without a prefix.
    box.lines.push_back(name.text);
    box.capitalsFrom = name.capitalsFrom;
    box.capitalsTo = name.capitalsTo;
}

}  // namespace

namespace {

// The ancestors' boxes, in full or, for a fan's ancestors, the years alone.
ChartDrawing drawnAncestors(FamilyNavigator& family, std::int32_t rin, int generations, ChartDirection direction) {
    ChartDrawing chart;
    chart.direction = direction;
    const bool yearsAlone = direction == ChartDirection::fan;
    AncestorWalk walk(family, rin, std::max(1, generations));
    // The boxes below take their records from the walk, so keeping them is switched on before the
    // first place is read.
    walk.keepRecords();
    walk.read(0);
    // The loop needs no body: it runs until no generation is left, so that placeCount is final
    // when the boxes and orders are sized by it.
    while (walk.walkGeneration()) {
    }
    ChartPlaces places(family);
    setTitle(chart, yearsAlone ? "Fan chart of " : "Pedigree of ", family.shownTitledName(rin));
    chart.boxes.reserve(walk.placeCount());
    std::vector<int> orderOf(walk.placeCount(), 0);
    for (std::size_t at = 0; at < walk.placeCount(); ++at) {
        const AncestorPlace& place = walk.read(at);
        // The place within the generation, counted from 0: a father gets twice his child's order,
        // a mother one more. From the mother at order 1, her father gets 2 and her mother 3. The
        // child's order must be filled already, so children have to come before their parents in
        // the walk.
        if (place.child != noPlace) orderOf[at] = 2 * orderOf[place.child] + (place.isMother ? 1 : 0);
        DrawnBox box;
        box.rin = place.rin;
        box.number = walk.number(at);
        box.generation = place.generation;
        box.order = orderOf[at];
        addName(box, family.shownTitledName(place.rin));
        if (place.meeting == Meeting::reachedAgain) {
            box.lines.push_back("see " + walk.number(place.earlier));
        } else if (place.meeting == Meeting::comesBack) {
            box.lines.push_back("(comes back to " + walk.number(place.earlier) + damagedLinks);
        } else if (yearsAlone && at > 0) {
            // Gives "b. 1821, d. 1890", or the one half that is known. The person at place 0 does
            // not come here and is written in full below.
            const IndividualRecord& record = walk.record(at);
            std::string years = chartEvent("b.", chartYear(record.birth.date), "");
            const std::string death = chartEvent("d.", chartYear(record.death.date), "");
            if (!years.empty() && !death.empty()) years += ", ";
            years += death;
            if (!years.empty()) box.lines.push_back(std::move(years));
        } else {
            const IndividualRecord& record = walk.record(at);
            addEvent(box, "b.", record.birth.date, places.places(record.birth.placeRefs));
            // The couple's marriage under the husband, or the wife where he is not known.
            if (place.child != noPlace) {
                const AncestorPlace& child = walk.place(place.child);
                // The child's place tells which parent's box takes the marriage, so a couple's
                // marriage is not written in both. The mother's box gets it only if the child has
                // no father's place.
                const bool under = child.fatherPlace == at || (child.fatherPlace == noPlace && child.motherPlace == at);
                if (under && child.parents.marriageInCount) {
                    const MarriageRecord marriage = family.marriage(child.parents.marriageNo);
                    addEvent(box, "m.", marriage.marriage.date, places.places(marriage.marriage.placeRefs));
                }
            }
            addEvent(box, "d.", record.death.date, places.places(record.death.placeRefs));
        }
        // Both numbers are box indexes. That holds because the loop adds exactly one box a place,
        // the one for this place just below.
        if (place.child != noPlace) chart.joins.push_back({place.child, at});
        chart.boxes.push_back(std::move(box));
    }
    return chart;
}

}  // namespace

ChartDrawing drawnPedigree(FamilyNavigator& family, std::int32_t rin, int generations) {
    return drawnAncestors(family, rin, generations, ChartDirection::ancestors);
}

ChartDrawing drawnFan(FamilyNavigator& family, std::int32_t rin, int generations) {
    return drawnAncestors(family, rin, generations, ChartDirection::fan);
}

ChartDrawing drawnDescendants(FamilyNavigator& family, std::int32_t rin, int generations) {
    ChartDrawing chart;
    chart.direction = ChartDirection::descendants;
    setTitle(chart, "Descendants of ", family.shownTitledName(rin));
    // The chart is one page: no chain is drawn twice on it.
    PageChains page(family);
    // The walk goes depth first, and its state (the number, who was met) is that of the step just
    // returned, so everything taken from it is read before the next step.
    DescendantWalk walk(family, rin, std::max(1, generations));
    ChartPlaces places(family);
    std::vector<std::size_t> boxOfGeneration;  // the box last drawn at each generation
    std::vector<int> nextOrder;                // by generation
    std::vector<std::string> numbers;          // the number of each one met first, in the order met
    auto numberNow = [&walk] { return descendantNumber(walk.number()); };
    // An order with no number recorded gives an empty text, which the joining line below turns
    // into "as above".
    auto numberOfOrder = [&](std::size_t order) { return order < numbers.size() ? numbers[order] : std::string(); };
    while (const std::optional<DescendantStep> step = walk.next()) {
        const auto generation = static_cast<std::size_t>(std::max(0, step->generation));
        if (step->kind != DescendantStep::Kind::person) {
            // Marriage and joining steps carry the generation of the person they belong to.
            // Without a box at that generation there is nowhere to write them.
            if (generation >= boxOfGeneration.size()) continue;
            // The reference is good for this step only: a box added later can move the others in
            // memory.
            DrawnBox& box = chart.boxes[boxOfGeneration[generation]];
            if (step->kind == DescendantStep::Kind::joinsChain) {
                const bool children = step->joined == Damage::Link::children;
                const std::string at = numberOfOrder(walk.orderOf(step->rin));
                // Reads, for example, "(the children go on as at 1.2: the database's links are
                // damaged)".
                box.lines.push_back(std::string(children ? "(the children go on " : "(the marriages go on ") +
                                    (at.empty() ? "as above" : (children ? "as at " : "as under ") + at) +
                                    damagedLinks);
                continue;
            }
            const MarriageLink& marriage = step->marriage;
            const std::int32_t spouse = marriage.spouseRin;
            if (spouse != 0 && family.individualInCount(spouse)) {
                PrefixedName line = prefixedName("+ ", family.shownTitledName(spouse));
                // Added at the end of the line, so the capitals' positions stay right.
                if (const std::size_t order = walk.orderOf(spouse); order != noPlace && order < numbers.size())
                    line.text += " (see " + numbers[order] + ")";
                // The line's index is taken before the line is added: in a box with name, birth
                // and death the spouse's line becomes index 3.
                if (line.capitalsFrom != std::string::npos)
                    box.laterCapitals.push_back({box.lines.size(), line.capitalsFrom, line.capitalsTo});
                box.lines.push_back(std::move(line.text));
            } else {
                box.lines.emplace_back("+ (spouse not known)");
            }
            addEvent(box, "m.", marriage.marriage.marriage.date, places.places(marriage.marriage.marriage.placeRefs));
            continue;
        }
        DrawnBox box;
        box.rin = step->rin;
        box.number = numberNow();
        box.generation = static_cast<int>(generation);
        if (nextOrder.size() <= generation) nextOrder.resize(generation + 1, 0);
        // Counts across the whole chart, not afresh for each parent: if 1.1 has two children, they
        // get 0 and 1 at their generation, and the first child of 1.2 gets 2.
        box.order = nextOrder[generation]++;
        addName(box, family.shownTitledName(step->rin));
        switch (step->meeting) {
        case Meeting::first:
            // Later steps look numbers up by order, so the list must grow in the same order as the
            // walk gives orders out.
            if (step->order != noPlace) numbers.push_back(box.number);
            addEvent(box, "b.", step->record.birth.date, places.places(step->record.birth.placeRefs));
            addEvent(box, "d.", step->record.death.date, places.places(step->record.death.placeRefs));
            break;
        case Meeting::reachedAgain: box.lines.push_back("see " + numberOfOrder(step->order)); break;
        case Meeting::comesBack:
            box.lines.push_back("(comes back to " + numberOfOrder(step->order) + damagedLinks);
            break;
        }
        const std::size_t index = chart.boxes.size();
        // Depth first, the box last drawn one generation up is the parent's. The first person, at
        // generation 0, has none and gets no join.
        if (generation > 0 && generation - 1 < boxOfGeneration.size())
            chart.joins.push_back({boxOfGeneration[generation - 1], index});
        if (boxOfGeneration.size() <= generation) boxOfGeneration.resize(generation + 1, 0);
        // Replaces the box of an earlier brother, sister or cousin, so that marriages and children
        // that follow are put to this one.
        boxOfGeneration[generation] = index;
        chart.boxes.push_back(std::move(box));
    }
    return chart;
}
