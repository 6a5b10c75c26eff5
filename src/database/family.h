// The family around an individual, read through a record source: the
// record, the parents, the marriages with their spouses, the children of a
// marriage and the notes. Every report and screen that follows links from
// one record to another reads them here, with one rule for damage.
#pragma once

#include "database/individual.h"
#include "database/marriage.h"
#include "database/names.h"
#include "database/recordsource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory_resource>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

// Something found wrong with a link between records, said once: a reference
// outside the count of the file it names (past it, or not above 0), a
// reference to a deleted individual, a chain that comes back to a record it
// has passed. A walk of the lineage (database/lineage.h) says two more: a
// parent or a child met before on the line it is walking (comesBack: the
// line comes back to itself), and, where the walk is asked to, one met
// before on another line (reachedAgain: as where cousins married, no damage
// of the records, but said the same way). A walk within a page (PageChains)
// says one more: a chain that comes to a link another chain passed on the
// page (joinsChain: two records share a chain, which a sound database never
// has). from is the individual whose link it is (the marriage, for a chain of
// children); to is what the link names.
struct Damage {
    enum class Kind { pastCount, deleted, chainReturns, reachedAgain, comesBack, joinsChain };
    enum class Link { parents, father, mother, marriages, spouse, children, notes };
    Kind kind = Kind::pastCount;
    Link link = Link::parents;
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool operator==(const Damage&) const = default;
    bool operator<(const Damage& other) const {
        return std::tie(kind, link, from, to) < std::tie(other.kind, other.link, other.from, other.to);
    }
};
using DamageReport = std::function<void(const Damage&)>;

// The parents' marriage of an individual: its number as stored, and father
// and mother where the marriage is within the marriage count and they are
// within the individual count (0 otherwise).
struct Parents {
    std::int16_t marriageNo = 0;
    bool marriageInCount = false;
    std::int32_t fatherRin = 0;
    std::int32_t motherRin = 0;
};

// One marriage of an individual's chain. spouseRin is the record's (0: none).
struct MarriageLink {
    std::int16_t marriageNo = 0;
    bool pastCount = false;  // outside the marriage count: read as the file has it
    MarriageRecord marriage;
    std::int16_t spouseRin = 0;
};

// One child of a marriage's chain of children (one sibling after another);
// the child's record is the navigator's individual(rin).
struct ChildLink {
    std::int16_t rin = 0;
    bool pastCount = false;  // outside the individual count: read as the file has it
    bool deleted = false;
};

// What a walk does at a link outside the count: follow it on as the files hold
// it (the worksheet shows what the records say), or end the chain there after
// giving it (the export holds only what the counts name).
enum class PastCount { follow, end };

constexpr std::size_t wholeChain = std::numeric_limits<std::size_t>::max();

// Where a walk of a chain stopped short: at a link that another chain passed
// earlier on the same page (joinedAt, 0 for none), first passed from
// joinedFrom (the individual whose chain of marriages it was; the marriage
// whose chain of children).
struct ChainEnd {
    std::int32_t joinedAt = 0;
    std::int32_t joinedFrom = 0;
};

// How much of an individual the navigator gives: the record as it is; a
// living person kept private (the surname, "Living" for the given names, the
// sex and the links; no title, ID, notes, dates or places, and the marriages
// without date or place); or the links alone, for a deleted record, whose
// texts may be anyone's.
enum class Disclosure : std::uint8_t { asRecorded, living, linksOnly };

// A privacy mask: each RIN's disclosure, by RIN (a RIN past the end as recorded).
struct PrivacyMask {
    std::vector<Disclosure> byRin;
    Disclosure of(std::int32_t rin) const {
        return rin >= 0 && static_cast<std::size_t>(rin) < byRin.size() ? byRin[static_cast<std::size_t>(rin)]
                                                                        : Disclosure::asRecorded;
    }
};

// The record as the disclosure gives it.
IndividualRecord disclosed(IndividualRecord individual, Disclosure disclosure);

// What a deleted record is named where a link leads to it and its own texts
// are not shown: "(deleted record RIN N)".
std::string deletedRecordName(std::int32_t rin);

class FamilyNavigator;

