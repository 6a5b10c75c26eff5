#include "report/descendants.h"

#include "database/fileset.h"
#include "database/lineage.h"
#include "report/chartlines.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each generation stands this many columns right of the one before, down to
// the deepest indented; the generations below it stand there too, the
// number saying which they are.
constexpr int indentStep = 4;
constexpr int deepestIndented = 8;
// The lines below a name, and the spouses, begin two columns further in.
constexpr int detailIndent = 2;
// "b. ", "d. ": what a continued event's lines stand under.
constexpr std::size_t eventLead = 3;

class DescendantsComposer {
public:
    DescendantsComposer(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report)
        : family(family), report(report), page(family), walk(family, rin, std::max(1, generations)),
          path(walk.number()) {}

    void compose() {
        while (const std::optional<DescendantStep> step = walk.next()) {
            if (step->kind == DescendantStep::Kind::marriage) {
                writeSpouse(step->marriage);
                continue;
            }
            if (step->kind == DescendantStep::Kind::joinsChain) {
                writeJoin(*step);
                continue;
            }
            if (step->generation == 0) {
                report.title("Descendants of ").name(family.shownTitledName(step->rin), step->rin).lineEnd().lineEnd();
            }
            switch (step->meeting) {
            case Meeting::first: writePerson(*step); break;
            case Meeting::reachedAgain:
                writeName(step->rin, family.shownTitledName(step->rin), "  see " + numberOf(*step));
                break;
            case Meeting::comesBack:
                writeName(step->rin, family.shownTitledName(step->rin), "");
                startLine(detailIndent);
                writeWrappedRow(
                    report, line,
                    {{PieceKind::value, "(comes back to " + numberOf(*step) + ": the database's links are damaged)"}},
                    line.size() + 1);
                break;
            }
        }
    }

private:
    // The number someone met first was written with.
    const std::string& numberOf(const DescendantStep& step) const { return numbers[step.order]; }

    void appendNumber(std::string& text) const { text += descendantNumber(path); }

    // The line begins: its generation's indent, and `more` columns.
    void startLine(int more) {
        const auto depth = static_cast<int>(std::min(path.size(), static_cast<std::size_t>(deepestIndented)));
        line.assign(static_cast<std::size_t>((depth - 1) * indentStep + more), ' ');
    }

    // A name goes on under itself, a mark kept whole.
    void writeName(std::int32_t rin, const ShownName& name, const std::string& mark) {
        startLine(0);
        std::string number;
        appendNumber(number);
        number += ' ';
        ChartRow row{{PieceKind::value, number}, chartName(name, rin)};
        if (!mark.empty()) row.push_back({PieceKind::value, mark, 0, true});
        writeWrappedRow(report, line, row, line.size() + number.size());
    }

    // An event's line: it goes on under what follows "b. ".
    void writeEvents(const std::string& events) {
        writeWrappedRow(report, line, {{PieceKind::value, events}}, line.size() + eventLead);
    }

    void writePerson(const DescendantStep& step) {
        const IndividualRecord& person = step.record;
        writeName(step.rin, family.shownTitledName(step.rin), "");
        if (step.order != noPlace) {
            numbers.emplace_back();
            appendNumber(numbers.back());
        }
        const std::string birth =
            chartEvent("b.", chartYear(person.birth.date), placeNames.places(person.birth.placeRefs));
        const std::string death =
            chartEvent("d.", chartYear(person.death.date), placeNames.places(person.death.placeRefs));
        startLine(detailIndent);
        // Birth and death on one line where they fit, else on a line each.
        if (!birth.empty() && !death.empty() && line.size() + birth.size() + 2 + death.size() <= textPageWidth) {
            writeEvents(birth + "; " + death);
            return;
        }
        for (const std::string* event : {&birth, &death}) {
            if (!event->empty()) writeEvents(*event);
        }
    }

    // A chain of marriages or children that joins one written above
    // (damaged links) is not written again: a line says where it goes on.
    void writeJoin(const DescendantStep& step) {
        startLine(detailIndent);
        const bool children = step.joined == Damage::Link::children;
        std::string text = children ? "(the children go on " : "(the marriages go on ";
        if (const std::size_t order = walk.orderOf(step.rin); order != noPlace && order < numbers.size()) {
            text += (children ? "as at " : "as under ") + numbers[order];
        } else {
            text += "as above";
        }
        text += ": the database's links are damaged)";
        writeWrappedRow(report, line, {{PieceKind::value, std::move(text)}}, line.size() + 1);
    }

    void writeSpouse(const MarriageLink& marriage) {
        // The line goes on under the spouse's name.
        startLine(detailIndent);
        ChartRow row{{PieceKind::value, "+ "}};
        const std::int32_t spouse = marriage.spouseRin;
        if (spouse != 0 && family.individualInCount(spouse)) {
            row.push_back(chartName(family.shownTitledName(spouse), spouse));
            if (const std::size_t order = walk.orderOf(spouse); order != noPlace) {
                row.push_back({PieceKind::value, " (see " + numbers[order] + ")", 0, true});
            }
        } else {
            row.push_back({PieceKind::value, "(spouse not known)"});
        }
        const std::string married = chartEvent("m.", chartYear(marriage.marriage.marriage.date),
                                               placeNames.places(marriage.marriage.marriage.placeRefs));
        if (!married.empty()) row.push_back({PieceKind::value, ", " + married});
        writeWrappedRow(report, line, row, line.size() + 2);
    }

    FamilyNavigator& family;
    DocumentSink& report;
    // The chart is one page: no chain is written twice on it.
    PageChains page;
    // The walk down keeps to the chart's people, so a site's page of a small
    // chart costs no table of the whole database.
    DescendantWalk walk;
    // The number being written: the place among the children at each generation.
    const std::vector<int>& path;
    // The number each one met first was written with, in the order met.
    std::vector<std::string> numbers;
    ChartPlaces placeNames{family};
    // The line being made, its room kept from one line to the next.
    std::string line;
};

}  // namespace

void composeDescendants(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report) {
    DescendantsComposer(family, rin, generations, report).compose();
}
