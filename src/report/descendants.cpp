#include "report/descendants.h"

#include "database/fileset.h"
#include "report/chartlines.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// A person on the walk down, whose marriages and children are being written.
struct Frame {
    std::int32_t rin = 0;
    std::vector<MarriageLink> marriages;
    std::size_t nextMarriage = 0;
    std::vector<ChildLink> children;  // the chain's order: written from its far end
    std::size_t childrenLeft = 0;
    int childrenWritten = 0;
};

class DescendantsComposer {
public:
    DescendantsComposer(FamilyNavigator& family, int generations, DocumentSink& report)
        : family(family), generations(std::max(1, generations)), report(report) {}

    void compose(std::int32_t rin) {
        report.title("Descendants of ").name(family.fullName(rin), rin).lineEnd().lineEnd();
        path.push_back(1);
        enter(rin, writePerson(rin));
        // The walk goes down one generation at a time and back, its chain of
        // people kept on a stack of its own: as deep as the data goes.
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.childrenLeft > 0) {
                const ChildLink child = frame.children[--frame.childrenLeft];
                if (child.pastCount || child.deleted) continue;
                path.push_back(++frame.childrenWritten);
                visitChild(child.rin);
                continue;
            }
            if (frame.nextMarriage < frame.marriages.size()) {
                const MarriageLink& marriage = frame.marriages[frame.nextMarriage++];
                if (marriage.pastCount) continue;
                writeSpouse(marriage);
                family.childChain(marriage.marriage.firstChildRin, marriage.marriageNo, frame.children, PastCount::end);
                frame.childrenLeft = frame.children.size();
                continue;
            }
            onChain.erase(frame.rin);
            stack.pop_back();
            path.pop_back();
        }
    }

private:
    bool counted(std::int32_t rin) const { return family.individualInCount(rin); }
    // The number rin was first written with; empty for none yet.
    const std::string& numberWritten(std::int32_t rin) const {
        static const std::string none;
        const auto found = numberOf.find(rin);
        return found != numberOf.end() ? found->second : none;
    }

    // The child whose number path ends in: written in full and walked down
    // from the first time, pointed back to after.
    void visitChild(std::int32_t rin) {
        const std::string& earlier = numberWritten(rin);
        if (onChain.contains(rin)) {
            writeName(rin, family.fullName(rin), "");
            startLine(detailIndent);
            line += "(comes back to " + earlier + ": the database's links are damaged)";
            ChartLineWriter(report).value(line).end();
        } else if (!earlier.empty()) {
            writeName(rin, family.fullName(rin), "  see " + earlier);
        } else {
            const IndividualRecord person = writePerson(rin);
            if (static_cast<int>(path.size()) <= generations) {
                enter(rin, person);
                return;
            }
        }
        path.pop_back();
    }

    void enter(std::int32_t rin, const IndividualRecord& person) {
        if (counted(rin)) onChain.insert(rin);
        Frame& frame = stack.emplace_back();
        frame.rin = rin;
        family.marriagesOf(person, rin, frame.marriages, PastCount::end);
    }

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
        ChartLineWriter(report).value(line).name(name, rin).value(mark).end();
    }

    IndividualRecord writePerson(std::int32_t rin) {
        const IndividualRecord person = family.individual(rin);
        writeName(rin, family.fullName(person), "");
        if (counted(rin)) {
            appendNumber(numberOf[rin]);
        }
        const std::string birth =
            chartEvent("b.", chartYear(person.birth.date), placeNames.places(person.birth.placeRefs));
        const std::string death =
            chartEvent("d.", chartYear(person.death.date), placeNames.places(person.death.placeRefs));
        startLine(detailIndent);
        // Birth and death on one line where they fit, else on a line each.
        if (!birth.empty() && !death.empty() && line.size() + birth.size() + 2 + death.size() <= chartWidth) {
            line += birth;
            line += "; ";
            line += death;
            ChartLineWriter(report).value(line).end();
            return person;
        }
        const std::size_t lead = line.size();
        for (const std::string* event : {&birth, &death}) {
            if (event->empty()) continue;
            line.resize(lead);
            line += *event;
            ChartLineWriter(report).value(line).end();
        }
        return person;
    }

    void writeSpouse(const MarriageLink& marriage) {
        ChartLineWriter spouseLine(report);
        startLine(detailIndent);
        line += "+ ";
        spouseLine.value(line);
        const std::int32_t spouse = marriage.spouseRin;
        if (spouse != 0 && family.individualInCount(spouse)) {
            spouseLine.name(family.fullName(spouse), spouse);
            if (const std::string& number = numberWritten(spouse); !number.empty()) {
                spouseLine.value(" (see " + number + ")");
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
    const int generations;
    DocumentSink& report;
    // The number each individual was first written with, and the individuals
    // on the walk's chain down to where it is: kept to the chart's people, so
    // a site's page of a small chart costs no table of the whole database.
    std::unordered_map<std::int32_t, std::string> numberOf;
    std::unordered_set<std::int32_t> onChain;
    // The number being written: the place among the children at each generation.
    std::vector<int> path;
    std::vector<Frame> stack;
    ChartPlaces placeNames{family};
    // The line being made, its room kept from one line to the next.
    std::string line;
};

}  // namespace

void composeDescendants(FamilyNavigator& family, std::int32_t rin, int generations, DocumentSink& report) {
    DescendantsComposer(family, generations, report).compose(rin);
}
