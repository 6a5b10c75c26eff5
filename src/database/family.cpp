/*
 * Follows the links between records and gives records, names and notes through the privacy mask. A
 * chain walk calls beginWalk, then asks metBefore of each link before reading its record and
 * taking the next link from it; marriages and children also ask the page, if one is open, whether
 * another chain passed the link. Broken links go to say, which reports each distinct damage once.
 * Walks of one kind share one set of marks, so a walk must be over before another of its kind
 * begins on the same navigator.
 */
#include "database/family.h"

#include "database/names.h"
#include "database/notestext.h"

#include <algorithm>
#include <cstring>

namespace {

// The walks, by the kind of record their chain passes.
constexpr std::size_t marriageWalk = 0;
constexpr std::size_t childWalk = 1;
// The three walk numbers index the navigator's marks array, which has exactly three entries;
// another kind of walk needs a larger array.
constexpr std::size_t notesWalk = 2;

// 16-bit references name no item past this.
constexpr std::size_t markedItems = static_cast<std::size_t>(highestReference) + 1;

bool inCount(std::int32_t item, std::int32_t count) { return item >= 1 && item <= count; }

}  // namespace

// Builds the reduced record from an empty one and copies over what may be shown, so a field added
// to the record stays hidden until it is copied here. The sex and the links are kept in both
// reduced forms because the walks need them: the sex decides which next marriage a chain follows.
IndividualRecord disclosed(IndividualRecord individual, Disclosure disclosure) {
    if (disclosure == Disclosure::asRecorded) return individual;
    IndividualRecord kept;
    if (disclosure == Disclosure::living) {
        kept.surnameRef = individual.surnameRef;
        kept.givenNamesLiving = true;
    }
    kept.sexCode = individual.sexCode;
    kept.nextSiblingRin = individual.nextSiblingRin;
    kept.firstMarriageNo = individual.firstMarriageNo;
    kept.parentsMarriageNo = individual.parentsMarriageNo;
    return kept;
}

// The page open until now is remembered before this one takes its place, and the destructor puts
// it back. Scopes must therefore end in the reverse order of their making, and before the
// navigator does.
PageChains::PageChains(FamilyNavigator& family) : family(family), outer(family.page) { family.page = this; }

PageChains::~PageChains() { family.page = outer; }

// The first caller to pass a link stays recorded for it; later ones get that caller back and
// change nothing. from must not be 0, since a stored 0 would read as a link new to the page.
std::int32_t PageChains::marriagePassed(std::int32_t marriageNo, bool husbandsSide, std::int32_t from) {
    // A marriage lies on two chains, the husband's and the wife's, so each side has its own key:
    // marriage 7 is 15 for the husband's and 14 for the wife's.
    const std::int64_t link = std::int64_t{marriageNo} * 2 + (husbandsSide ? 1 : 0);
    const auto [passed, first] = marriages.try_emplace(link, from);
    return first ? 0 : passed->second;
}

std::int32_t PageChains::childPassed(std::int32_t rin, std::int32_t marriageNo) {
    const auto [passed, first] = children.try_emplace(rin, marriageNo);
    return first ? 0 : passed->second;
}

// The source is held by reference and must outlive the navigator. The cast gives null for a source
// that is not a snapshot, and itemBytes then reads by copying.
FamilyNavigator::FamilyNavigator(const RecordSource& source, DatabaseCounts counts)
    : records(source), inMemory(dynamic_cast<const SnapshotSource*>(&source)), within(counts) {}

void FamilyNavigator::reportDamageTo(DamageReport damageReport) { report = std::move(damageReport); }

bool FamilyNavigator::individualInCount(std::int32_t rin) const { return inCount(rin, within.individualCount); }

bool FamilyNavigator::marriageInCount(std::int32_t marriageNo) const {
    return inCount(marriageNo, within.marriageCount);
}

