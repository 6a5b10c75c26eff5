#include "report/worksheet.h"

#include "database/datefield.h"
#include "database/numbertext.h"
#include "document/textline.h"
#include "report/notes.h"

#include <string>
#include <vector>

namespace {

const ShownName noParent{std::string(27, '_')};

std::string eventText(const FamilyNavigator& family, const EventEntry& event) {
    // The " at " is written whatever the date and the places hold.
    return formatDate(event.date) + " at " + family.placeList(event.placeRefs);
}

// "Worksheet for " and the name, centred on the 80 columns of a line when
// shorter than that.
void writeHeading(DocumentSink& report, const ShownName& name, std::int32_t rin) {
    const std::string_view title = "Worksheet for ";
    const std::size_t width = title.size() + name.text.size();
    constexpr auto lineWidth = static_cast<std::size_t>(textPageWidth);
    if (width < lineWidth) report.column(static_cast<int>((lineWidth - width) / 2) + 1);
    report.title(title).name(name, rin).lineEnd();
}

// Where a chain joins one written above on the worksheet (damaged links), a
// line says so, naming whom it joins at ("as above from ...") or whose chain
// it joins ("as those of ... above"), and the rest is not written again.
void writeJoin(FamilyNavigator& family, const std::string& indent, const std::string& lead, std::int32_t rin,
               const std::string& after, DocumentSink& report) {
    report.value(indent + lead)
        .name(family.shownName(rin), rin)
        .value(after + ": the database's links are damaged)")
        .lineEnd();
}

// The children of the marriage, the first `most` of its chain, the last of
// them first: each written by writeChild.
template <typename WriteChild>
void writeChildChain(FamilyNavigator& family, const MarriageLink& marriage, std::size_t most, const std::string& indent,
                     const std::string& children, DocumentSink& report, WriteChild writeChild) {
    std::vector<ChildLink> links;
    const ChainEnd end =
        family.childChain(marriage.marriage.firstChildRin, marriage.marriageNo, links, PastCount::follow, most);
    // The rest of a chain comes first, as its last child would.
    if (end.joinedAt != 0)
        writeJoin(family, indent, "(the " + children + " go on as above from ", end.joinedAt, "", report);
    for (auto link = links.rbegin(); link != links.rend(); ++link) writeChild(*link);
}

void writeGrandchildren(FamilyNavigator& family, const MarriageLink& marriage, DocumentSink& report) {
    writeChildChain(family, marriage, grandchildTableSize, "        ", "grandchildren", report,
                    [&](const ChildLink& link) {
                        const IndividualRecord grandchild = family.individual(link.rin);
                        report.label("        grandchild: ")
                            .value("(" + std::string(1, grandchild.sexCode) + ") ")
                            .name(family.shownName(link.rin), link.rin)
                            .value(" " + eventText(family, grandchild.birth))
                            .lineEnd();
                    });
}

void writeChildMarriages(FamilyNavigator& family, std::int32_t rin, const IndividualRecord& child,
                         DocumentSink& report) {
    const bool husband = child.sexCode == 'M';
    // The chain has no table of its own: it ends at 0, at a number that names
    // no marriage record, where it comes round again, or after as many
    // marriages as the person's own table holds.
    std::vector<MarriageLink> marriages;
    const ChainEnd end = family.marriagesOf(child, rin, marriages, PastCount::follow, spouseTableSize);
    for (const MarriageLink& marriage : marriages) {
        if (marriage.marriageNo < 1) return;
        report.label(husband ? "    wife: " : "    husband: ")
            .name(family.shownName(marriage.spouseRin), marriage.spouseRin)
            .label(" marriage date:")
            .value(eventText(family, marriage.marriage.marriage))
            .lineEnd();
        writeGrandchildren(family, marriage, report);
    }
    if (end.joinedAt != 0)
        writeJoin(family, "    ", "(the marriages go on as those of ", end.joinedFrom, " above", report);
}

void writeChildren(FamilyNavigator& family, const MarriageLink& marriage, DocumentSink& report) {
    writeChildChain(family, marriage, childTableSize, "  ", "children", report, [&](const ChildLink& link) {
        const IndividualRecord child = family.individual(link.rin);
        report.label("  Child: ")
            .value("(" + std::string(1, child.sexCode) + ") ")
            .name(family.shownName(link.rin), link.rin)
            .value(formatDate(child.birth.date) + " " + family.placeList(child.birth.placeRefs))
            .lineEnd();
        if (!family.marriageInCount(child.firstMarriageNo)) {
            report.value("    No marriage").lineEnd();
        } else {
            writeChildMarriages(family, link.rin, child, report);
        }
    });
}

}  // namespace

void composeWorksheet(FamilyNavigator& family, std::int32_t rin, bool notesWanted, DocumentSink& report) {
    // The worksheet is one page: no chain is written twice on it.
    const PageChains page(family);
    const IndividualRecord individual = family.individual(rin);
    const Parents parents = family.parentsOf(individual, rin);

    writeHeading(report, family.shownName(individual), rin);
    report.label("RIN: ").value(numberText(rin));
    report.column(20);
    report.label("Sex: ").value(std::string(1, individual.sexCode));
    report.column(65);
    report.label("ID: ").value(storedIdText(individual)).lineEnd();
    report.condensedOn();
    report.label("Birth:").value(eventText(family, individual.birth)).lineEnd();
    report.condensedOffLine();
    report.label("Father: ")
        .name(parents.fatherRin != 0 ? family.shownName(parents.fatherRin) : noParent, parents.fatherRin)
        .lineEnd();
    report.lineEnd();
    report.label("Mother: ")
        .name(parents.motherRin != 0 ? family.shownName(parents.motherRin) : noParent, parents.motherRin)
        .lineEnd();
    report.condensedOn();
    report.lineEnd();

    report.label("Christening:").value(eventText(family, individual.christening)).lineEnd();
    report.label("Death:").value(eventText(family, individual.death)).lineEnd();
    report.label("Burial:").value(eventText(family, individual.burial)).lineEnd();

    if (!family.marriageInCount(individual.firstMarriageNo)) {
        report.value("  No marriage").lineEnd();
    } else {
        for (const MarriageLink& marriage : family.marriagesOf(individual, rin, PastCount::follow, spouseTableSize)) {
            if (marriage.spouseRin == 0) continue;
            report.lineEnd();
            report.label("Spouse: ")
                .name(family.shownName(marriage.spouseRin), marriage.spouseRin)
                .label(" marriage date:")
                .value(eventText(family, marriage.marriage.marriage))
                .lineEnd();
            writeChildren(family, marriage, report);
        }
    }

    if (notesWanted) writeNotes(family, individual.notesNo, rin, report);
}
