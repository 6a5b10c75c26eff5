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
// A number of more parts than the deepest indented is written as its
// generation and its last parts: "[9876] ..2.1.2".
constexpr std::size_t lastPartsShown = 3;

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
                report.title("Descendants of ").name(family.titledName(step->rin), step->rin).lineEnd().lineEnd();
            }
            switch (step->meeting) {
            case Meeting::first: writePerson(*step); break;
            case Meeting::reachedAgain:
                writeName(step->rin, family.titledName(step->rin), "  see " + numberOf(*step));
                break;
            case Meeting::comesBack:
                writeName(step->rin, family.titledName(step->rin), "");
                startLine(detailIndent);
                line += "(comes back to " + numberOf(*step) + ": the database's links are damaged)";
                LineWriter(report, LineFit::cut).value(line).end();
                break;
            }
        }
    }

private:
    // The number someone met first was written with.
    const std::string& numberOf(const DescendantStep& step) const { return numbers[step.order]; }

    void appendNumber(std::string& text) const {
        std::size_t first = 0;
        if (path.size() > static_cast<std::size_t>(deepestIndented)) {
            text += '[';
            text += std::to_string(path.size());
            text += "] ..";
            first = path.size() - lastPartsShown;
        }
        for (std::size_t part = first; part < path.size(); ++part) {
            if (part > first) text += '.';
            text += std::to_string(path[part]);
        }
    }

    // The line begins: its generation's indent, and `more` columns.
    void startLine(int more) {
        const auto depth = static_cast<int>(std::min(path.size(), static_cast<std::size_t>(deepestIndented)));
        line.assign(static_cast<std::size_t>((depth - 1) * indentStep + more), ' ');
    }

    void writeName(std::int32_t rin, const std::string& name, const std::string& mark) {
        startLine(0);
        appendNumber(line);
        line += ' ';
        LineWriter(report, LineFit::cut).value(line).name(name, rin).value(mark).end();
    }

    void writePerson(const DescendantStep& step) {
        const IndividualRecord& person = step.record;
        writeName(step.rin, family.titledName(step.rin), "");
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
            line += birth;
            line += "; ";
            line += death;
            LineWriter(report, LineFit::cut).value(line).end();
            return;
        }
        const std::size_t lead = line.size();
        for (const std::string* event : {&birth, &death}) {
            if (event->empty()) continue;
            line.resize(lead);
            line += *event;
            LineWriter(report, LineFit::cut).value(line).end();
        }
    }

    // A chain of marriages or children that joins one written above
    // (damaged links) is not written again: a line says where it goes on.
    void writeJoin(const DescendantStep& step) {
        startLine(detailIndent);
        const bool children = step.joined == Damage::Link::children;
        line += children ? "(the children go on " : "(the marriages go on ";
        if (const std::size_t order = walk.orderOf(step.rin); order != noPlace && order < numbers.size()) {
            line += (children ? "as at " : "as under ") + numbers[order];
        } else {
            line += "as above";
        }
        line += ": the database's links are damaged)";
        LineWriter(report, LineFit::cut).value(line).end();
    }

    void writeSpouse(const MarriageLink& marriage) {
        LineWriter spouseLine(report, LineFit::cut);
        startLine(detailIndent);
        line += "+ ";
        spouseLine.value(line);
        const std::int32_t spouse = marriage.spouseRin;
        if (spouse != 0 && family.individualInCount(spouse)) {
            spouseLine.name(family.titledName(spouse), spouse);
            if (const std::size_t order = walk.orderOf(spouse); order != noPlace) {
                spouseLine.value(" (see " + numbers[order] + ")");
            }
        } else {
            spouseLine.value("(spouse not known)");
        }
        const std::string married = chartEvent("m.", chartYear(marriage.marriage.marriage.date),
                                               placeNames.places(marriage.marriage.marriage.placeRefs));
        if (!married.empty()) spouseLine.value(", " + married);
        spouseLine.end();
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
