/*
 * Writes a database as GEDCOM 5.5.1 text, one step at a time. The constructor takes a snapshot and
 * settles which individuals and families are written, so that pointers are made only to records
 * that will be there. Each call of next then appends the head, one individual, one family or the
 * trailer, until it returns false. What has to be left out is added to the warnings as the records
 * are made, so the list is complete only at the end. Chains of notes, marriages and children are
 * followed with marks that stop a chain that loops.
 */
#include "report/gedcom.h"

#include "database/individual.h"
#include "database/marriage.h"
#include "database/names.h"
#include "platform/codepage.h"
#include "report/notes.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::string rinText(std::int32_t rin) { return "RIN " + std::to_string(rin); }
std::string marriageText(std::int32_t marriageNo) { return "marriage " + std::to_string(marriageNo); }

bool individualIsWritten(const GedcomExport& gedcom, std::int32_t rin) {
    // The range is tested before the index is used, so 0, negative numbers and numbers past the
    // file's end simply count as not written.
    return rin >= 1 && rin <= gedcom.snapshot.individuals.itemsHeld && gedcom.individualWritten[static_cast<std::size_t>(rin)];
}

bool familyIsWritten(const GedcomExport& gedcom, std::int32_t marriageNo) {
    return marriageNo >= 1 && marriageNo <= gedcom.snapshot.marriages.itemsHeld &&
           gedcom.familyWritten[static_cast<std::size_t>(marriageNo)];
}

IndividualRecord individualAt(const GedcomExport& gedcom, std::int32_t rin) {
    // There is no test for a missing item here: callers must have checked that rin lies between 1
    // and itemsHeld. The same holds for marriageAt.
    return decodeIndividual({snapshotItem(gedcom.snapshot.individuals, rin), individualRecordSize});
}

MarriageRecord marriageAt(const GedcomExport& gedcom, std::int32_t marriageNo) {
    return decodeMarriage({snapshotItem(gedcom.snapshot.marriages, marriageNo), marriageRecordSize});
}

// The UTF-8 text of a text number: every byte as the screen shows it. A
// number that names no text the file holds is the empty text.
const std::string& nameText(GedcomExport& gedcom, std::int16_t textRef) {
    // Returned by reference, so it has to outlive the call.
    static const std::string none;
    const std::uint8_t* record = snapshotItem(gedcom.snapshot.names, textRef);
    if (record == nullptr) return none;
    auto index = static_cast<std::size_t>(textRef);
    // A text is converted at its first use and then kept. The flag is needed because a converted
    // text can itself be empty.
    if (!gedcom.nameMade[index]) {
        gedcom.nameTexts[index] = cp437GlyphsAsUtf8(decodeNameRecord({record, nameRecordSize}).text);
        gedcom.nameMade[index] = true;
    }
    return gedcom.nameTexts[index];
}

// A reference to an individual or a family the file does not hold, said why.
std::string missingIndividual(const GedcomExport& gedcom, std::int32_t rin) {
    // Asked only about individuals that are not written. One within the file's range can then only
    // be a deleted one.
    if (rin >= 1 && rin <= gedcom.snapshot.individuals.itemsHeld) return rinText(rin) + " is deleted";
    return rinText(rin) + " is not in the database";
}

std::string missingFamily(const GedcomExport& gedcom, std::int32_t marriageNo) {
    if (marriageNo >= 1 && marriageNo <= gedcom.snapshot.marriages.itemsHeld) {
        // A family within the range is left out only when neither partner is written, which covers
        // partners that are deleted as well as those not given.
        return marriageText(marriageNo) + " has no husband or wife to export";
    }
    return marriageText(marriageNo) + " is not in the database";
}

void warn(GedcomExport& gedcom, const std::string& record, const std::string& what) {
    gedcom.warnings.push_back(record + ": " + what);
}

