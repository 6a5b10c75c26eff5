#include "exchange/gedcom.h"

#include "database/family.h"
#include "database/individual.h"
#include "database/marriage.h"
#include "database/names.h"
#include "database/notestext.h"
#include "database/opendatabase.h"
#include "platform/codepage.h"
#include "platform/hostsystem.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

// A line made once and added again wherever the same value comes back, as a
// place does in event after event.
struct MadeLine {
    bool made = false;
    std::uint64_t key = 0;
    std::string line;  // empty: no line for the value
};

struct GedcomExportState {
    GedcomExportState(const OpenedDatabase& database, GedcomStamp stamp, std::string version,
                      std::optional<CalendarDay> privateLivingOn, GedcomVersion gedcomVersion);

    std::string_view next();
    void findLinksBack(const OpenedDatabase& opened);

    // What was found damaged since the caller last took them.
    std::vector<std::string> warnings;

    enum class Stage { head, individuals, families, trailer, done };

    // Links are followed within the database's counts, and damage comes in
    // as the export's own walks find it.
    FamilyNavigator family;
    std::vector<Damage> damageFound;
    std::vector<MarriageLink> marriageLinks;
    std::vector<ChildLink> childLinks;
    GedcomStamp stamp;
    std::string version;
    GedcomVersion gedcomVersion;
    Stage stage = Stage::head;
    std::int32_t nextItem = 1;
    // Which individuals and families the file holds, by number.
    std::vector<std::uint8_t> individualWritten;
    std::vector<std::uint8_t> familyWritten;
    // The UTF-8 texts of NAME2.DAT, made when first used.
    std::vector<std::string> nameTexts;
    std::vector<std::uint8_t> nameMade;
    GedcomBytes bytes;
    // "2 PLAC ..." lines by their four text numbers, in a table of a power of
    // two slots; a place that comes to a taken slot takes it over.
    std::vector<MadeLine> placeLines;
    // In 7.0, where a family names an individual as a partner or a child,
    // the individual names the family back (FAMS, FAMC), as 7.0 requires,
    // even where the individual's own links do not reach it (damage the
    // worksheets show from one side alone): by RIN, then family.
    struct LinkBack {
        std::int32_t rin;
        std::int32_t marriageNo;
        bool child;
    };
    std::vector<LinkBack> linksBack;
    std::size_t nextLinkBack = 0;
    // Room for the values being put together, kept from one record to the next.
    std::string value;
    std::string notesBytes;
    std::string notesText;
};

