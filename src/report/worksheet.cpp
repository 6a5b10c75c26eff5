#include "report/worksheet.h"

#include "database/datefield.h"
#include "database/fileset.h"
#include "database/individual.h"
#include "database/marriage.h"
#include "database/names.h"
#include "report/notes.h"
#include "ui/console.h"

#include <array>
#include <bitset>
#include <memory>
#include <string>

namespace {

const std::string noParent(27, '_');

struct SpouseEntry {
    std::int16_t spouseRin = 0;
    std::string marriageDate;
    std::string marriagePlace;
    std::int32_t firstChildRin = 0;
};

struct ChildEntry {
    std::int32_t rin = 0;
    char sexCode = 0;
    std::int16_t marriageNo = 0;
};

// Record numbers a chain has reached, so that a damaged chain that comes
// back to one of them ends there.
using VisitedSet = std::bitset<32768>;

bool inRange(std::int32_t value, std::int32_t count) { return value >= 1 && value <= count; }

std::string nameOf(std::string_view databaseDir, std::int32_t rin) {
    // A missing partner (RIN 0) has no name; the header record is no person.
    if (rin == 0) return "";
    return formatFullName(databaseDir, readIndividual(databaseDir, rin));
}

std::string eventText(std::string_view databaseDir, const EventEntry& event) {
    return formatDate(event.date) + " at " + formatPlaceList(databaseDir, event.placeRefs);
}

// "Worksheet for " and the name, centred on the 80 columns of a line when
// shorter than that.
void writeHeading(DocumentSink& report, const std::string& name, std::int32_t rin) {
    const std::string_view title = "Worksheet for ";
    const std::size_t width = title.size() + name.size();
    if (width < 80) report.column(static_cast<int>((80 - width) / 2) + 1);
    report.title(title).name(name, rin).lineEnd();
}

std::string idText(const IndividualRecord& individual) {
    std::string id(individual.idText.data(), individual.idText.size());
    while (!id.empty() && id.back() == '\0') id.pop_back();
    return id;
}

// The children (or grandchildren) of a marriage in the order of the sibling
// chain, as far as the table holds and until the chain comes round again.
template <std::size_t size, typename Entry, typename Store>
void gatherChain(std::string_view databaseDir, std::int32_t firstRin, std::array<Entry, size>& table, Store store) {
    VisitedSet visited;
    std::int32_t rin = firstRin;
    for (std::size_t entry = 0; entry < size && rin != 0; ++entry) {
        if (rin > 0 && rin < 32768) {
            if (visited.test(static_cast<std::size_t>(rin))) break;
            visited.set(static_cast<std::size_t>(rin));
        }
        IndividualRecord child = readIndividual(databaseDir, rin);
        store(table[entry], rin, child);
        rin = child.nextSiblingRin;
    }
}

void writeGrandchildren(std::string_view databaseDir, std::int32_t firstChildRin, DocumentSink& report) {
    std::array<std::int32_t, grandchildTableSize> grandchildren{};
    gatherChain(databaseDir, firstChildRin, grandchildren,
                [](std::int32_t& entry, std::int32_t rin, const IndividualRecord&) { entry = rin; });
    for (auto entry = grandchildren.rbegin(); entry != grandchildren.rend(); ++entry) {
        if (*entry == 0) continue;
        IndividualRecord grandchild = readIndividual(databaseDir, *entry);
        report.label("        grandchild: ")
            .value("(" + std::string(1, grandchild.sexCode) + ") ")
            .name(formatFullName(databaseDir, grandchild), *entry)
            .value(" " + eventText(databaseDir, grandchild.birth))
            .lineEnd();
        *entry = 0;
    }
}

void writeChildMarriages(std::string_view databaseDir, const ChildEntry& child, DocumentSink& report) {
    const bool husband = child.sexCode == 'M';
    auto visited = std::make_unique<VisitedSet>();
    std::int16_t marriageNo = child.marriageNo;
    // The chain has no table of its own: it ends at 0, at a number that names
    // no marriage record, or where it comes round again.
    while (marriageNo >= 1 && !visited->test(static_cast<std::size_t>(marriageNo))) {
        visited->set(static_cast<std::size_t>(marriageNo));
        MarriageRecord marriage = readMarriage(databaseDir, marriageNo);
        SpouseAndNext spouse = spouseAndNextMarriage(marriage, child.sexCode);
        report.label(husband ? "    wife: " : "    husband: ")
            .name(nameOf(databaseDir, spouse.spouseRin), spouse.spouseRin)
            .label(" marriage date:")
            .value(eventText(databaseDir, marriage.marriage))
            .lineEnd();
        writeGrandchildren(databaseDir, marriage.firstChildRin, report);
        marriageNo = spouse.nextMarriageNo;
    }
}

void writeChildren(std::string_view databaseDir, const DatabaseCounts& counts, std::int32_t firstChildRin,
                   DocumentSink& report) {
    std::array<ChildEntry, childTableSize> children{};
    gatherChain(databaseDir, firstChildRin, children,
                [&](ChildEntry& entry, std::int32_t rin, const IndividualRecord& child) {
                    entry.rin = rin;
                    entry.sexCode = child.sexCode;
                    entry.marriageNo =
                        inRange(child.firstMarriageNo, counts.marriageCount) ? child.firstMarriageNo : std::int16_t{0};
                });
    for (auto entry = children.rbegin(); entry != children.rend(); ++entry) {
        if (entry->rin == 0) continue;
        IndividualRecord child = readIndividual(databaseDir, entry->rin);
        report.label("  Child: ")
            .value("(" + std::string(1, entry->sexCode) + ") ")
            .name(formatFullName(databaseDir, child), entry->rin)
            .value(formatDate(child.birth.date) + " " + formatPlaceList(databaseDir, child.birth.placeRefs))
            .lineEnd();
        if (entry->marriageNo == 0) {
            report.value("    No marriage").lineEnd();
        } else {
            writeChildMarriages(databaseDir, *entry, report);
        }
    }
}

// The individual's own marriages, in chain order, as far as the table holds.
std::array<SpouseEntry, spouseTableSize> walkMarriages(std::string_view databaseDir,
                                                       const IndividualRecord& individual) {
    std::array<SpouseEntry, spouseTableSize> spouses{};
    auto visited = std::make_unique<VisitedSet>();
    std::int16_t marriageNo = individual.firstMarriageNo;
    for (SpouseEntry& entry : spouses) {
        if (marriageNo >= 1) {
            if (visited->test(static_cast<std::size_t>(marriageNo))) break;
            visited->set(static_cast<std::size_t>(marriageNo));
        }
        MarriageRecord marriage = readMarriage(databaseDir, marriageNo);
        SpouseAndNext spouse = spouseAndNextMarriage(marriage, individual.sexCode);
        entry.spouseRin = spouse.spouseRin;
        entry.marriageDate = formatDate(marriage.marriage.date);
        entry.marriagePlace = formatPlaceList(databaseDir, marriage.marriage.placeRefs);
        entry.firstChildRin = marriage.firstChildRin;
        if (spouse.nextMarriageNo == 0) break;
        marriageNo = spouse.nextMarriageNo;
    }
    return spouses;
}

}  // namespace