// Whether item was met before on the current walk; marks it met.
bool metBefore(std::vector<std::uint32_t>& marks, std::int32_t item, std::uint32_t walk) {
    // A mark holds the number of the walk that last met the item. Raising gedcom.walk therefore
    // starts a new walk without clearing the list: an item marked 7 counts as not met in walk 8.
    // The item must lie within the marks, so callers test its range first.
    std::uint32_t& mark = marks[static_cast<std::size_t>(item)];
    if (mark == walk) return true;
    mark = walk;
    return false;
}

void addHead(GedcomExport& gedcom, std::string& out) {
    addGedcomLine(out, 0, "HEAD");
    addGedcomLine(out, 1, "SOUR", "KINSCRIBE");
    addGedcomLine(out, 2, "VERS", gedcom.version);
    addGedcomLine(out, 2, "NAME", "Kinscribe");
    addGedcomLine(out, 1, "DATE", gedcom.stamp.date);
    addGedcomLine(out, 2, "TIME", gedcom.stamp.time);
    // Points to the submitter record written below, so letter and number must be the same in both.
    addGedcomPointer(out, 1, "SUBM", 'U', 1);
    addGedcomLine(out, 1, "GEDC");
    addGedcomLine(out, 2, "VERS", "5.5.1");
    addGedcomLine(out, 2, "FORM", "LINEAGE-LINKED");
    addGedcomLine(out, 1, "CHAR", "UTF-8");
    // GEDCOM 5.5.1 requires a submitter with a name, hence the placeholder. The record is appended
    // in the same step as the head.
    addGedcomRecord(out, 'U', 1, "SUBM");
    addGedcomLine(out, 1, "NAME", "Unknown");
}

void addEvent(GedcomExport& gedcom, std::string& out, std::string_view tag, const char* name,
              const std::string& record, const EventEntry& event) {
    // Date and place are handled apart: an unreadable date is reported and dropped, while the
    // event is still written if it has a place.
    GedcomDate date = gedcomDate(event.date);
    if (date.unreadable) {
        // Four bytes in hex with blanks between them take 11 characters and the closing zero.
        char bytes[16];
        std::snprintf(bytes, sizeof bytes, "%02X %02X %02X %02X", event.date[0], event.date[1], event.date[2],
                      event.date[3]);
        warn(gedcom, record, std::string("the ") + name + " date (" + bytes + ") is not a date; left out");
    }
    // These views point into the kept name texts. They stay good while the other levels are looked
    // up, because that list is not resized after the constructor.
    std::array<std::string_view, 4> levels;
    for (std::size_t level = 0; level < levels.size(); ++level) levels[level] = nameText(gedcom, event.placeRefs[level]);
    std::string place = gedcomPlace(levels);
    // Tested before the tag is written, so that an event with neither date nor place leaves no
    // bare tag behind.
    if (date.value.empty() && place.empty()) return;
    addGedcomLine(out, 1, tag);
    if (!date.value.empty()) addGedcomLine(out, 2, "DATE", date.value);
    if (!place.empty()) addGedcomLine(out, 2, "PLAC", place);
}

// The notes as the worksheet shows them, without the line ends after the
// last text; nothing when they hold no text.
std::vector<std::string> notesLines(GedcomExport& gedcom, std::int32_t rin, std::int16_t notesNo) {
    // Starts with one empty line. If the chain adds no text, the trimming below removes it, and
    // the caller gets an empty list and writes no NOTE.
    std::vector<std::string> lines(1);
    ++gedcom.walk;
    for (std::int16_t next = notesNo; next >= 1;) {
        // Tested before the record is read, so a chain 4, 9, 4 gives the texts of 4 and 9 once and
        // then ends with a warning.
        if (metBefore(gedcom.notesMarks, next, gedcom.walk)) {
            warn(gedcom, rinText(rin), "the notes chain comes back to notes record " + std::to_string(next) +
                                           "; it ends there");
            break;
        }
        const std::uint8_t* record = snapshotItem(gedcom.snapshot.notes, next);
        if (record == nullptr) break;  // past the end of the file: zero bytes, no text and no link
        next = nextNotesNo(record);
        appendNotesText(record, lines);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::string& line : lines) line = cp437GlyphsAsUtf8(line);
    return lines;
}