namespace {

std::string rinText(std::int32_t rin) { return "RIN " + std::to_string(rin); }
std::string marriageText(std::int32_t marriageNo) { return "marriage " + std::to_string(marriageNo); }

bool individualIsWritten(const GedcomExportState& gedcom, std::int32_t rin) {
    return gedcom.family.individualInCount(rin) && gedcom.individualWritten[static_cast<std::size_t>(rin)];
}

bool familyIsWritten(const GedcomExportState& gedcom, std::int32_t marriageNo) {
    return gedcom.family.marriageInCount(marriageNo) && gedcom.familyWritten[static_cast<std::size_t>(marriageNo)];
}

// The UTF-8 text of a text number: every byte as the screen shows it. A
// number that names no text the file holds is the empty text.
const std::string& nameText(GedcomExportState& gedcom, std::int16_t textRef) {
    static const std::string none;
    if (textRef < 1 || static_cast<std::size_t>(textRef) >= gedcom.nameTexts.size()) return none;
    auto index = static_cast<std::size_t>(textRef);
    if (!gedcom.nameMade[index]) {
        gedcom.nameTexts[index] = cp437GlyphsAsUtf8(gedcom.family.text(textRef));
        gedcom.nameMade[index] = 1;
    }
    return gedcom.nameTexts[index];
}

// A reference to an individual or a family the file does not hold, said why.
std::string missingIndividual(const GedcomExportState& gedcom, std::int32_t rin) {
    if (gedcom.family.individualInCount(rin)) return rinText(rin) + " is deleted";
    return rinText(rin) + " is not in the database";
}

std::string missingFamily(const GedcomExportState& gedcom, std::int32_t marriageNo) {
    if (gedcom.family.marriageInCount(marriageNo)) {
        return marriageText(marriageNo) + " has no husband or wife to export";
    }
    return marriageText(marriageNo) + " is not in the database";
}

void warn(GedcomExportState& gedcom, const std::string& record, const std::string& what) {
    gedcom.warnings.push_back(record + ": " + what);
}

// The damage the walks have found since the last call, as warnings: the
// chains end where it is.
void warnOfDamageFound(GedcomExportState& gedcom) {
    for (const Damage& damage : gedcom.damageFound) {
        switch (damage.link) {
        case Damage::Link::notes:
            warn(gedcom, rinText(damage.from),
                 "the notes chain comes back to notes record " + std::to_string(damage.to) + "; it ends there");
            break;
        case Damage::Link::marriages:
            if (damage.kind == Damage::Kind::chainReturns) {
                warn(gedcom, rinText(damage.from),
                     "the chain of marriages comes back to " + marriageText(damage.to) + "; it ends there");
            } else {
                warn(gedcom, rinText(damage.from),
                     marriageText(damage.to) + " is not in the database; the chain of marriages ends there");
            }
            break;
        case Damage::Link::children:
            if (damage.kind == Damage::Kind::chainReturns) {
                warn(gedcom, marriageText(damage.from),
                     "the chain of children comes back to " + rinText(damage.to) + "; it ends there");
            } else if (damage.kind == Damage::Kind::deleted) {
                warn(gedcom, marriageText(damage.from), "child " + rinText(damage.to) + " is deleted; left out");
            } else {
                warn(gedcom, marriageText(damage.from),
                     "child " + rinText(damage.to) + " is not in the database; the chain of children ends there");
            }
            break;
        default: break;  // the links of a record are checked as it is written
        }
    }
    gedcom.damageFound.clear();
}

// Most walks find none.
void warnOfDamage(GedcomExportState& gedcom) {
    if (!gedcom.damageFound.empty()) warnOfDamageFound(gedcom);
}

// A line of a value, or of a text of several lines, in the file's version.
void addLine(const GedcomExportState& gedcom, GedcomBytes& out, int level, std::string_view tag,
             std::string_view value = {}) {
    if (gedcom.gedcomVersion == GedcomVersion::v70) {
        addGedcom7Line(out, level, tag, value);
    } else {
        addGedcomLine(out, level, tag, value);
    }
}

void addText(const GedcomExportState& gedcom, GedcomBytes& out, int level, std::string_view tag,
             std::string_view text) {
    if (gedcom.gedcomVersion == GedcomVersion::v70) {
        addGedcom7Text(out, level, tag, text);
    } else {
        addGedcomText(out, level, tag, text);
    }
}

void addHead551(GedcomExportState& gedcom, GedcomBytes& out) {
    addGedcomLine(out, 0, "HEAD");
    addGedcomLine(out, 1, "SOUR", "KINSCRIBE");
    addGedcomLine(out, 2, "VERS", gedcom.version);
    addGedcomLine(out, 2, "NAME", "Kinscribe");
    addGedcomLine(out, 1, "DATE", gedcom.stamp.date);
    addGedcomLine(out, 2, "TIME", gedcom.stamp.time);
    addGedcomPointer(out, 1, "SUBM", 'U', 1);
    addGedcomLine(out, 1, "GEDC");
    addGedcomLine(out, 2, "VERS", "5.5.1");
    addGedcomLine(out, 2, "FORM", "LINEAGE-LINKED");
    addGedcomLine(out, 1, "CHAR", "UTF-8");
    addGedcomRecord(out, 'U', 1, "SUBM");
    addGedcomLine(out, 1, "NAME", "Unknown");
}

// What a 7.0 reader takes the RIN for: the standard's own type for the
// record numbers of a 5.5.1 file, named by that file's HEAD.SOUR (the
// program's 5.5.1 export of the same database says them as RIN).
constexpr std::string_view rinExidType = "https://gedcom.io/terms/v7/RIN#KINSCRIBE";

// The byte order mark 7.0 asks a file to start with, the header and no
// submitter: 7.0 needs none, and the database does not say who keeps it.
// The file uses no extension tag, so it has no SCHMA.
void addHead70(const GedcomExportState& gedcom, GedcomBytes& out) {
    addGedcomBytes(out, "\xEF\xBB\xBF");
    addGedcomLine(out, 0, "HEAD");
    addGedcomLine(out, 1, "GEDC");
    addGedcomLine(out, 2, "VERS", "7.0");
    addGedcomLine(out, 1, "SOUR", "KINSCRIBE");
    addGedcom7Line(out, 2, "VERS", gedcom.version);
    addGedcomLine(out, 2, "NAME", "Kinscribe");
    addGedcom7Line(out, 1, "DATE", gedcom.stamp.date);
    addGedcom7Line(out, 2, "TIME", gedcom.stamp.utc ? gedcom.stamp.time + "Z" : gedcom.stamp.time);
    // The program's own texts (the date phrases, "Living") are English; the
    // database's names and notes are in whatever language they were typed.
    addGedcomLine(out, 1, "LANG", "en");
}

// record names the individual or the marriage for a warning: 'I' or 'F' and its number.
struct RecordName {
    char kind;
    std::int32_t number;
};

std::string nameOf(RecordName record) {
    return record.kind == 'I' ? rinText(record.number) : marriageText(record.number);
}

// "2 PLAC ...", made once for each place met; empty for no place.
const std::string& placeLine(GedcomExportState& gedcom, const std::array<std::int16_t, 4>& placeRefs) {
    std::uint64_t key = 0;
    for (std::int16_t ref : placeRefs) key = key << 16 | static_cast<std::uint16_t>(ref);
    MadeLine& slot = gedcom.placeLines[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 52)];
    if (slot.made && slot.key == key) return slot.line;
    std::array<std::string_view, 4> levels;
    for (std::size_t level = 0; level < levels.size(); ++level) levels[level] = nameText(gedcom, placeRefs[level]);
    const std::string place = gedcomPlace(levels);
    GedcomBytes line;
    if (!place.empty()) addLine(gedcom, line, 2, "PLAC", place);
    slot = MadeLine{true, key, std::string(line.view())};
    return slot.line;
}