// The links of the chains walked while one page (a worksheet, a chart) is
// composed, for as long as the page's scope lives: each marriage by the side
// its chain was followed on, and each child with the marriage whose chain
// passed it. A sound database reaches each chain from one record only (a
// marriage's children from either partner), so a chain that comes to a link
// passed from elsewhere on the page has joined another: the walk ends there,
// said as damage, and what lies beyond is not written again. Only what the
// page walks is kept; scopes nest, the inner one standing for its page.
class PageChains {
public:
    explicit PageChains(FamilyNavigator& family);
    ~PageChains();
    PageChains(const PageChains&) = delete;
    PageChains& operator=(const PageChains&) = delete;

    // Where the link was first passed from on the page, after marking it as
    // passed from `from` where it was not: 0 for a link new to the page.
    std::int32_t marriagePassed(std::int32_t marriageNo, bool husbandsSide, std::int32_t from);
    std::int32_t childPassed(std::int32_t rin, std::int32_t marriageNo);

private:
    FamilyNavigator& family;
    PageChains* outer;
    // The links are never given back one by one: taken from one growing store.
    std::pmr::monotonic_buffer_resource passedStore;
    std::pmr::unordered_map<std::int64_t, std::int32_t> marriages{&passedStore};
    std::pmr::unordered_map<std::int32_t, std::int32_t> children{&passedStore};
};

class FamilyNavigator {
public:
    // counts: the counts within which references are sound (the headers',
    // or no more than the files hold).
    FamilyNavigator(const RecordSource& source, DatabaseCounts counts);

    // Where damage is said; without a report it is ignored. Each damage is
    // said once for the navigator's life, however often a walk meets it.
    void reportDamageTo(DamageReport report);

    // Every record read from here on is read through the mask: individuals,
    // marriages, names and notes as it discloses them. Without one (as
    // made), everything is read as recorded.
    void applyMask(PrivacyMask privacy) { mask = std::move(privacy); }
    Disclosure disclosureOf(std::int32_t rin) const { return mask.of(rin); }

    const RecordSource& source() const { return records; }
    const DatabaseCounts& counts() const { return within; }
    bool individualInCount(std::int32_t rin) const;
    bool marriageInCount(std::int32_t marriageNo) const;

    // The records as the source has them (zeros where it has none), through
    // the mask.
    IndividualRecord individual(std::int32_t rin) const;
    MarriageRecord marriage(std::int32_t marriageNo) const;
    // Whether the record is marked deleted, as recorded: its sex letter alone is read.
    bool recordDeleted(std::int32_t rin) const;
    // An individual a link leads to, as the charts and the relationship show
    // it. A deleted record is there with its links, so that a walk goes on
    // beyond it as the worksheet does (to a deleted child's marriages and
    // children, and so to a deleted parent's parents), but its texts may be
    // anyone's: it is given by its links alone (Disclosure::linksOnly) and
    // named as deletedRecordName.
    IndividualRecord linkedIndividual(std::int32_t rin) const;
    std::string linkedName(std::int32_t rin) const;
    // The same of a record already read.
    std::string linkedName(std::int32_t rin, const IndividualRecord& individual) const;
    // The same with where its surname in capitals begins (database/names.h).
    ShownName shownLinkedName(std::int32_t rin) const;
    ShownName shownLinkedName(std::int32_t rin, const IndividualRecord& individual) const;
    // The linked name with the title after it (nameWithTitle), as the charts
    // and the relationship name a person; a deleted record's has no title.
    std::string titledName(std::int32_t rin) const;
    std::string titledName(std::int32_t rin, const IndividualRecord& individual) const;
    // The same with where its surname in capitals begins and ends: the title
    // keeps its own letters.
    ShownName shownTitledName(std::int32_t rin) const;
    ShownName shownTitledName(std::int32_t rin, const IndividualRecord& individual) const;

    // The text of a text number; 0 and below are the empty text.
    std::string text(std::int16_t textRef) const;
    // Given names, then the surname in capitals (database/names.h); the
    // empty text for RIN 0, which is nobody. Through a mask, a RIN it
    // discloses as links only is named as deletedRecordName.
    std::string fullName(const IndividualRecord& individual) const;
    std::string fullName(std::int32_t rin) const;
    // The same with where its surname in capitals begins (database/names.h).
    ShownName shownName(const IndividualRecord& individual) const;
    ShownName shownName(std::int32_t rin) const;
    // The four place levels joined by ", ", "____________" for a level not given.
    std::string placeList(const std::array<std::int16_t, 4>& placeRefs) const;