// The individual must be one that is written, as next makes sure. Its own lines come first, then
// the pointer to the parents' family, then those to its marriages.
void addIndividual(GedcomExport& gedcom, std::string& out, std::int32_t rin) {
    const IndividualRecord individual = individualAt(gedcom, rin);
    const std::string record = rinText(rin);
    addGedcomRecord(out, 'I', rin, "INDI");

    std::string given;
    for (std::int16_t ref : {individual.given1Ref, individual.given2Ref, individual.given3Ref}) {
        const std::string& text = nameText(gedcom, ref);
        // Empty parts are passed over, so that a missing middle one leaves no double blank.
        if (text.empty()) continue;
        if (!given.empty()) given += ' ';
        given += text;
    }
    const std::string& surname = nameText(gedcom, individual.surnameRef);
    // The slashes enclose the surname and are written even when it is empty: "Anna /Berg/",
    // "/Berg/" without given names, "Anna //" without a surname.
    addGedcomLine(out, 1, "NAME", given + (given.empty() ? "/" : " /") + surname + "/");
    if (!given.empty()) addGedcomLine(out, 2, "GIVN", given);
    if (!surname.empty()) addGedcomLine(out, 2, "SURN", surname);
    if (const std::string& title = nameText(gedcom, individual.titleRef); !title.empty()) {
        addGedcomLine(out, 1, "TITL", title);
    }
    // A code other than M or F is written as U, for unknown.
    addGedcomLine(out, 1, "SEX", individual.sexCode == 'M' ? "M" : individual.sexCode == 'F' ? "F" : "U");
    addEvent(gedcom, out, "BIRT", "birth", record, individual.birth);
    addEvent(gedcom, out, "CHR", "christening", record, individual.christening);
    addEvent(gedcom, out, "DEAT", "death", record, individual.death);
    addEvent(gedcom, out, "BURI", "burial", record, individual.burial);

    // The id's bytes are taken at their full length, so the zero bytes at the end are cut off
    // first. An id of blanks alone is not written.
    std::string id(individual.idText.begin(), individual.idText.end());
    while (!id.empty() && id.back() == '\0') id.pop_back();
    if (id.find_first_not_of(' ') != std::string::npos) addGedcomLine(out, 1, "REFN", cp437GlyphsAsUtf8(id));
    addGedcomLine(out, 1, "RIN", std::to_string(rin));
    if (std::vector<std::string> notes = notesLines(gedcom, rin, individual.notesNo); !notes.empty()) {
        addGedcomText(out, 1, "NOTE", notes);
    }

    // Zero means that no parents are recorded, and calls for no warning.
    if (individual.parentsMarriageNo != 0) {
        if (familyIsWritten(gedcom, individual.parentsMarriageNo)) {
            addGedcomPointer(out, 1, "FAMC", 'F', individual.parentsMarriageNo);
        } else {
            warn(gedcom, record, "parents' " + missingFamily(gedcom, individual.parentsMarriageNo) + "; left out");
        }
    }

    // The marriages in the order of the chain, by the partner's sex as the
    // worksheet walks them.
    ++gedcom.walk;
    for (std::int16_t marriageNo = individual.firstMarriageNo; marriageNo != 0;) {
        // Must come first: the marks and the record are both reached by this number. A number
        // outside the file has no record to take a next link from, so the chain cannot go on.
        if (marriageNo < 1 || marriageNo > gedcom.snapshot.marriages.itemsHeld) {
            warn(gedcom, record, marriageText(marriageNo) + " is not in the database; the chain of marriages ends there");
            break;
        }
        if (metBefore(gedcom.marriageMarks, marriageNo, gedcom.walk)) {
            warn(gedcom, record, "the chain of marriages comes back to " + marriageText(marriageNo) + "; it ends there");
            break;
        }
        if (familyIsWritten(gedcom, marriageNo)) {
            addGedcomPointer(out, 1, "FAMS", 'F', marriageNo);
        } else {
            warn(gedcom, record, missingFamily(gedcom, marriageNo) + "; left out");
        }
        // Done for a family that was left out too, so the marriages after it are still reached.
        marriageNo = spouseAndNextMarriage(marriageAt(gedcom, marriageNo), individual.sexCode).nextMarriageNo;
    }
}