void warnOfUnreadableDate(GedcomExportState& gedcom, const char* name, RecordName record, const DateField& date) {
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%02X %02X %02X %02X", date[0], date[1], date[2], date[3]);
    warn(gedcom, nameOf(record), std::string("the ") + name + " date (" + bytes + ") is not a date; left out");
}

// An event's lines once its date is made: none with neither a date nor a place.
void addEventLines(GedcomBytes& out, std::string_view tag, bool dated, std::string_view date, std::string_view phrase,
                   const std::string& place) {
    if (!dated && place.empty()) return;
    addGedcomLine(out, 1, tag);
    if (dated) addGedcomLine(out, 2, "DATE", date);
    if (!phrase.empty()) addGedcom7Line(out, 3, "PHRASE", phrase);
    addGedcomBytes(out, place);
}

void addEvent(GedcomExportState& gedcom, GedcomBytes& out, std::string_view tag, const char* name, RecordName record,
              const EventEntry& event) {
    const std::string& place = placeLine(gedcom, event.placeRefs);
    // 7.0 may give a phrase beside the date's value, or under an empty one.
    if (gedcom.gedcomVersion == GedcomVersion::v70) {
        const Gedcom7Date date = gedcom7Date(event.date);
        if (date.unreadable) warnOfUnreadableDate(gedcom, name, record, event.date);
        addEventLines(out, tag, date.given(), date.value, date.phrase, place);
        return;
    }
    const GedcomDate date = gedcomDate(event.date);
    if (date.unreadable) warnOfUnreadableDate(gedcom, name, record, event.date);
    addEventLines(out, tag, !date.value.empty(), date.value, {}, place);
}

// The record's number in the database: RIN in 5.5.1; in 7.0 an EXID of the
// individual (a family's number, which would be the same EXID as a
// person's, is left to the family's xref).
void addRecordNumber(const GedcomExportState& gedcom, GedcomBytes& out, RecordName record) {
    char number[16];
    auto numberEnd = std::to_chars(number, number + sizeof number, record.number).ptr;
    const std::string_view digits(number, static_cast<std::size_t>(numberEnd - number));
    if (gedcom.gedcomVersion == GedcomVersion::v551) {
        addGedcomLine(out, 1, "RIN", digits);
    } else if (record.kind == 'I') {
        addGedcomLine(out, 1, "EXID", digits);
        addGedcom7Line(out, 2, "TYPE", rinExidType);
    }
}

