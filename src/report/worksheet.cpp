#include "report/worksheet.h"

#include "database/datefield.h"
#include "database/numbertext.h"
#include "document/textline.h"
#include "report/notes.h"

#include <string>

namespace {

const std::string noParent(27, '_');

std::string eventText(const FamilyNavigator& family, const EventEntry& event) {
    return formatDate(event.date) + " at " + family.placeList(event.placeRefs);
}

// "Worksheet for " and the name, centred on the 80 columns of a line when
// shorter than that.
void writeHeading(DocumentSink& report, const std::string& name, std::int32_t rin) {
    const std::string_view title = "Worksheet for ";
    const std::size_t width = title.size() + name.size();
    constexpr auto lineWidth = static_cast<std::size_t>(textPageWidth);
    if (width < lineWidth) report.column(static_cast<int>((lineWidth - width) / 2) + 1);
    report.title(title).name(name, rin).lineEnd();
}

void writeGrandchildren(FamilyNavigator& family, const MarriageLink& marriage, DocumentSink& report) {
    for (const ChildLink& link :
         family.childrenOf(marriage.marriage.firstChildRin, marriage.marriageNo, grandchildTableSize)) {
        const IndividualRecord grandchild = family.individual(link.rin);
        report.label("        grandchild: ")
            .value("(" + std::string(1, grandchild.sexCode) + ") ")
            .name(family.fullName(link.rin), link.rin)
            .value(" " + eventText(family, grandchild.birth))
            .lineEnd();
    }
}

void writeChildMarriages(FamilyNavigator& family, std::int32_t rin, const IndividualRecord& child,
                         DocumentSink& report) {
    const bool husband = child.sexCode == 'M';
    // The chain has no table of its own: it ends at 0, at a number that names
    // no marriage record, or where it comes round again.
    for (const MarriageLink& marriage : family.marriagesOf(child, rin)) {
        if (marriage.marriageNo < 1) break;
        report.label(husband ? "    wife: " : "    husband: ")
            .name(family.fullName(marriage.spouseRin), marriage.spouseRin)
            .label(" marriage date:")
            .value(eventText(family, marriage.marriage.marriage))
            .lineEnd();
        writeGrandchildren(family, marriage, report);
    }
}

void writeChildren(FamilyNavigator& family, const MarriageLink& marriage, DocumentSink& report) {
    for (const ChildLink& link :
         family.childrenOf(marriage.marriage.firstChildRin, marriage.marriageNo, childTableSize)) {
        const IndividualRecord child = family.individual(link.rin);
        report.label("  Child: ")
            .value("(" + std::string(1, child.sexCode) + ") ")
            .name(family.fullName(link.rin), link.rin)
            .value(formatDate(child.birth.date) + " " + family.placeList(child.birth.placeRefs))
            .lineEnd();
        if (!family.marriageInCount(child.firstMarriageNo)) {
            report.value("    No marriage").lineEnd();
        } else {
            writeChildMarriages(family, link.rin, child, report);
        }
    }
}

}  // namespace

void composeWorksheet(FamilyNavigator& family, std::int32_t rin, bool notesWanted, DocumentSink& report) {
    const IndividualRecord individual = family.individual(rin);
    const Parents parents = family.parentsOf(individual, rin);

    writeHeading(report, family.fullName(individual), rin);
    report.label("RIN: ").value(numberText(rin));
    report.column(20);
    report.label("Sex: ").value(std::string(1, individual.sexCode));
    report.column(65);
    report.label("ID: ").value(storedIdText(individual)).lineEnd();
    report.condensedOn();
    report.label("Birth:").value(eventText(family, individual.birth)).lineEnd();
    report.condensedOffLine();
    report.label("Father: ")
        .name(parents.fatherRin != 0 ? family.fullName(parents.fatherRin) : noParent, parents.fatherRin)
        .lineEnd();
    report.lineEnd();
    report.label("Mother: ")
        .name(parents.motherRin != 0 ? family.fullName(parents.motherRin) : noParent, parents.motherRin)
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
                .name(family.fullName(marriage.spouseRin), marriage.spouseRin)
                .label(" marriage date:")
                .value(eventText(family, marriage.marriage.marriage))
                .lineEnd();
            writeChildren(family, marriage, report);
        }
    }

    if (notesWanted) writeNotes(family, individual.notesNo, rin, report);
}
