#include "report/worksheet.h"

#include "database/datefield.h"
#include "report/notes.h"
#include "ui/console.h"

#include <string>

namespace {

const std::string noParent(27, '_');

std::string eventText(const FamilyNavigator& family, const EventEntry& event) {
    return formatDate(event.date) + " at " + family.placeList(event.placeRefs);
}

std::string heading(const std::string& name) {
    std::string text = "Worksheet for " + name;
    if (text.size() < 80) text.insert(0, (80 - text.size()) / 2, ' ');
    return text;
}

std::string idText(const IndividualRecord& individual) {
    std::string id(individual.idText.data(), individual.idText.size());
    while (!id.empty() && id.back() == '\0') id.pop_back();
    return id;
}

void writeGrandchildren(FamilyNavigator& family, const MarriageLink& marriage, ReportChannel& channel) {
    for (const ChildLink& link :
         family.childrenOf(marriage.marriage.firstChildRin, marriage.marriageNo, grandchildTableSize)) {
        const IndividualRecord grandchild = link.record();
        writeLine(channel, "        grandchild: (" + std::string(1, grandchild.sexCode) + ") " +
                               family.fullName(grandchild) + " " + eventText(family, grandchild.birth));
    }
}

void writeChildMarriages(FamilyNavigator& family, std::int32_t rin, const IndividualRecord& child,
                         ReportChannel& channel) {
    const bool husband = child.sexCode == 'M';
    // The chain has no table of its own: it ends at 0, at a number that names
    // no marriage record, or where it comes round again.
    for (const MarriageLink& marriage : family.marriagesOf(child, rin)) {
        if (marriage.marriageNo < 1) break;
        writeLine(channel, std::string(husband ? "    wife: " : "    husband: ") + family.fullName(marriage.spouseRin) +
                               " marriage date:" + eventText(family, marriage.marriage.marriage));
        writeGrandchildren(family, marriage, channel);
    }
}

void writeChildren(FamilyNavigator& family, const MarriageLink& marriage, ReportChannel& channel) {
    for (const ChildLink& link :
         family.childrenOf(marriage.marriage.firstChildRin, marriage.marriageNo, childTableSize)) {
        const IndividualRecord child = link.record();
        writeLine(channel, "  Child: (" + std::string(1, child.sexCode) + ") " + family.fullName(child) +
                               formatDate(child.birth.date) + " " + family.placeList(child.birth.placeRefs));
        if (!family.marriageInCount(child.firstMarriageNo)) {
            writeLine(channel, "    No marriage");
        } else {
            writeChildMarriages(family, link.rin, child, channel);
        }
    }
}

}  // namespace

void composeWorksheet(FamilyNavigator& family, std::int32_t rin, bool notesWanted, ReportChannel& channel) {
    // One worksheet is one operation: each database file is opened once for it.
    DatabaseReadScope reads;
    const IndividualRecord individual = family.individual(rin);
    const Parents parents = family.parentsOf(individual, rin);

    writeLine(channel, heading(family.fullName(individual)));
    writeText(channel, "RIN: " + numberText(rin));
    padToColumn(channel, 20);
    writeText(channel, std::string("Sex: ") + individual.sexCode);
    padToColumn(channel, 65);
    writeLine(channel, "ID: " + idText(individual));
    condensedOn(channel);
    writeLine(channel, "Birth:" + eventText(family, individual.birth));
    condensedOffLine(channel);
    writeLine(channel, "Father: " + (parents.fatherRin != 0 ? family.fullName(parents.fatherRin) : noParent));
    writeLine(channel, "");
    writeLine(channel, "Mother: " + (parents.motherRin != 0 ? family.fullName(parents.motherRin) : noParent));
    condensedOn(channel);
    writeLine(channel, "");

    writeLine(channel, "Christening:" + eventText(family, individual.christening));
    writeLine(channel, "Death:" + eventText(family, individual.death));
    writeLine(channel, "Burial:" + eventText(family, individual.burial));

    if (!family.marriageInCount(individual.firstMarriageNo)) {
        writeLine(channel, "  No marriage");
    } else {
        for (const MarriageLink& marriage : family.marriagesOf(individual, rin, PastCount::follow, spouseTableSize)) {
            if (marriage.spouseRin == 0) continue;
            writeLine(channel, "");
            writeLine(channel, "Spouse: " + family.fullName(marriage.spouseRin) +
                                   " marriage date:" + eventText(family, marriage.marriage.marriage));
            writeChildren(family, marriage, channel);
        }
    }

    if (notesWanted) writeNotes(family, individual.notesNo, rin, channel);
}

void composeWorksheet(std::string_view databaseDir, const DatabaseCounts& counts, std::int32_t rin, bool notesWanted,
                      ReportChannel& channel) {
    const DirectorySource source{std::string(databaseDir)};
    FamilyNavigator family(source, counts);
    composeWorksheet(family, rin, notesWanted, channel);
}