void FamilyNavigator::say(Damage::Kind kind, Damage::Link link, std::int32_t from, std::int32_t to) {
    // Nothing is remembered while there is no report, so damage met before one is set can still be
    // said afterwards.
    if (!report) return;
    const Damage damage{kind, link, from, to};
    if (said.insert(damage).second) report(damage);
}

// A new walk number makes all older marks stale at once, with no clearing of the table. The number
// is raised before its first use, so it differs from the 0 that fresh marks hold.
void FamilyNavigator::beginWalk(std::size_t chain) {
    ChainMarks& chainMarks = marks[chain];
    ++chainMarks.walk;
    chainMarks.passedCount = 0;
    chainMarks.marking = false;
}

// Looks the item up and records it in one step, so a walk asks once per link: a second call for
// the same item answers true. Numbers outside the table are never recorded and always answer
// false.
bool FamilyNavigator::metBefore(std::size_t chain, std::int32_t item) {
    if (item < 1 || static_cast<std::size_t>(item) >= markedItems) return false;
    ChainMarks& chainMarks = marks[chain];
    // Most chains are a few links long: their items are looked through; a
    // longer one is marked item by item from where it outgrows them.
    if (!chainMarks.marking) {
        const auto passedEnd = chainMarks.passed.begin() + static_cast<std::ptrdiff_t>(chainMarks.passedCount);
        if (std::find(chainMarks.passed.begin(), passedEnd, item) != passedEnd) return true;
        // The first 16 items go into the small array. The 17th finds it full: the 16 are copied
        // into the table as marks of this walk, and the 17th and all later items are marked there.
        if (chainMarks.passedCount < chainMarks.passed.size()) {
            chainMarks.passed[chainMarks.passedCount++] = item;
            return false;
        }
        if (chainMarks.marks.empty()) chainMarks.marks.assign(markedItems, 0);
        for (std::int32_t passed : chainMarks.passed)
            chainMarks.marks[static_cast<std::size_t>(passed)] = chainMarks.walk;
        chainMarks.marking = true;
    }
    std::uint32_t& mark = chainMarks.marks[static_cast<std::size_t>(item)];
    if (mark == chainMarks.walk) return true;
    mark = chainMarks.walk;
    return false;
}

// The result points either into the snapshot or into buffer, so it must not be used after buffer
// is gone, and buffer must have room for a whole record of the kind.
const std::uint8_t* FamilyNavigator::itemBytes(RecordKind kind, std::int32_t item, std::uint8_t* buffer) const {
    if (inMemory == nullptr) {
        records.readItem(kind, item, buffer);
        return buffer;
    }
    if (const std::uint8_t* held = inMemory->itemBytes(kind, item)) return held;
    // A snapshot without the item gives a record of zeros, so its links read as 0 and a chain ends
    // there.
    std::memset(buffer, 0, static_cast<std::size_t>(recordSizeOf(kind)));
    return buffer;
}

IndividualRecord FamilyNavigator::individual(std::int32_t rin) const {
    std::uint8_t record[individualRecordSize];
    IndividualRecord individual =
        decodeIndividual({itemBytes(RecordKind::individual, rin, record), individualRecordSize});
    if (mask.byRin.empty()) return individual;
    return disclosed(individual, mask.of(rin));
}

MarriageRecord FamilyNavigator::marriage(std::int32_t marriageNo) const {
    std::uint8_t record[marriageRecordSize];
    MarriageRecord marriage = decodeMarriage({itemBytes(RecordKind::marriage, marriageNo, record), marriageRecordSize});
    // The marriage of a living person kept private has no date or place.
    if (!mask.byRin.empty() &&
        (mask.of(marriage.husbandRin) == Disclosure::living || mask.of(marriage.wifeRin) == Disclosure::living)) {
        // Only the event is emptied. The partners and the links to other records stay, so walks
        // through the marriage go on as before.
        marriage.marriage = EventEntry{};
    }
    return marriage;
}

std::string FamilyNavigator::text(std::int16_t textRef) const { return readNameText(records, textRef); }