void addPartner(GedcomExport& gedcom, std::string& out, std::string_view tag, const char* role,
                const std::string& record, std::int16_t rin) {
    // No partner is recorded, which is no error: a family is written as long as one of the two is.
    if (rin == 0) return;
    if (individualIsWritten(gedcom, rin)) {
        addGedcomPointer(out, 1, tag, 'I', rin);
    } else {
        warn(gedcom, record, std::string(role) + " " + missingIndividual(gedcom, rin) + "; left out");
    }
}

void addFamily(GedcomExport& gedcom, std::string& out, std::int32_t marriageNo) {
    const MarriageRecord marriage = marriageAt(gedcom, marriageNo);
    const std::string record = marriageText(marriageNo);
    addGedcomRecord(out, 'F', marriageNo, "FAM");
    addPartner(gedcom, out, "HUSB", "husband", record, marriage.husbandRin);
    addPartner(gedcom, out, "WIFE", "wife", record, marriage.wifeRin);

    // The children in the order of the sibling chain. A deleted child is left
    // out and the chain followed on through its record.
    ++gedcom.walk;
    for (std::int16_t rin = marriage.firstChildRin; rin != 0;) {
        // As with the marriages, the range is tested before the number is used as an index, and
        // the chain ends where there is no record to follow.
        if (rin < 1 || rin > gedcom.snapshot.individuals.itemsHeld) {
            warn(gedcom, record, "child " + rinText(rin) + " is not in the database; the chain of children ends there");
            break;
        }
        // For a chain 5, 9, 5 this writes CHIL for 5 and 9, warns at the second 5 and stops.
        // Without it the loop would not end.
        if (metBefore(gedcom.individualMarks, rin, gedcom.walk)) {
            warn(gedcom, record, "the chain of children comes back to " + rinText(rin) + "; it ends there");
            break;
        }
        if (individualIsWritten(gedcom, rin)) {
            addGedcomPointer(out, 1, "CHIL", 'I', rin);
        } else {
            warn(gedcom, record, "child " + missingIndividual(gedcom, rin) + "; left out");
        }
        rin = individualAt(gedcom, rin).nextSiblingRin;
    }
    addEvent(gedcom, out, "MARR", "marriage", record, marriage.marriage);
    addGedcomLine(out, 1, "RIN", std::to_string(marriageNo));
}

// A header that counts more records than its file holds.
void warnOfShortFile(GedcomExport& gedcom, const char* fileName, const char* items, std::int32_t count,
                     std::int32_t held) {
    // With 120 counted and 118 held, the warning gives both numbers. A file holding as many as
    // counted, or more, is passed over in silence.
    if (count <= held) return;
    warn(gedcom, fileName, "the header counts " + std::to_string(count) + " " + items + ", the file holds " +
                               std::to_string(held) + "; the others are left out");
}

} // namespace