    Parents parentsOf(const IndividualRecord& individual, std::int32_t rin);

    // Says damage found by a walk over the navigator's links (database/lineage.h),
    // once as all damage is.
    void say(Damage::Kind kind, Damage::Link link, std::int32_t from, std::int32_t to);

    // The marriages of the chain that starts at the individual's first
    // marriage, in chain order, each marriage's next by the individual's sex
    // (database/marriage.h). The walk ends at 0, after the most links asked
    // for, and before a marriage it has passed (said as damage); a link
    // outside the count is said and, by pastCount, followed or the last.
    // Within a page (PageChains) it also ends before a marriage that another
    // chain passed on it: said, and returned.
    ChainEnd marriagesOf(const IndividualRecord& individual, std::int32_t rin, std::vector<MarriageLink>& links,
                         PastCount pastCount = PastCount::follow, std::size_t most = wholeChain);
    std::vector<MarriageLink> marriagesOf(const IndividualRecord& individual, std::int32_t rin,
                                          PastCount pastCount = PastCount::follow, std::size_t most = wholeChain);

    // The children of a marriage in the order of their chain (from the first
    // child, one next sibling after another), with the same ends as a chain
    // of marriages (within a page, a child that another marriage's chain
    // passed); marriageNo names the marriage for damage.
    ChainEnd childChain(std::int16_t firstChildRin, std::int32_t marriageNo, std::vector<ChildLink>& links,
                        PastCount pastCount = PastCount::follow, std::size_t most = wholeChain);
    // The children as a worksheet lists them: the first `most` of the chain,
    // the last of them first.
    std::vector<ChildLink> childrenOf(std::int16_t firstChildRin, std::int32_t marriageNo,
                                      std::size_t most = wholeChain);

    // The notes of the chain that starts at notesNo, as appendNotesText
    // (database/notestext.h) makes them: lines ended by notesLineBreak. The chain
    // ends at 0, at a number with its top bit set, and before a record it has
    // passed (said as damage, from the individual rin). Empty for a RIN the
    // mask does not disclose as recorded.
    std::string notesText(std::int16_t notesNo, std::int32_t rin);
    // The same into notes, which is emptied first.
    void notesText(std::int16_t notesNo, std::int32_t rin, std::string& notes);

private:
    friend class PageChains;
    // A deleted record, or one the mask gives by its links alone: named by
    // its RIN (deletedRecordName).
    bool namedByRin(std::int32_t rin, const IndividualRecord& individual) const;
    void sayIfDeleted(Damage::Link link, std::int32_t from, std::int32_t rin);
    // An item's bytes: where the source holds them, else read into buffer.
    const std::uint8_t* itemBytes(RecordKind kind, std::int32_t item, std::uint8_t* buffer) const;
    // Whether item was met before on the walk just begun (beginWalk); marks it.
    bool metBefore(std::size_t chain, std::int32_t item);
    void beginWalk(std::size_t chain);

    const RecordSource& records;
    // The same source where it holds its records in memory, read in place.
    const SnapshotSource* inMemory = nullptr;
    DatabaseCounts within;
    DamageReport report;
    PrivacyMask mask;
    std::set<Damage> said;
    // Walks of the chains (marriages, children, notes). A walk's first items
    // are kept in passed; a longer walk marks its items instead: an item
    // belongs to it when its mark is the walk's number, so no walk clears a
    // set of its own. The marks are made at the first long walk of a kind.
    struct ChainMarks {
        std::uint32_t walk = 0;
        std::array<std::int32_t, 16> passed{};
        std::size_t passedCount = 0;
        bool marking = false;
        std::vector<std::uint32_t> marks;
    };
    std::array<ChainMarks, 3> marks;
    PageChains* page = nullptr;
};

// The name a person is given where it alone stands for them (a title, a
// heading, a sentence, a search's result): name as given, "(no name) RIN N"
// for someone whose name is empty. A RIN of no one (0, past the count or
// past the records held) keeps the empty text.
std::string nameOrRin(const FamilyNavigator& family, std::int32_t rin, std::string name);
// The same of a name with its capitals; "(no name) RIN N" has none.
ShownName nameOrRin(const FamilyNavigator& family, std::int32_t rin, ShownName name);