std::string FamilyNavigator::fullName(const IndividualRecord& individual) const { return shownName(individual).text; }

std::string FamilyNavigator::fullName(std::int32_t rin) const { return shownName(rin).text; }

// Names the record as handed over, without asking the mask: the record should come from
// individual(), which has already applied it.
ShownName FamilyNavigator::shownName(const IndividualRecord& individual) const {
    return shownFullName(records, individual);
}

ShownName FamilyNavigator::shownName(std::int32_t rin) const {
    // A missing partner (RIN 0) has no name; the header record is no person.
    if (rin == 0) return {};
    // Decided from the RIN before the record is read, since a record given by its links alone has
    // no texts to make a name from.
    if (!mask.byRin.empty() && mask.of(rin) == Disclosure::linksOnly) return {deletedRecordName(rin)};
    return shownName(individual(rin));
}

std::string FamilyNavigator::placeList(const std::array<std::int16_t, 4>& placeRefs) const {
    return formatPlaceList(records, placeRefs);
}

// The stored marriage number is returned even where it is outside the count, with marriageInCount
// false and both parents 0. A negative number counts as outside, so it is said as damage; 0 means
// no parents and is not.
Parents FamilyNavigator::parentsOf(const IndividualRecord& individual, std::int32_t rin) {
    Parents parents;
    parents.marriageNo = individual.parentsMarriageNo;
    if (parents.marriageNo == 0) return parents;
    parents.marriageInCount = marriageInCount(parents.marriageNo);
    if (!parents.marriageInCount) {
        say(Damage::Kind::pastCount, Damage::Link::parents, rin, parents.marriageNo);
        return parents;
    }
    const MarriageRecord marriage = this->marriage(parents.marriageNo);
    const std::pair<std::int16_t, Damage::Link> partners[] = {{marriage.husbandRin, Damage::Link::father},
                                                              {marriage.wifeRin, Damage::Link::mother}};
    for (auto [partnerRin, link] : partners) {
        if (partnerRin == 0) continue;
        if (!individualInCount(partnerRin)) {
            say(Damage::Kind::pastCount, link, rin, partnerRin);
            continue;
        }
        // A deleted parent is said as damage but still returned, so that the caller can walk on
        // beyond it.
        sayIfDeleted(link, rin, partnerRin);
        (link == Damage::Link::father ? parents.fatherRin : parents.motherRin) = partnerRin;
    }
    return parents;
}

void FamilyNavigator::sayIfDeleted(Damage::Link link, std::int32_t from, std::int32_t rin) {
    // Only a walk that reports reads the record for it, and only its sex letter.
    if (!report) return;
    if (recordDeleted(rin)) say(Damage::Kind::deleted, link, from, rin);
}

bool FamilyNavigator::recordDeleted(std::int32_t rin) const {
    std::uint8_t buffer[individualRecordSize];
    return recordIsDeleted({itemBytes(RecordKind::individual, rin, buffer), individualRecordSize});
}

std::string deletedRecordName(std::int32_t rin) { return "(deleted record RIN " + std::to_string(rin) + ")"; }

IndividualRecord FamilyNavigator::linkedIndividual(std::int32_t rin) const {
    const IndividualRecord record = individual(rin);
    // The test works on a masked record too, because every disclosure keeps the sex letter, by
    // which a deletion is marked.
    return isDeleted(record) ? disclosed(record, Disclosure::linksOnly) : record;
}

std::string FamilyNavigator::linkedName(std::int32_t rin) const { return shownLinkedName(rin).text; }

// A deleted record still holds texts that must not be shown, and one the mask reduces to its links
// has none; both are named by RIN instead.
bool FamilyNavigator::namedByRin(std::int32_t rin, const IndividualRecord& individual) const {
    return isDeleted(individual) || (!mask.byRin.empty() && mask.of(rin) == Disclosure::linksOnly);
}

std::string FamilyNavigator::linkedName(std::int32_t rin, const IndividualRecord& individual) const {
    return shownLinkedName(rin, individual).text;
}