// The notes as the worksheet shows them, lines ended by "\n", without the
// line ends after the last text; empty when they hold no text.
const std::string& notesText(GedcomExportState& gedcom, std::int32_t rin, std::int16_t notesNo) {
    std::string& text = gedcom.notesText;
    text.clear();
    std::string& bytes = gedcom.notesBytes;
    gedcom.family.notesText(notesNo, rin, bytes);
    warnOfDamage(gedcom);
    std::size_t used = bytes.find_last_not_of(notesLineBreak);
    if (used == std::string::npos) return text;
    std::string_view rest(bytes.data(), used + 1);
    for (std::size_t end; (end = rest.find(notesLineBreak)) != std::string_view::npos; rest.remove_prefix(end + 1)) {
        appendCp437GlyphsAsUtf8(text, rest.substr(0, end));
        text += '\n';
    }
    appendCp437GlyphsAsUtf8(text, rest);
    return text;
}

void addIndividual(GedcomExportState& gedcom, GedcomBytes& out, std::int32_t rin) {
    // Through the family model, which keeps the living private when asked.
    const IndividualRecord individual = gedcom.family.individual(rin);
    addGedcomRecord(out, 'I', rin, "INDI");

    std::string& given = gedcom.value;
    given.clear();
    if (individual.givenNamesLiving) given = livingGivenNames;
    for (std::int16_t ref : {individual.given1Ref, individual.given2Ref, individual.given3Ref}) {
        const std::string& text = nameText(gedcom, ref);
        if (text.empty()) continue;
        if (!given.empty()) given += ' ';
        given += text;
    }
    const std::size_t givenLength = given.size();
    const std::string& surname = nameText(gedcom, individual.surnameRef);
    given += givenLength == 0 ? "/" : " /";
    given += surname;
    given += '/';
    addLine(gedcom, out, 1, "NAME", given);
    if (givenLength != 0) addLine(gedcom, out, 2, "GIVN", std::string_view(given).substr(0, givenLength));
    if (!surname.empty()) addLine(gedcom, out, 2, "SURN", surname);
    if (const std::string& title = nameText(gedcom, individual.titleRef); !title.empty()) {
        addLine(gedcom, out, 1, "TITL", title);
    }
    addGedcomLine(out, 1, "SEX", individual.sexCode == 'M' ? "M" : individual.sexCode == 'F' ? "F" : "U");
    const RecordName record{'I', rin};
    addEvent(gedcom, out, "BIRT", "birth", record, individual.birth);
    addEvent(gedcom, out, "CHR", "christening", record, individual.christening);
    addEvent(gedcom, out, "DEAT", "death", record, individual.death);
    addEvent(gedcom, out, "BURI", "burial", record, individual.burial);

    std::string_view id(individual.idText.data(), individual.idText.size());
    while (!id.empty() && id.back() == '\0') id.remove_suffix(1);
    if (id.find_first_not_of(' ') != std::string_view::npos) {
        gedcom.value.clear();
        appendCp437GlyphsAsUtf8(gedcom.value, id);
        addLine(gedcom, out, 1, "REFN", gedcom.value);
    }
    addRecordNumber(gedcom, out, record);
    if (individual.notesNo != 0) {
        if (const std::string& notes = notesText(gedcom, rin, individual.notesNo); !notes.empty()) {
            addText(gedcom, out, 1, "NOTE", notes);
        }
    }

    if (individual.parentsMarriageNo != 0) {
        if (familyIsWritten(gedcom, individual.parentsMarriageNo)) {
            addGedcomPointer(out, 1, "FAMC", 'F', individual.parentsMarriageNo);
        } else {
            warn(gedcom, rinText(rin),
                 "parents' " + missingFamily(gedcom, individual.parentsMarriageNo) + "; left out");
        }
    }
    // The families that name this individual, from the start of its links back.
    auto linksBack = gedcom.linksBack.begin() + static_cast<std::ptrdiff_t>(gedcom.nextLinkBack);
    while (linksBack != gedcom.linksBack.end() && linksBack->rin < rin) ++linksBack;
    auto linksBackEnd = linksBack;
    while (linksBackEnd != gedcom.linksBack.end() && linksBackEnd->rin == rin) ++linksBackEnd;
    gedcom.nextLinkBack = static_cast<std::size_t>(linksBackEnd - gedcom.linksBack.begin());
    for (auto link = linksBack; link != linksBackEnd; ++link) {
        if (link->child && link->marriageNo != individual.parentsMarriageNo) {
            addGedcomPointer(out, 1, "FAMC", 'F', link->marriageNo);
        }
    }

    // The marriages in the order of the chain, by the partner's sex as the
    // worksheet walks them.
    gedcom.family.marriagesOf(individual, rin, gedcom.marriageLinks, PastCount::end);
    for (const MarriageLink& link : gedcom.marriageLinks) {
        if (link.pastCount) break;
        if (familyIsWritten(gedcom, link.marriageNo)) {
            addGedcomPointer(out, 1, "FAMS", 'F', link.marriageNo);
        } else {
            warn(gedcom, rinText(rin), missingFamily(gedcom, link.marriageNo) + "; left out");
        }
    }
    for (auto link = linksBack; link != linksBackEnd; ++link) {
        const auto inChain = [&](const MarriageLink& own) {
            return !own.pastCount && own.marriageNo == link->marriageNo;
        };
        if (!link->child && std::none_of(gedcom.marriageLinks.begin(), gedcom.marriageLinks.end(), inChain)) {
            addGedcomPointer(out, 1, "FAMS", 'F', link->marriageNo);
        }
    }
    warnOfDamage(gedcom);
}