void composeWorksheet(std::string_view databaseDir, const DatabaseCounts& counts, std::int32_t rin, bool notesWanted,
                      DocumentSink& report) {
    // One worksheet is one operation: each database file is opened once for it.
    DatabaseReadScope reads;
    IndividualRecord individual = readIndividual(databaseDir, rin);

    std::int32_t fatherRin = 0;
    std::int32_t motherRin = 0;
    if (inRange(individual.parentsMarriageNo, counts.marriageCount)) {
        MarriageRecord parents = readMarriage(databaseDir, individual.parentsMarriageNo);
        if (inRange(parents.husbandRin, counts.individualCount)) fatherRin = parents.husbandRin;
        if (inRange(parents.wifeRin, counts.individualCount)) motherRin = parents.wifeRin;
    }

    writeHeading(report, formatFullName(databaseDir, individual), rin);
    report.label("RIN: ").value(numberText(rin));
    report.column(20);
    report.label("Sex: ").value(std::string(1, individual.sexCode));
    report.column(65);
    report.label("ID: ").value(idText(individual)).lineEnd();
    report.condensedOn();
    report.label("Birth:").value(eventText(databaseDir, individual.birth)).lineEnd();
    report.condensedOffLine();
    report.label("Father: ").name(fatherRin != 0 ? nameOf(databaseDir, fatherRin) : noParent, fatherRin).lineEnd();
    report.lineEnd();
    report.label("Mother: ").name(motherRin != 0 ? nameOf(databaseDir, motherRin) : noParent, motherRin).lineEnd();
    report.condensedOn();
    report.lineEnd();

    individual = readIndividual(databaseDir, rin);
    report.label("Christening:").value(eventText(databaseDir, individual.christening)).lineEnd();
    report.label("Death:").value(eventText(databaseDir, individual.death)).lineEnd();
    report.label("Burial:").value(eventText(databaseDir, individual.burial)).lineEnd();

    if (!inRange(individual.firstMarriageNo, counts.marriageCount)) {
        report.value("  No marriage").lineEnd();
    } else {
        for (const SpouseEntry& entry : walkMarriages(databaseDir, individual)) {
            if (entry.spouseRin == 0) continue;
            report.lineEnd();
            report.label("Spouse: ")
                .name(nameOf(databaseDir, entry.spouseRin), entry.spouseRin)
                .label(" marriage date:")
                .value(entry.marriageDate + " at " + entry.marriagePlace)
                .lineEnd();
            writeChildren(databaseDir, counts, entry.firstChildRin, report);
        }
    }

    if (notesWanted) writeNotes(databaseDir, individual.notesNo, report);
}