ShownName FamilyNavigator::shownLinkedName(std::int32_t rin) const {
    if (rin == 0) return {};
    return shownLinkedName(rin, individual(rin));
}

ShownName FamilyNavigator::shownLinkedName(std::int32_t rin, const IndividualRecord& individual) const {
    if (namedByRin(rin, individual)) return {deletedRecordName(rin)};
    return shownName(individual);
}

std::string FamilyNavigator::titledName(std::int32_t rin) const { return shownTitledName(rin).text; }

std::string FamilyNavigator::titledName(std::int32_t rin, const IndividualRecord& individual) const {
    return shownTitledName(rin, individual).text;
}

ShownName FamilyNavigator::shownTitledName(std::int32_t rin) const {
    if (rin == 0) return {};
    return shownTitledName(rin, individual(rin));
}

ShownName FamilyNavigator::shownTitledName(std::int32_t rin, const IndividualRecord& individual) const {
    if (namedByRin(rin, individual)) return {deletedRecordName(rin)};
    return nameWithTitle(shownName(individual), text(individual.titleRef));
}

// Fills links, emptied first, and returns where the chain joined another on the page, or zeros.
// Every other end (0, the limit, a return to a passed marriage, a link outside the count) also
// gives zeros, so a caller can't tell those apart from the result.
ChainEnd FamilyNavigator::marriagesOf(const IndividualRecord& individual, std::int32_t rin,
                                      std::vector<MarriageLink>& links, PastCount pastCount, std::size_t most) {
    links.clear();
    beginWalk(marriageWalk);
    ChainEnd end;
    for (std::int16_t marriageNo = individual.firstMarriageNo; marriageNo != 0 && links.size() < most;) {
        // Asked before the page is, because the page has this walk's own links too: a chain that
        // returns to itself would otherwise be said as joining another.
        if (metBefore(marriageWalk, marriageNo)) {
            say(Damage::Kind::chainReturns, Damage::Link::marriages, rin, marriageNo);
            break;
        }
        if (page != nullptr) {
            if (const std::int32_t from = page->marriagePassed(marriageNo, individual.sexCode == 'M', rin)) {
                say(Damage::Kind::joinsChain, Damage::Link::marriages, rin, marriageNo);
                end = {marriageNo, from};
                break;
            }
        }
        MarriageLink& link = links.emplace_back();
        link.marriageNo = marriageNo;
        link.pastCount = !marriageInCount(marriageNo);
        link.marriage = marriage(marriageNo);
        // The individual's sex picks both the partner to give as spouse and which of the
        // marriage's two next links this chain follows.
        const SpouseAndNext spouse = spouseAndNextMarriage(link.marriage, individual.sexCode);
        link.spouseRin = spouse.spouseRin;
        // The spouse is checked only for a marriage within the count; past it the marriage itself
        // is the damage that is said.
        if (!link.pastCount && link.spouseRin != 0) {
            if (!individualInCount(link.spouseRin)) {
                say(Damage::Kind::pastCount, Damage::Link::spouse, rin, link.spouseRin);
            } else {
                sayIfDeleted(Damage::Link::spouse, rin, link.spouseRin);
            }
        }
        if (link.pastCount) {
            say(Damage::Kind::pastCount, Damage::Link::marriages, rin, marriageNo);
            // The link was added above, so with PastCount::end it is still given, as the last one.
            if (pastCount == PastCount::end) break;
        }
        marriageNo = spouse.nextMarriageNo;
    }
    return end;
}

// Drops the ChainEnd; a caller that has to show where chains join needs the form that fills links.
std::vector<MarriageLink> FamilyNavigator::marriagesOf(const IndividualRecord& individual, std::int32_t rin,
                                                       PastCount pastCount, std::size_t most) {
    std::vector<MarriageLink> links;
    marriagesOf(individual, rin, links, pastCount, most);
    return links;
}

