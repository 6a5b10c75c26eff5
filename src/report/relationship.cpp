/*
 * Turns the result of findRelationship into a report. composeRelationship writes the title, then a
 * sentence chosen by the kind of relationship, then the people who bear it out, one a line through
 * writePerson. The kinds samePerson, none and damaged finish the report inside the switch; blood
 * and marriage leave it and share the sentence and the lists after it. The pieces go to the one
 * sink in the order of the calls, so that order is the layout of the page.
 */
#include "report/relationship.h"

#include "database/datefield.h"
#include "database/fileset.h"
#include "document/textline.h"

#include <string>
#include <string_view>

namespace {

// Where a path's line has the RIN and the years, after the name.
constexpr std::size_t rinColumn = 48;
// The RIN has 12 columns: "RIN " takes 4 of them, so a number of seven digits still leaves a space
// before the years.
constexpr std::size_t yearsColumn = 60;

// The full stop of a sentence that ends with the name, but after a title
// that ends with its own ("Dr.").
std::string_view fullStopAfter(std::string_view name) { return name.ends_with('.') ? "" : "."; }

// Both the name and the years come from the one record read here. The fixed columns make the lines
// of a list stand as a table, whichever list calls this.
void writePerson(FamilyNavigator& family, std::int32_t rin, DocumentSink& report) {
    const IndividualRecord individual = family.linkedIndividual(rin);
    LineWriter line(report, LineFit::cut);
    line.value("  ")
        .name(nameOrRin(family, rin, family.shownTitledName(rin, individual)), rin)
        .padTo(rinColumn)
        .value("RIN " + std::to_string(rin));
    const std::string years =
        yearsText(knownYear(individual.birth.date), knownYear(individual.death.date), YearsForm::openSpan);
    // Without years the line ends after the RIN, with no padding towards an empty column.
    if (!years.empty()) line.padTo(yearsColumn).value(years);
    line.end();
}

// Adds to the caller's line and leaves ending it to the caller. Two RINs give "A and B", three
// give "A and B and C", and an empty list adds nothing.
void writeNames(FamilyNavigator& family, const std::vector<std::int32_t>& rins, LineWriter& line) {
    for (std::size_t i = 0; i < rins.size(); ++i) {
        if (i > 0) line.value(" and ");
        line.name(nameOrRin(family, rins[i], family.shownTitledName(rins[i])), rins[i]);
    }
}

void writeAncestry(FamilyNavigator& family, const CommonAncestry& ancestry, DocumentSink& report) {
    report.lineEnd();
    LineWriter heading(report, LineFit::cut);
    heading.heading(ancestry.ancestors.size() > 1 ? "Common ancestors: " : "Common ancestor: ");
    writeNames(family, ancestry.ancestors, heading);
    heading.end();
    // Each path up from its person, the ancestors at its top; none where
    // the person is the ancestor.
    bool first = true;
    for (const std::vector<std::int32_t>* path : {&ancestry.firstPath, &ancestry.secondPath}) {
        if (path->empty()) continue;
        if (!first) report.lineEnd();
        // Cleared only when a path is written, so an empty firstPath puts no blank line before the
        // second.
        first = false;
        for (std::int32_t rin : *path) writePerson(family, rin, report);
        for (std::int32_t rin : ancestry.ancestors) writePerson(family, rin, report);
    }
}

}  // namespace

void composeRelationship(FamilyNavigator& family, std::int32_t first, std::int32_t second, DocumentSink& report) {
    const Relationship relationship = findRelationship(family, first, second);
    const ShownName firstName = nameOrRin(family, first, family.shownTitledName(first));
    const ShownName secondName = nameOrRin(family, second, family.shownTitledName(second));

    LineWriter(report, LineFit::cut)
        .title("Relationship of ")
        .name(firstName, first)
        .label(" and ")
        .name(secondName, second)
        .end();
    report.lineEnd();
    // The sentence wraps, never cut: a relationship many generations up is a
    // long word ("great-great-...-grandfather") that must be read whole.
    LineWriter sentence(report, LineFit::wrap);
    // The relationship is said of `second`, hence that person's sex code. It is named before the
    // switch because the sentence about a tie by marriage only needs it too.
    const std::string name = relationshipName(relationship, family.individual(second).sexCode);
    switch (relationship.kind) {
    case Relationship::Kind::samePerson: sentence.value("Both are the same person.").end(); return;
    case Relationship::Kind::none:
        if (relationship.kinLine.empty()) {
            sentence.value("No relationship was found between ")
                .name(firstName, first)
                .value(" and ")
                .name(secondName, second)
                .value(fullStopAfter(secondName.text))
                .end();
            return;
        }
        // The name before "'s " is given the length of that text, 3, since it follows the name
        // with no space between.
        sentence.name(firstName, first)
            .value(" and ")
            .name(secondName, second)
            .value(" are linked by marriage only: ")
            .name(secondName, second)
            .value(" is ")
            .name(firstName, first, std::string_view("'s ").size())
            .value("'s " + name + ".")
            .end();
        report.lineEnd();
        LineWriter(report, LineFit::cut).heading("By marriage:").end();
        for (std::int32_t rin : relationship.kinLinePeople) writePerson(family, rin, report);
        return;
    case Relationship::Kind::damaged: {
        // As the charts say a line that comes back, with the line itself.
        const std::int32_t cameBackTo = relationship.comingBack.front();
        const ShownName cameBackToName = family.shownTitledName(cameBackTo);
        sentence.value("The database's links are damaged: a line of parents comes back to ")
            .name(cameBackToName, cameBackTo)
            .value(fullStopAfter(cameBackToName.text))
            .end();
        report.lineEnd();
        LineWriter(report, LineFit::cut).heading("Comes back:").end();
        for (std::int32_t rin : relationship.comingBack) writePerson(family, rin, report);
        // Closes the loop for the reader: a comingBack of 5, 9, 12 is listed as 5, 9, 12, 5.
        writePerson(family, cameBackTo, report);
        return;
    }
    case Relationship::Kind::blood:
    case Relationship::Kind::marriage: break;
    }
    sentence.name(secondName, second)
        .value(" is the " + name + " of ")
        .name(firstName, first)
        .value(fullStopAfter(firstName.text))
        .end();
    // The tie by marriage first, as the sentence names it first.
    if (!relationship.marriageChain.empty()) {
        report.lineEnd();
        LineWriter(report, LineFit::cut).heading("By marriage:").end();
        for (std::int32_t rin : relationship.marriageChain) writePerson(family, rin, report);
    }
    for (const CommonAncestry& ancestry : relationship.ancestries) writeAncestry(family, ancestry, report);
}