void addPartner(GedcomExportState& gedcom, GedcomBytes& out, std::string_view tag, const char* role,
                std::int32_t marriageNo, std::int16_t rin) {
    if (rin == 0) return;
    if (individualIsWritten(gedcom, rin)) {
        addGedcomPointer(out, 1, tag, 'I', rin);
    } else {
        warn(gedcom, marriageText(marriageNo), std::string(role) + " " + missingIndividual(gedcom, rin) + "; left out");
    }
}

void addFamily(GedcomExportState& gedcom, GedcomBytes& out, std::int32_t marriageNo) {
    const MarriageRecord marriage = gedcom.family.marriage(marriageNo);
    addGedcomRecord(out, 'F', marriageNo, "FAM");
    addPartner(gedcom, out, "HUSB", "husband", marriageNo, marriage.husbandRin);
    addPartner(gedcom, out, "WIFE", "wife", marriageNo, marriage.wifeRin);

    // The children in the order of the sibling chain in 5.5.1; in 7.0, which
    // asks for them by birth, as the worksheet lists them: the chain from its
    // far end, where the children stand oldest first. A deleted child is left
    // out and the chain followed on through its record.
    gedcom.family.childChain(marriage.firstChildRin, marriageNo, gedcom.childLinks, PastCount::end);
    if (gedcom.gedcomVersion == GedcomVersion::v70) {
        std::reverse(gedcom.childLinks.begin(), gedcom.childLinks.end());
    }
    for (const ChildLink& child : gedcom.childLinks) {
        if (!child.pastCount && !child.deleted) addGedcomPointer(out, 1, "CHIL", 'I', child.rin);
    }
    warnOfDamage(gedcom);
    const RecordName record{'F', marriageNo};
    addEvent(gedcom, out, "MARR", "marriage", record, marriage.marriage);
    addRecordNumber(gedcom, out, record);
}

}  // namespace

GedcomExportState::GedcomExportState(const OpenedDatabase& opened, GedcomStamp exportStamp, std::string exportVersion,
                                     std::optional<CalendarDay> privateLivingOn, GedcomVersion fileVersion)
    : warnings(opened.countWarnings()), family(opened.source(), opened.counts()), stamp(std::move(exportStamp)),
      version(std::move(exportVersion)), gedcomVersion(fileVersion) {
    family.reportDamageTo([this](const Damage& damage) { damageFound.push_back(damage); });
    const std::int32_t individuals = std::max(family.counts().individualCount, 0);
    const std::int32_t marriages = std::max(family.counts().marriageCount, 0);

    individualWritten.assign(static_cast<std::size_t>(individuals) + 1, 0);
    for (std::int32_t rin = 1; rin <= individuals; ++rin) {
        individualWritten[static_cast<std::size_t>(rin)] = !family.recordDeleted(rin);
    }
    familyWritten.assign(static_cast<std::size_t>(marriages) + 1, 0);
    for (std::int32_t marriageNo = 1; marriageNo <= marriages; ++marriageNo) {
        const MarriageRecord marriage = family.marriage(marriageNo);
        familyWritten[static_cast<std::size_t>(marriageNo)] =
            individualIsWritten(*this, marriage.husbandRin) || individualIsWritten(*this, marriage.wifeRin);
    }
    if (privateLivingOn) {
        // The rule's walks on a navigator of their own: the export's says
        // the damage it meets as it writes.
        FamilyNavigator unmasked(opened.source(), family.counts());
        family.applyMask(privacyMask(unmasked, *privateLivingOn, true));
    }
    if (gedcomVersion == GedcomVersion::v70) findLinksBack(opened);
    placeLines.resize(std::size_t{1} << 12);
    nameTexts.resize(static_cast<std::size_t>(opened.source().recordsHeld(RecordKind::name)) + 1);
    nameMade.assign(nameTexts.size(), 0);
}