ChainEnd FamilyNavigator::childChain(std::int16_t firstChildRin, std::int32_t marriageNo, std::vector<ChildLink>& links,
                                     PastCount pastCount, std::size_t most) {
    links.clear();
    beginWalk(childWalk);
    ChainEnd end;
    for (std::int16_t rin = firstChildRin; rin != 0 && links.size() < most;) {
        if (metBefore(childWalk, rin)) {
            say(Damage::Kind::chainReturns, Damage::Link::children, marriageNo, rin);
            break;
        }
        // The same marriage's children walked again (from its other partner)
        // are its own chain.
        if (page != nullptr) {
            const std::int32_t from = page->childPassed(rin, marriageNo);
            // 0 is a child new to the page, and the marriage's own number is the same chain walked
            // again; any other number is the marriage whose chain this one has run into.
            if (from != 0 && from != marriageNo) {
                say(Damage::Kind::joinsChain, Damage::Link::children, marriageNo, rin);
                end = {rin, from};
                break;
            }
        }
        std::uint8_t buffer[individualRecordSize];
        // Read as raw bytes, not through individual(), since only the deletion mark and the next
        // sibling are wanted and decoding the rest would be wasted.
        const std::uint8_t* record = itemBytes(RecordKind::individual, rin, buffer);
        ChildLink& link = links.emplace_back();
        link.rin = rin;
        link.pastCount = !individualInCount(rin);
        link.deleted = !link.pastCount && recordIsDeleted({record, individualRecordSize});
        if (link.pastCount) {
            say(Damage::Kind::pastCount, Damage::Link::children, marriageNo, rin);
            if (pastCount == PastCount::end) break;
        } else if (link.deleted) {
            say(Damage::Kind::deleted, Damage::Link::children, marriageNo, rin);
        }
        // A deleted child's link is followed like any other, so the siblings after it are not
        // lost.
        rin = recordNextSibling({record, individualRecordSize});
    }
    return end;
}

std::vector<ChildLink> FamilyNavigator::childrenOf(std::int16_t firstChildRin, std::int32_t marriageNo,
                                                   std::size_t most) {
    std::vector<ChildLink> links;
    childChain(firstChildRin, marriageNo, links, PastCount::follow, most);
    // The limit counts from the start of the chain and the turning round comes after it: the chain
    // 5, 6, 7, 8 with most 3 gives 7, 6, 5.
    return {links.rbegin(), links.rend()};
}

std::string FamilyNavigator::notesText(std::int16_t notesNo, std::int32_t rin) {
    std::string notes;
    notesText(notesNo, rin, notes);
    return notes;
}

void FamilyNavigator::notesText(std::int16_t notesNo, std::int32_t rin, std::string& notes) {
    // Emptied before the mask is asked, so a reused string can't keep an earlier person's notes
    // when this one's are withheld.
    notes.clear();
    if (mask.of(rin) != Disclosure::asRecorded) return;
    beginWalk(notesWalk);
    std::uint8_t buffer[notesRecordSize];
    // The number is signed, so one with its top bit set is negative and ends the chain just as 0
    // does.
    for (std::int16_t next = notesNo; next >= 1;) {
        if (metBefore(notesWalk, next)) {
            say(Damage::Kind::chainReturns, Damage::Link::notes, rin, next);
            break;
        }
        const std::uint8_t* record = itemBytes(RecordKind::notes, next, buffer);
        next = nextNotesNo(record);
        appendNotesText(record, notes);
    }
}

std::string nameOrRin(const FamilyNavigator& family, std::int32_t rin, std::string name) {
    return nameOrRin(family, rin, ShownName{std::move(name)}).text;
}

ShownName nameOrRin(const FamilyNavigator& family, std::int32_t rin, ShownName name) {
    // A RIN past the records the file holds is no one, count or not.
    if (name.text.empty() && family.individualInCount(rin) &&
        rin <= family.source().recordsHeld(RecordKind::individual)) {
        name = {"(no name) RIN " + std::to_string(rin)};
    }
    return name;
}
