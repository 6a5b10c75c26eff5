/*
 * Walks a family up to ancestors and down to descendants, coping with people met more than once
 * and with links that loop. AncestorWalk goes a generation at a time: it appends places to one
 * list, links them by index, and carries only first meetings into the next frontier.
 * DescendantWalk goes depth first and hands out one step per call of next, keeping its position in
 * a stack of frames and the child numbers in path. Both remember whom they have met, do not go on
 * from a repeated person, and report repeats through the FamilyNavigator.
 */
#include "database/lineage.h"

#include <algorithm>

namespace {

// 2n or 2n + 1 of the decimal number n.
std::string parentNumber(const std::string& childNumber, bool mother) {
    // Worked digit by digit on text, because the number doubles with each generation and would
    // outgrow an integer. The extra leading digit is room for a carry: the mother of "7" gives 15,
    // so "15"; the father of "3" gives 6 with no carry, and the spare digit is dropped.
    std::string number(childNumber.size() + 1, '0');
    int carry = mother ? 1 : 0;
    for (std::size_t i = childNumber.size(); i-- > 0;) {
        const int digit = (childNumber[i] - '0') * 2 + carry;
        number[i + 1] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    if (carry == 0) return number.substr(1);
    number[0] = static_cast<char>('0' + carry);
    return number;
}

}  // namespace

AncestorWalk::AncestorWalk(FamilyNavigator& family, std::int32_t rin, int generations, ReachedAgain reachedAgain)
    : family(family), generations(generations), reachedAgain(reachedAgain) {
    AncestorPlace& person = places.emplace_back();
    person.rin = rin;
    if (family.individualInCount(rin)) firstPlaces.emplace(rin, 0);
    frontier.push_back(0);
}

std::size_t AncestorWalk::firstPlaceOf(std::int32_t rin) const {
    const auto found = firstPlaces.find(rin);
    return found != firstPlaces.end() ? found->second : noPlace;
}

const AncestorPlace& AncestorWalk::read(std::size_t at) {
    AncestorPlace& place = places[at];
    // Each first meeting is read from the family once; a repeated person's place is returned
    // without reading, as its parents belong to the earlier place.
    if (place.meeting == Meeting::first && !place.read) {
        place.read = true;
        const IndividualRecord record = family.linkedIndividual(place.rin);
        place.parents = family.parentsOf(record, place.rin);
        if (keepingRecords) {
            if (records.size() <= at) records.resize(at + 1);
            records[at] = record;
        }
    }
    return place;
}

const IndividualRecord& AncestorWalk::record(std::size_t at) const {
    static const IndividualRecord none;
    return at < records.size() ? records[at] : none;
}

std::size_t AncestorWalk::placeParent(std::size_t child, std::int32_t rin, bool isMother) {
    const std::size_t at = places.size();
    AncestorPlace& parent = places.emplace_back();
    parent.rin = rin;
    parent.generation = places[child].generation + 1;
    parent.child = child;
    parent.isMother = isMother;
    // Inserts only when the person is new; otherwise it leaves the entry alone and hands back the
    // place of the first meeting.
    const auto [found, first] = firstPlaces.try_emplace(rin, at);
    if (first) return at;
    // Met before: on the line from here down to the person (a chain of
    // parents come back to itself), or on another.
    const std::size_t earlier = found->second;
    const int earlierGeneration = places[earlier].generation;
    parent.earlier = earlier;
    parent.meeting = Meeting::reachedAgain;
    // Generations fall by one with each step down, so the search can stop below the earlier
    // place's. With the earlier place in generation 2 and the child in 5, it looks at 5, 4, 3 and
    // 2.
    for (std::size_t on = child; on != noPlace && places[on].generation >= earlierGeneration; on = places[on].child) {
        if (on == earlier) parent.meeting = Meeting::comesBack;
    }
    const Damage::Link link = isMother ? Damage::Link::mother : Damage::Link::father;
    if (parent.meeting == Meeting::comesBack) {
        family.say(Damage::Kind::comesBack, link, places[child].rin, rin);
    } else if (reachedAgain == ReachedAgain::said) {
        family.say(Damage::Kind::reachedAgain, link, places[child].rin, rin);
    }
    return at;
}

void AncestorWalk::walkParents(std::size_t at) {
    if (places[at].meeting != Meeting::first || places[at].walked || places[at].generation >= generations) return;
    // Copied, and places is indexed afresh below, because placeParent appends to places and may
    // move its elements.
    const Parents parents = read(at).parents;
    places[at].walked = true;
    if (parents.fatherRin != 0) {
        const std::size_t father = placeParent(at, parents.fatherRin, false);
        places[at].fatherPlace = father;
    }
    if (parents.motherRin != 0) {
        const std::size_t mother = placeParent(at, parents.motherRin, true);
        places[at].motherPlace = mother;
    }
}

bool AncestorWalk::allWalked() const { return frontier.empty() || walkedGenerations >= generations; }

bool AncestorWalk::walkGeneration() {
    if (allWalked()) return false;
    nextFrontier.clear();
    for (std::size_t at : frontier) {
        const std::size_t before = places.size();
        walkParents(at);
        // The places from before onwards are exactly the parents just appended. Leaving repeated
        // ones out of the next frontier is what ends the walk when the data loops.
        for (std::size_t parent = before; parent < places.size(); ++parent) {
            if (places[parent].meeting == Meeting::first) nextFrontier.push_back(parent);
        }
    }
    frontier.swap(nextFrontier);
    ++walkedGenerations;
    return true;
}

// Numbers are worked out on demand and kept. The reference may not outlive a later call, which can
// resize numbers.
const std::string& AncestorWalk::number(std::size_t at) {
    if (numbers.size() < places.size()) numbers.resize(places.size());
    if (!numbers[at].empty()) return numbers[at];
    // Down to the nearest place numbered already (or the person), then each
    // number from its child's.
    std::vector<std::size_t> unnumbered;
    std::size_t from = at;
    for (; from != noPlace && numbers[from].empty(); from = places[from].child) unnumbered.push_back(from);
    // Runs from the person upwards, so a child's number is ready before its parent's: the person
    // is "1", the father "2", the father's mother "5".
    for (auto place = unnumbered.rbegin(); place != unnumbered.rend(); ++place) {
        const std::size_t child = places[*place].child;
        numbers[*place] = child == noPlace ? "1" : parentNumber(numbers[child], places[*place].isMother);
    }
    return numbers[at];
}

std::vector<std::int32_t> AncestorWalk::lineComingBack(std::size_t at) const {
    std::vector<std::int32_t> line;
    const AncestorPlace& place = places[at];
    if (place.meeting != Meeting::comesBack) return line;
    for (std::size_t on = place.child; on != noPlace; on = places[on].child) {
        line.push_back(places[on].rin);
        if (on == place.earlier) break;
    }
    // Collected from the child down to the earlier place, then turned round. If A's parent is B,
    // B's is C and C's is A again, the line is A, B, C; the second A is not repeated.
    std::reverse(line.begin(), line.end());
    return line;
}

DescendantWalk::DescendantWalk(FamilyNavigator& family, std::int32_t rin, int generations, ReachedAgain reachedAgain)
    : family(family), start(rin), generations(generations), reachedAgain(reachedAgain) {}

std::size_t DescendantWalk::orderOf(std::int32_t rin) const {
    const auto found = met.find(rin);
    return found != met.end() ? found->second.order : noPlace;
}

DescendantStep DescendantWalk::meet(std::int32_t rin, std::int16_t marriageNo) {
    DescendantStep step;
    step.rin = rin;
    // The caller must have pushed this person's number on path first: the starting person has one
    // number and so is generation 0.
    step.generation = static_cast<int>(path.size()) - 1;
    const auto found = met.find(rin);
    if (found != met.end()) {
        step.meeting = found->second.onLine ? Meeting::comesBack : Meeting::reachedAgain;
        step.order = found->second.order;
        if (step.meeting == Meeting::comesBack) {
            cameBackTo = rin;
            family.say(Damage::Kind::comesBack, Damage::Link::children, marriageNo, rin);
        } else if (reachedAgain == ReachedAgain::said) {
            family.say(Damage::Kind::reachedAgain, Damage::Link::children, marriageNo, rin);
        }
        // No frame is pushed for this person, so nothing else would take the number off path; next
        // does so on the following call, and the number stays in place while the step is being
        // used.
        leaveNumber = true;
        return step;
    }
    step.record = family.linkedIndividual(rin);
    const bool counted = family.individualInCount(rin);
    if (counted) step.order = metCount++;
    // At the last generation the person is still returned, but without a frame, so neither
    // marriages nor children are read. The entry is marked as not on the line, as nobody is walked
    // below it.
    if (step.generation >= generations) {
        if (counted) met.emplace(rin, Met{step.order, false});
        leaveNumber = true;
        return step;
    }
    if (counted) met.emplace(rin, Met{step.order, true});
    Frame& frame = line.emplace_back();
    frame.rin = rin;
    frame.record = step.record;
    return step;
}

DescendantStep DescendantWalk::joinsChain(Frame& frame, Damage::Link joined) {
    ChainEnd& end = joined == Damage::Link::children ? frame.childrenEnd : frame.marriagesEnd;
    DescendantStep step;
    step.kind = DescendantStep::Kind::joinsChain;
    step.rin = joined == Damage::Link::children ? end.joinedAt : end.joinedFrom;
    step.generation = static_cast<int>(path.size()) - 1;
    step.joined = joined;
    // Cleared so that the join is told once; otherwise next would return the marriages' join again
    // on every call and never leave the frame.
    end = {};
    return step;
}

// Each call resumes the top frame where it stopped: read the marriages, hand out one, read its
// children, go down into each, then take the next marriage. A frame with nothing left is popped
// and the one above it goes on. An empty result means the walk is over.
std::optional<DescendantStep> DescendantWalk::next() {
    // lineComingBack therefore answers only for the step returned last.
    cameBackTo = 0;
    if (!started) {
        started = true;
        path.push_back(1);
        return meet(start, 0);
    }
    if (leaveNumber) {
        leaveNumber = false;
        path.pop_back();
    }
    // The line down to where the walk is, kept on a stack of its own: as
    // deep as the data goes.
    while (!line.empty()) {
        Frame& frame = line.back();
        if (frame.marriagesToRead) {
            frame.marriagesToRead = false;
            frame.marriagesEnd = family.marriagesOf(frame.record, frame.rin, frame.marriages, PastCount::end);
        }
        if (frame.childrenToRead) {
            frame.childrenToRead = false;
            // nextMarriage was already moved on when the marriage step was returned, so the
            // current marriage is one before it.
            const MarriageLink& marriage = frame.marriages[frame.nextMarriage - 1];
            frame.childrenEnd =
                family.childChain(marriage.marriage.firstChildRin, marriage.marriageNo, frame.children, PastCount::end);
            frame.childrenLeft = frame.children.size();
            if (frame.childrenEnd.joinedAt != 0) return joinsChain(frame, Damage::Link::children);
        }
        if (frame.childrenLeft > 0) {
            // Taken from the end of the chain: children A, B, C come out as C, B, A.
            const ChildLink child = frame.children[--frame.childrenLeft];
            if (child.pastCount) continue;
            // Counted after the pastCount test, so skipped children leave no gap. The count runs
            // on across marriages: after two children of the first, the next marriage's begin at
            // 3.
            path.push_back(++frame.childrenNumbered);
            return meet(child.rin, frame.marriageNo);
        }
        if (frame.nextMarriage < frame.marriages.size()) {
            const MarriageLink& marriage = frame.marriages[frame.nextMarriage++];
            if (marriage.pastCount) continue;
            frame.marriageNo = marriage.marriageNo;
            // Puts off reading the children to the next call, so the marriage is handed out before
            // anything about them.
            frame.childrenToRead = true;
            DescendantStep step;
            step.kind = DescendantStep::Kind::marriage;
            step.rin = frame.rin;
            step.generation = static_cast<int>(path.size()) - 1;
            step.marriage = marriage;
            return step;
        }
        if (frame.marriagesEnd.joinedAt != 0) return joinsChain(frame, Damage::Link::marriages);
        // The person stays in met but is off the line, so a later meeting by another branch counts
        // as reached again, not as a loop.
        if (const auto found = met.find(frame.rin); found != met.end()) found->second.onLine = false;
        line.pop_back();
        path.pop_back();
    }
    return std::nullopt;
}

std::vector<std::int32_t> DescendantWalk::lineComingBack() const {
    std::vector<std::int32_t> comingBack;
    if (cameBackTo == 0) return comingBack;
    // Goes from the deepest frame up to the person come back to, who is still on the line. After
    // reversing, that person stands first and the parent whose child led back stands last.
    for (auto frame = line.rbegin(); frame != line.rend(); ++frame) {
        comingBack.push_back(frame->rin);
        if (frame->rin == cameBackTo) break;
    }
    std::reverse(comingBack.begin(), comingBack.end());
    return comingBack;
}
