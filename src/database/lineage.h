// The lineage of an individual, read through the family model: the
// ancestors generation by generation, each with the ancestor number, and the
// descendants depth first, each marriage's children in the worksheet's
// order. A deleted record is met as the worksheet meets it, and the walk
// goes on beyond it; its record is given by its links alone
// (FamilyNavigator::linkedIndividual). Someone met again is where a line ends: on another line (pedigree
// collapse) or on its own line, which then comes back to itself (damaged
// links); each is a kind of damage (database/family.h). A walk keeps only
// the people it has met, and goes as deep as the data without recursion.
#pragma once

#include "database/family.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Every generation there is.
constexpr int everyGeneration = std::numeric_limits<int>::max();

// How a walk meets someone: the first time, whom it goes on from; again, on
// another line; or again on the line it is walking, so that the line comes
// back to itself. A walk goes on from no one it meets again.
enum class Meeting : std::uint8_t { first, reachedAgain, comesBack };

// What a walk says as damage, once as all damage is: each line that comes
// back to itself, and, where asked, each one reached again on another line
// (sound records have that where cousins married).
enum class ReachedAgain : std::uint8_t { unsaid, said };

constexpr std::size_t noPlace = std::numeric_limits<std::size_t>::max();

// One place someone takes among the ancestors. Places are numbered in the
// order they are met, the person's 0.
struct AncestorPlace {
    std::int32_t rin = 0;
    int generation = 0;           // up from the person, who is 0
    std::size_t child = noPlace;  // whose parent this is; noPlace for the person
    bool isMother = false;
    Meeting meeting = Meeting::first;
    std::size_t earlier = noPlace;      // met again: where met first
    std::size_t fatherPlace = noPlace;  // the parents' places, once walked to
    std::size_t motherPlace = noPlace;
    bool walked = false;
    // Where met first: the parents, once read (AncestorWalk::read).
    bool read = false;
    Parents parents;
};

// The ancestors of one individual, as far as they are walked: generation by
// generation (walkGeneration), or from one place at a time in an order of the
// caller's (walkParents). The places of anyone met before are made as they
// are met, so that which meeting is the first depends on that order.
class AncestorWalk {
public:
    // The walk up from rin, no further than `generations` generations; the
    // person is place 0.
    AncestorWalk(FamilyNavigator& family, std::int32_t rin, int generations = everyGeneration,
                 ReachedAgain reachedAgain = ReachedAgain::unsaid);

    // Places the parents of place `at` (read first), the father's before the
    // mother's: once, for a place met first below the walk's last
    // generation. A parent met before is said as damage (from the child, to
    // the parent) where it comes back, or as asked.
    void walkParents(std::size_t at);
    // The parents of each place met first in the generation walked last (the
    // person's, to begin with), in the order of their places. False, and
    // nothing walked, once no such place is left or the walk's generations
    // are all walked.
    bool walkGeneration();
    // Whether walkGeneration has nothing left to walk.
    bool allWalked() const;
    // How many generations walkGeneration has walked (looked for the parents of).
    int generationsWalked() const { return walkedGenerations; }

    std::size_t placeCount() const { return places.size(); }
    const AncestorPlace& place(std::size_t at) const { return places[at]; }
    // The place, its parents read where it is met first (a deleted one's too).
    const AncestorPlace& read(std::size_t at);
    // From here on the record of each place read is kept, for a chart that
    // shows them; record() is the empty record for a place not read while kept.
    void keepRecords() { keepingRecords = true; }
    const IndividualRecord& record(std::size_t at) const;
    // Where rin was first met; noPlace if not yet (or not within the counts).
    std::size_t firstPlaceOf(std::int32_t rin) const;

    // The ancestor number of a place: the person 1, a father 2n, a mother
    // 2n + 1, in decimal (past 63 generations no integer type holds it).
    const std::string& number(std::size_t at);

    // For a place that comes back: the line that does, from the one it comes
    // back to up to the child whose parent that is.
    std::vector<std::int32_t> lineComingBack(std::size_t at) const;

private:
    std::size_t placeParent(std::size_t child, std::int32_t rin, bool isMother);