void GedcomExportState::findLinksBack(const OpenedDatabase& opened) {
    // The families' walks on a navigator of their own: the export's says
    // the damage they meet when it writes the families.
    FamilyNavigator links(opened.source(), family.counts());
    std::vector<ChildLink> children;
    for (std::int32_t marriageNo = 1; marriageNo <= family.counts().marriageCount; ++marriageNo) {
        if (!familyWritten[static_cast<std::size_t>(marriageNo)]) continue;
        const MarriageRecord marriage = links.marriage(marriageNo);
        for (std::int16_t partner : {marriage.husbandRin, marriage.wifeRin}) {
            if (individualIsWritten(*this, partner)) linksBack.push_back({partner, marriageNo, false});
        }
        links.childChain(marriage.firstChildRin, marriageNo, children, PastCount::end);
        for (const ChildLink& child : children) {
            if (!child.pastCount && !child.deleted) linksBack.push_back({child.rin, marriageNo, true});
        }
    }
    std::stable_sort(linksBack.begin(), linksBack.end(),
                     [](const LinkBack& one, const LinkBack& other) { return one.rin < other.rin; });
}

std::string_view GedcomExportState::next() {
    constexpr std::size_t pieceSize = 64 * 1024;
    bytes.clear();
    while (bytes.size < pieceSize) {
        switch (stage) {
        case Stage::head:
            if (gedcomVersion == GedcomVersion::v70) {
                addHead70(*this, bytes);
            } else {
                addHead551(*this, bytes);
            }
            stage = Stage::individuals;
            break;
        case Stage::individuals:
            while (nextItem <= family.counts().individualCount &&
                   !individualWritten[static_cast<std::size_t>(nextItem)]) {
                ++nextItem;
            }
            if (nextItem <= family.counts().individualCount) {
                addIndividual(*this, bytes, nextItem++);
            } else {
                stage = Stage::families;
                nextItem = 1;
            }
            break;
        case Stage::families:
            while (nextItem <= family.counts().marriageCount && !familyWritten[static_cast<std::size_t>(nextItem)]) {
                ++nextItem;
            }
            if (nextItem <= family.counts().marriageCount) {
                addFamily(*this, bytes, nextItem++);
            } else {
                stage = Stage::trailer;
            }
            break;
        case Stage::trailer:
            addGedcomLine(bytes, 0, "TRLR");
            stage = Stage::done;
            break;
        case Stage::done: return bytes.view();
        }
    }
    return bytes.view();
}

GedcomExport::GedcomExport(const OpenedDatabase& database, GedcomStamp stamp, std::string version,
                           std::optional<CalendarDay> privateLivingOn, GedcomVersion gedcomVersion)
    : state(std::make_unique<GedcomExportState>(database, std::move(stamp), std::move(version), privateLivingOn,
                                                gedcomVersion)) {
    warnings = std::move(state->warnings);
    state->warnings.clear();
}

GedcomExport::~GedcomExport() = default;
GedcomExport::GedcomExport(GedcomExport&&) noexcept = default;
GedcomExport& GedcomExport::operator=(GedcomExport&&) noexcept = default;

std::string_view GedcomExport::next() {
    std::string_view piece = state->next();
    warnings.insert(warnings.end(), std::make_move_iterator(state->warnings.begin()),
                    std::make_move_iterator(state->warnings.end()));
    state->warnings.clear();
    return piece;
}

GedcomStamp gedcomStampAt(const CalendarMoment& moment, bool utc) {
    GedcomStamp stamp =
        gedcomStamp(moment.day.year, moment.day.month, moment.day.day, moment.hour, moment.minute, moment.second);
    stamp.utc = utc;
    return stamp;
}