GedcomExport::GedcomExport(std::string_view databaseDir, GedcomStamp exportStamp, std::string exportVersion)
    : snapshot(takeSnapshot(databaseDir)), stamp(std::move(exportStamp)), version(std::move(exportVersion)) {
    const std::int32_t individuals = snapshot.individuals.itemsHeld;
    const std::int32_t marriages = snapshot.marriages.itemsHeld;
    warnOfShortFile(*this, individualsFile, "individuals", snapshot.counts.individualCount, individuals);
    warnOfShortFile(*this, marriagesFile, "marriages", snapshot.counts.marriageCount, marriages);

    // One entry more than there are items, so that a number is its own index. Entry 0 stays false.
    individualWritten.assign(static_cast<std::size_t>(individuals) + 1, false);
    for (std::int32_t rin = 1; rin <= individuals; ++rin) {
        individualWritten[static_cast<std::size_t>(rin)] = !isDeleted(individualAt(*this, rin));
    }
    // Has to follow the loop above, since a family is written if at least one partner is, and that
    // is read from individualWritten.
    familyWritten.assign(static_cast<std::size_t>(marriages) + 1, false);
    for (std::int32_t marriageNo = 1; marriageNo <= marriages; ++marriageNo) {
        MarriageRecord marriage = marriageAt(*this, marriageNo);
        familyWritten[static_cast<std::size_t>(marriageNo)] =
            individualIsWritten(*this, marriage.husbandRin) || individualIsWritten(*this, marriage.wifeRin);
    }
    // Sized once for all the texts: nameText hands out references into this list, and resizing it
    // later would break them.
    nameTexts.resize(static_cast<std::size_t>(snapshot.names.itemsHeld) + 1);
    nameMade.assign(nameTexts.size(), false);
    // Chains reach only what 16-bit references can name.
    marriageMarks.assign(32768, 0);
    individualMarks.assign(32768, 0);
    notesMarks.assign(32768, 0);
}

// Appends to out without clearing it, so the caller can write out and empty the text between
// calls. True means that something was appended.
bool GedcomExport::next(std::string& out) {
    switch (stage) {
    case Stage::head:
        addHead(*this, out);
        stage = Stage::individuals;
        return true;
    case Stage::individuals:
        for (; nextItem <= snapshot.individuals.itemsHeld; ++nextItem) {
            if (!individualWritten[static_cast<std::size_t>(nextItem)]) continue;
            // Moves past this individual before returning, so that the next call goes on with the
            // one after it.
            addIndividual(*this, out, nextItem++);
            return true;
        }
        // No individual is left. The counter is shared with the families, so it starts again at 1,
        // and the same call falls through to them: returning true here would report a record that
        // was not appended.
        stage = Stage::families;
        nextItem = 1;
        [[fallthrough]];
    case Stage::families:
        for (; nextItem <= snapshot.marriages.itemsHeld; ++nextItem) {
            if (!familyWritten[static_cast<std::size_t>(nextItem)]) continue;
            addFamily(*this, out, nextItem++);
            return true;
        }
        // Falls through for the same reason, so a database without families still gets its trailer
        // in this call.
        stage = Stage::trailer;
        [[fallthrough]];
    case Stage::trailer:
        addGedcomLine(out, 0, "TRLR");
        stage = Stage::done;
        return true;
    case Stage::done: return false;
    }
    return false;
}

GedcomStamp gedcomStampNow() {
    std::time_t now = std::time(nullptr);
    std::tm moment{};
    // SOURCE_DATE_EPOCH is the usual variable for fixing the time in reproducible output: seconds
    // since 1970.
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    char* end = nullptr;
    // The first character must be a digit because strtoll would also take leading blanks and a
    // sign. Unset or otherwise begun, the value counts as -1.
    long long seconds = epoch != nullptr && std::isdigit(static_cast<unsigned char>(*epoch)) ? std::strtoll(epoch, &end, 10) : -1;
    // The number must reach the end of the text: "1700000000" is taken, while "1700000000x" falls
    // back to the clock.
    if (seconds >= 0 && end != nullptr && *end == '\0') {
        now = static_cast<std::time_t>(seconds);
        // In UTC, so that the same value gives the same stamp in whatever time zone the program
        // runs. The clock's time is given as local time.
        gmtime_r(&now, &moment);
    } else {
        localtime_r(&now, &moment);
    }
    // The tm fields count years from 1900 and months from 0: 121 and 2 become 2021 and 3.
    return gedcomStamp(moment.tm_year + 1900, moment.tm_mon + 1, moment.tm_mday, moment.tm_hour, moment.tm_min,
                       moment.tm_sec);
}