    FamilyNavigator& family;
    int generations;
    ReachedAgain reachedAgain;
    // In pieces that stay where they are as places are added: a long walk
    // neither moves them nor asks for ever larger blocks.
    std::deque<AncestorPlace> places;
    bool keepingRecords = false;
    std::vector<IndividualRecord> records;  // by place, where kept
    // Who was met, and where first: the table's entries are never given
    // back one by one, so they are taken from one growing store.
    std::pmr::monotonic_buffer_resource metStore;
    std::pmr::unordered_map<std::int32_t, std::size_t> firstPlaces{&metStore};
    // The places met first in the generation walkGeneration walked last.
    std::vector<std::size_t> frontier;
    std::vector<std::size_t> nextFrontier;
    int walkedGenerations = 0;
    std::vector<std::string> numbers;  // by place, once asked for
};

// One step of a walk down: someone met among the descendants, or a
// marriage of someone walked down from, whose children follow.
struct DescendantStep {
    enum class Kind : std::uint8_t { person, marriage, joinsChain };
    Kind kind = Kind::person;
    // person: the descendant (or the person walked from), and how met.
    std::int32_t rin = 0;
    Meeting meeting = Meeting::first;
    // person: down from the person walked from, who is 0; marriage: of the
    // one whose marriage it is.
    int generation = 0;
    // person met first: the record (a deleted one's links alone), and the order of meeting among those met
    // first within the counts (noPlace outside them); met again: that of the
    // first meeting.
    IndividualRecord record;
    std::size_t order = noPlace;
    // marriage: the marriage, within the count.
    MarriageLink marriage;
    // joinsChain, within a page (database/family.h, PageChains): the chain of
    // marriages of the one walked down from, given after them, or of children
    // of the marriage, given before them, joined one walked before on the
    // page, and ends. rin: whose chain of marriages it joined; the child it
    // joined at.
    Damage::Link joined = Damage::Link::children;
};

// The descendants of one individual, depth first: the person; then, of each
// one met first and above the walk's last generation, each marriage within
// the count, in chain order, and its children in the worksheet's order (the
// chain's last first), those outside the count left out, each child walked
// down from before the next. Within a page, a chain that joins another is a
// step of its own.
class DescendantWalk {
public:
    DescendantWalk(FamilyNavigator& family, std::int32_t rin, int generations = everyGeneration,
                   ReachedAgain reachedAgain = ReachedAgain::unsaid);

    // The next step; none once the walk is done. A child met again is said as
    // damage (from the marriage, to the child) where the line comes back, or
    // as asked.
    std::optional<DescendantStep> next();

    // The number of the step given last: the place among the children at
    // each generation, from the person's 1 (1, 1.2, 1.2.1).
    const std::vector<int>& number() const { return path; }
    // The order of meeting of rin, met first; noPlace if not met.
    std::size_t orderOf(std::int32_t rin) const;
    // For a step that comes back: the line that does, from the one it comes
    // back to down to the parent of the child met again.
    std::vector<std::int32_t> lineComingBack() const;

private:
    struct Met {
        std::size_t order = 0;
        bool onLine = false;  // walked down from, and not yet left
    };
    struct Frame {
        std::int32_t rin = 0;
        IndividualRecord record;
        bool marriagesToRead = true;  // met, its marriages not yet read
        std::vector<MarriageLink> marriages;
        ChainEnd marriagesEnd;
        std::size_t nextMarriage = 0;
        std::int16_t marriageNo = 0;      // the marriage whose children are walked
        bool childrenToRead = false;      // the marriage given, its children not yet read
        std::vector<ChildLink> children;  // the chain's order: walked from its far end
        ChainEnd childrenEnd;
        std::size_t childrenLeft = 0;
        int childrenNumbered = 0;
    };
    DescendantStep meet(std::int32_t rin, std::int16_t marriageNo);
    // The step of a chain of the frame's that joined another, given once.
    DescendantStep joinsChain(Frame& frame, Damage::Link joined);

    FamilyNavigator& family;
    std::int32_t start;
    int generations;
    ReachedAgain reachedAgain;
    bool started = false;
    // The step given last was someone not walked down from, whose place
    // in the number the next step leaves.
    bool leaveNumber = false;
    // The step given last came back to this one (0 for none).
    std::int32_t cameBackTo = 0;
    std::pmr::monotonic_buffer_resource metStore;
    std::pmr::unordered_map<std::int32_t, Met> met{&metStore};
    std::size_t metCount = 0;
    std::vector<int> path;
    std::vector<Frame> line;
};
