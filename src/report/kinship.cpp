#include "report/kinship.h"

#include "database/fileset.h"
#include "database/lineage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <deque>
#include <memory_resource>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// Differs from 0, which is the start's own generation.
constexpr int unreached = -1;

// The ancestors of one individual as far as they are found, a generation at a
// time (database/lineage.h). Each individual is found once, from the first
// child it is found through, so the line of children back down from any
// ancestor is a shortest path to the start.
struct AncestorSearch {
    AncestorSearch(FamilyNavigator& family, std::int32_t start)
        : walk(family, start), namesARecord(start >= 1 && start <= highestReference) {}

    int generationsOf(std::int32_t rin) const {
        const std::size_t place = walk.firstPlaceOf(rin);
        return namesARecord && place != noPlace ? walk.place(place).generation : unreached;
    }
    // The parents' marriage of the child the ancestor was found through.
    std::int16_t viaOf(std::int32_t rin) const {
        const std::size_t child = walk.place(walk.firstPlaceOf(rin)).child;
        return child != noPlace ? walk.place(child).parents.marriageNo : std::int16_t{0};
    }
    // The first child the search came up from through each marriage: made
    // once there are common ancestors to trace back down.
    void noteChildren() {
        for (std::size_t at = 1; at < walk.placeCount(); ++at) {
            const std::size_t child = walk.place(at).child;
            childOf.try_emplace(walk.place(child).parents.marriageNo, child);
        }
    }
    // The place of the first child the search came up from through the
    // marriage; noPlace for none.
    std::size_t childOfMarriage(std::int32_t marriageNo) const {
        const auto found = childOf.find(marriageNo);
        return found != childOf.end() ? found->second : noPlace;
    }
    // A RIN that names no record has no parents; none more are to be found
    // once all are walked.
    bool exhausted() const { return !namesARecord || walk.allWalked(); }
    int level() const { return walk.generationsWalked(); }
    // Every ancestor this many generations up or fewer is found.
    int generationsFound() const { return exhausted() ? INT_MAX : level(); }

    AncestorWalk walk;
    bool namesARecord;
    std::unordered_map<std::int32_t, std::size_t> childOf;  // by marriage
};

// A common ancestor and its distance from each individual. The distances are kept in the order
// first, second, whichever side made the find.
struct Candidate {
    std::int32_t rin = 0;
    int firstGenerations = 0;
    int secondGenerations = 0;
};

// The parents of the individuals of the deepest generation found: the next
// generation, less those already found. Each one the other side has found
// too is a common ancestor.
void searchOneGenerationUp(AncestorSearch& search, const AncestorSearch& other, bool searchIsFirst,
                           std::vector<Candidate>& common) {
    const std::size_t before = search.walk.placeCount();
    search.walk.walkGeneration();
    for (std::size_t at = before; at < search.walk.placeCount(); ++at) {
        const AncestorPlace& parent = search.walk.place(at);
        if (parent.meeting != Meeting::first) continue;
        const int otherGenerations = other.generationsOf(parent.rin);
        if (otherGenerations == unreached) continue;
        common.push_back(searchIsFirst ? Candidate{parent.rin, parent.generation, otherGenerations}
                                       : Candidate{parent.rin, otherGenerations, parent.generation});
    }
}

// The side's path from the child of the ancestors down to its start, turned
// to run from the start up.
std::vector<std::int32_t> pathUpTo(const AncestorSearch& search, std::size_t child) {
    std::vector<std::int32_t> path;
    for (std::size_t at = child; at != noPlace; at = search.walk.place(at).child) {
        path.push_back(search.walk.place(at).rin);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<std::int32_t> pathUpToAncestor(const AncestorSearch& search, std::int32_t ancestor) {
    return pathUpTo(search, search.walk.place(search.walk.firstPlaceOf(ancestor)).child);
}

// Whether the side came up through the marriage to partners this many
// generations up.
bool cameThrough(const AncestorSearch& search, std::int16_t marriageNo, int generations) {
    const std::size_t child = search.childOfMarriage(marriageNo);
    return child != noPlace && search.walk.place(child).generation + 1 == generations;
}

// The closest common ancestors, a couple who are both common at the same
// distances through their marriage taken as one.
std::vector<CommonAncestry> ancestriesOf(FamilyNavigator& family, const AncestorSearch& first,
                                         const AncestorSearch& second, std::vector<Candidate> closest) {
    // A fixed order makes the pairing below independent of the order in which the searches found
    // the candidates.
    std::sort(closest.begin(), closest.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.firstGenerations, a.rin) < std::tie(b.firstGenerations, b.rin);
    });
    std::vector<bool> taken(closest.size(), false);
    std::vector<CommonAncestry> ancestries;
    for (std::size_t i = 0; i < closest.size(); ++i) {
        if (taken[i]) continue;
        taken[i] = true;
        const Candidate& one = closest[i];
        CommonAncestry ancestry;
        ancestry.ancestors = {one.rin};
        for (const MarriageLink& link : family.marriagesOf(family.individual(one.rin), one.rin)) {
            // Both sides must have come up through this very marriage. When one of the two
            // individuals is the ancestor, its distance is 0 and cameThrough cannot hold, so a
            // direct ancestor is never paired with a spouse.
            if (link.pastCount || link.spouseRin == 0 || !cameThrough(first, link.marriageNo, one.firstGenerations) ||
                !cameThrough(second, link.marriageNo, one.secondGenerations))
                continue;
            const auto partner = std::find_if(closest.begin(), closest.end(), [&](const Candidate& other) {
                // Comparing the first distance is enough: all the candidates here have the same
                // sum, so the second distance then agrees too.
                return other.rin == link.spouseRin && other.firstGenerations == one.firstGenerations;
            });
            const auto j = static_cast<std::size_t>(partner - closest.begin());
            // The end test has to stand first, since j is then one past the last element of taken.
            if (partner == closest.end() || taken[j]) continue;
            taken[j] = true;
            // The wife goes second, whichever of the two the loop met first.
            ancestry.ancestors = link.marriage.wifeRin == one.rin ? std::vector<std::int32_t>{link.spouseRin, one.rin}
                                                                  : std::vector<std::int32_t>{one.rin, link.spouseRin};
            ancestry.marriageNo = link.marriageNo;
            break;
        }
        // A marriage number is set only for a couple. Their paths start from the child of that
        // marriage, which need not be the marriage either partner was first reached through.
        if (ancestry.marriageNo != 0) {
            ancestry.firstPath = pathUpTo(first, first.childOfMarriage(ancestry.marriageNo));
            ancestry.secondPath = pathUpTo(second, second.childOfMarriage(ancestry.marriageNo));
        } else {
            ancestry.firstPath = pathUpToAncestor(first, one.rin);
            ancestry.secondPath = pathUpToAncestor(second, one.rin);
            // Half blood means the two sides descend from different marriages of the one shared
            // ancestor. If both came through the same marriage and only one parent is recorded,
            // the numbers agree and it counts as full blood. A direct line, with a distance of 0,
            // is never half.
            ancestry.halfBlood =
                one.firstGenerations > 0 && one.secondGenerations > 0 && first.viaOf(one.rin) != second.viaOf(one.rin);
        }
        ancestries.push_back(std::move(ancestry));
    }
    // Sorted again because a couple is now led by the husband, who may not be the one with the
    // lower RIN that the first sort went by.
    std::sort(ancestries.begin(), ancestries.end(), [](const CommonAncestry& a, const CommonAncestry& b) {
        return std::make_pair(a.firstPath.size(), a.ancestors.front()) <
               std::make_pair(b.firstPath.size(), b.ancestors.front());
    });
    return ancestries;
}

std::vector<CommonAncestry> closestCommonAncestries(FamilyNavigator& family, std::int32_t firstRin,
                                                    std::int32_t secondRin) {
    AncestorSearch first(family, firstRin);
    AncestorSearch second(family, secondRin);
    std::vector<Candidate> common;
    int closest = INT_MAX;
    // An ancestor not yet found common is further up than one side has
    // looked: it is at least one generation more than the nearer side has
    // found. The sides are searched in turn, the nearer first, until that is
    // more than the closest found.
    while (!(first.exhausted() && second.exhausted()) &&
           std::min(first.generationsFound(), second.generationsFound()) < closest) {
        const bool firstNext = !first.exhausted() && (second.exhausted() || first.level() <= second.level());
        const std::size_t before = common.size();
        if (firstNext) {
            searchOneGenerationUp(first, second, true, common);
        } else {
            searchOneGenerationUp(second, first, false, common);
        }
        for (std::size_t i = before; i < common.size(); ++i) {
            closest = std::min(closest, common[i].firstGenerations + common[i].secondGenerations);
        }
    }
    std::erase_if(common, [&](const Candidate& c) { return c.firstGenerations + c.secondGenerations != closest; });
    if (common.empty()) return {};
    first.noteChildren();
    second.noteChildren();
    return ancestriesOf(family, first, second, std::move(common));
}

// A line of parents that comes back to itself among the ancestries' paths,
// each path a line up from its person to the ancestors. Sound records have
// none; damaged ones can make the answer run round, as where A's father is B
// and B's father A, who is then both B's son and his father. The line from
// the one it comes back to, up, looked for from the first person, then the
// second; empty for none.
std::vector<std::int32_t> lineComingBack(const std::vector<CommonAncestry>& ancestries, std::int32_t first,
                                         std::int32_t second) {
    // Each step up as a pair (child, parent), sorted, so that a person's
    // parents are one run of it: the paths of a deep answer are thousands
    // of steps, and a table of a list each cost more than finding it.
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;
    for (const CommonAncestry& ancestry : ancestries) {
        for (const std::vector<std::int32_t>* path : {&ancestry.firstPath, &ancestry.secondPath}) {
            for (std::size_t at = 0; at < path->size(); ++at) {
                if (at + 1 < path->size()) {
                    steps.emplace_back((*path)[at], (*path)[at + 1]);
                } else {
                    for (std::int32_t ancestor : ancestry.ancestors) steps.emplace_back((*path)[at], ancestor);
                }
            }
        }
    }
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    const auto firstStepOf = [&](std::int32_t rin) {
        return static_cast<std::size_t>(std::lower_bound(steps.begin(), steps.end(), std::make_pair(rin, INT32_MIN)) -
                                        steps.begin());
    };
    // Depth first, without recursion: the line walked up, each with the
    // step to its next parent.
    // Each one met is visited once, its state kept by its place among all
    // of them in order.
    std::vector<std::int32_t> people{first, second};
    for (const auto& [child, parent] : steps) people.push_back(parent);
    std::sort(people.begin(), people.end());
    people.erase(std::unique(people.begin(), people.end()), people.end());
    enum class Visit : std::uint8_t { none, onLine, done };
    std::vector<Visit> visits(people.size(), Visit::none);
    const auto visitOf = [&](std::int32_t rin) -> Visit& {
        return visits[static_cast<std::size_t>(std::lower_bound(people.begin(), people.end(), rin) - people.begin())];
    };
    for (std::int32_t start : {first, second}) {
        if (visitOf(start) != Visit::none) continue;
        std::vector<std::pair<std::int32_t, std::size_t>> line{{start, firstStepOf(start)}};
        visitOf(start) = Visit::onLine;
        while (!line.empty()) {
            auto& [rin, nextStep] = line.back();
            if (nextStep == steps.size() || steps[nextStep].first != rin) {
                visitOf(rin) = Visit::done;
                line.pop_back();
                continue;
            }
            const std::int32_t parent = steps[nextStep++].second;
            Visit& visit = visitOf(parent);
            if (visit == Visit::onLine) {
                std::vector<std::int32_t> comingBack;
                auto from = std::find_if(line.begin(), line.end(), [&](const auto& on) { return on.first == parent; });
                for (; from != line.end(); ++from) comingBack.push_back(from->first);
                return comingBack;
            }
            if (visit == Visit::none) {
                visit = Visit::onLine;
                line.emplace_back(parent, firstStepOf(parent));
            }
        }
    }
    return {};
}

// The spouses the individual's chain of marriages names within the count.
std::vector<std::int32_t> spousesOf(FamilyNavigator& family, std::int32_t rin) {
    // Kept in the order of the chain, which decides which spouse is named where several would make
    // the same tie.
    std::vector<std::int32_t> spouses;
    for (const MarriageLink& link : family.marriagesOf(family.individual(rin), rin)) {
        if (!link.pastCount && link.spouseRin != 0 && family.individualInCount(link.spouseRin))
            spouses.push_back(link.spouseRin);
    }
    return spouses;
}

std::array<std::int32_t, 2> parentsOf(FamilyNavigator& family, std::int32_t rin) {
    const Parents parents = family.parentsOf(family.individual(rin), rin);
    return {parents.fatherRin, parents.motherRin};
}

bool isParent(const std::array<std::int32_t, 2>& parents, std::int32_t rin) {
    // 0 stands for an unknown parent. Without this test two people who both lack a recorded father
    // would pass for siblings.
    return rin != 0 && (parents[0] == rin || parents[1] == rin);
}

bool shareAParent(const std::array<std::int32_t, 2>& one, const std::array<std::int32_t, 2>& other) {
    // One shared parent is enough, so half-siblings count as siblings for the in-law ties.
    return isParent(other, one[0]) || isParent(other, one[1]);
}

// The first tie through one marriage that links the two, in the order of
// MarriageTie; false where there is none.
bool findMarriageTie(FamilyNavigator& family, Relationship& relationship) {
    const std::int32_t first = relationship.first;
    const std::int32_t second = relationship.second;
    const std::vector<std::int32_t> firstSpouses = spousesOf(family, first);
    const std::vector<std::int32_t> secondSpouses = spousesOf(family, second);
    const std::array<std::int32_t, 2> firstParents = parentsOf(family, first);
    const std::array<std::int32_t, 2> secondParents = parentsOf(family, second);
    // Either's chain of marriages names the other (a damaged chain may name
    // a marriage on one side only).
    if (std::find(firstSpouses.begin(), firstSpouses.end(), second) != firstSpouses.end() ||
        std::find(secondSpouses.begin(), secondSpouses.end(), first) != secondSpouses.end()) {
        relationship.tie = MarriageTie::spouse;
        relationship.marriageChain = {first, second};
        return true;
    }
    std::vector<std::array<std::int32_t, 2>> firstSpousesParents;
    for (std::int32_t spouse : firstSpouses) firstSpousesParents.push_back(parentsOf(family, spouse));
    std::vector<std::array<std::int32_t, 2>> secondSpousesParents;
    for (std::int32_t spouse : secondSpouses) secondSpousesParents.push_back(parentsOf(family, spouse));
    // Each tie, tried over the first's spouses or the second's: whether the
    // spouse (with the spouse's parents) makes it.
    struct Test {
        MarriageTie tie;
        bool overFirstSpouses;
        bool (*makes)(std::int32_t spouse, const std::array<std::int32_t, 2>& spouseParents, std::int32_t other,
                      const std::array<std::int32_t, 2>& otherParents);
    };
    const Test tests[] = {
        {MarriageTie::spouseParent, true,
         [](std::int32_t, const std::array<std::int32_t, 2>& spouseParents, std::int32_t other,
            const std::array<std::int32_t, 2>&) { return isParent(spouseParents, other); }},
        {MarriageTie::childSpouse, false,
         [](std::int32_t, const std::array<std::int32_t, 2>& spouseParents, std::int32_t other,
            const std::array<std::int32_t, 2>&) { return isParent(spouseParents, other); }},
        {MarriageTie::spouseSibling, true,
         [](std::int32_t spouse, const std::array<std::int32_t, 2>& spouseParents, std::int32_t other,
            const std::array<std::int32_t, 2>& otherParents) {
             return spouse != other && shareAParent(spouseParents, otherParents);
         }},
        {MarriageTie::siblingSpouse, false,
         [](std::int32_t spouse, const std::array<std::int32_t, 2>& spouseParents, std::int32_t other,
            const std::array<std::int32_t, 2>& otherParents) {
             return spouse != other && shareAParent(spouseParents, otherParents);
         }},
        {MarriageTie::spouseChild, true,
         [](std::int32_t spouse, const std::array<std::int32_t, 2>&, std::int32_t,
            const std::array<std::int32_t, 2>& otherParents) { return isParent(otherParents, spouse); }},
        {MarriageTie::parentSpouse, false,
         [](std::int32_t spouse, const std::array<std::int32_t, 2>&, std::int32_t,
            const std::array<std::int32_t, 2>& otherParents) { return isParent(otherParents, spouse); }},
    };
    for (const Test& test : tests) {
        const std::vector<std::int32_t>& spouses = test.overFirstSpouses ? firstSpouses : secondSpouses;
        const auto& spousesParents = test.overFirstSpouses ? firstSpousesParents : secondSpousesParents;
        const std::int32_t other = test.overFirstSpouses ? second : first;
        const std::array<std::int32_t, 2>& otherParents = test.overFirstSpouses ? secondParents : firstParents;
        for (std::size_t i = 0; i < spouses.size(); ++i) {
            if (!test.makes(spouses[i], spousesParents[i], other, otherParents)) continue;
            // A step-child is not one's own child, nor a step-parent one's
            // own parent (who is also the parent's spouse).
            if ((test.tie == MarriageTie::spouseChild && isParent(secondParents, first)) ||
                (test.tie == MarriageTie::parentSpouse && isParent(firstParents, second)))
                continue;
            relationship.tie = test.tie;
            relationship.marriageChain = {first, spouses[i], second};
            return true;
        }
    }
    return false;
}

// How the search for a line of kin came to someone: from whom, and by which
// link.
enum class KinStep : std::uint8_t { start, up, down, spouse };
struct CameFrom {
    std::int32_t from = 0;
    KinStep step = KinStep::start;
};

// The shortest line of parents, spouses and children from the first to the
// second, breadth first from the first, everyone met once (the table keeps
// only those met): the people on it from the first to the second, and the
// step to each (start for the first); empty where nothing links them.
std::vector<std::pair<std::int32_t, KinStep>> shortestLineOfKin(FamilyNavigator& family, std::int32_t first,
                                                                std::int32_t second) {
    if (!family.individualInCount(first) || !family.individualInCount(second) || first == second) return {};
    std::pmr::monotonic_buffer_resource metStore;
    std::pmr::unordered_map<std::int32_t, CameFrom> met{&metStore};
    met.emplace(first, CameFrom{});
    std::deque<std::int32_t> waiting{first};
    auto reached = [&](std::int32_t rin, std::int32_t from, KinStep step) {
        if (rin == 0 || !family.individualInCount(rin) || !met.try_emplace(rin, CameFrom{from, step}).second) {
            return false;
        }
        waiting.push_back(rin);
        return rin == second;
    };
    std::vector<MarriageLink> marriages;
    std::vector<ChildLink> children;
    bool found = false;
    while (!found && !waiting.empty()) {
        const std::int32_t rin = waiting.front();
        waiting.pop_front();
        const IndividualRecord individual = family.linkedIndividual(rin);
        const Parents parents = family.parentsOf(individual, rin);
        found = reached(parents.fatherRin, rin, KinStep::up) || reached(parents.motherRin, rin, KinStep::up);
        if (!found) family.marriagesOf(individual, rin, marriages, PastCount::end);
        for (std::size_t m = 0; !found && m < marriages.size(); ++m) {
            const MarriageLink& link = marriages[m];
            if (link.pastCount) continue;
            found = reached(link.spouseRin, rin, KinStep::spouse);
            if (!found) family.childChain(link.marriage.firstChildRin, link.marriageNo, children, PastCount::end);
            for (std::size_t c = 0; !found && c < children.size(); ++c) {
                found = !children[c].pastCount && reached(children[c].rin, rin, KinStep::down);
            }
        }
    }
    if (!found) return {};
    std::vector<std::pair<std::int32_t, KinStep>> line;
    for (std::int32_t at = second; at != first; at = met.at(at).from) line.emplace_back(at, met.at(at).step);
    line.emplace_back(first, KinStep::start);
    std::reverse(line.begin(), line.end());
    return line;
}

// The line's steps as links of kin: each marriage one, each run of steps up
// then down one of blood (up to an ancestor, down to a cousin).
void findLineOfKin(FamilyNavigator& family, Relationship& relationship) {
    const std::vector<std::pair<std::int32_t, KinStep>> line =
        shortestLineOfKin(family, relationship.first, relationship.second);
    for (const auto& [rin, step] : line) relationship.kinLinePeople.push_back(rin);
    for (std::size_t at = 1; at < line.size();) {
        KinLink link;
        if (line[at].second == KinStep::spouse) {
            link.marriage = true;
            ++at;
        } else {
            for (; at < line.size() && line[at].second == KinStep::up; ++at) ++link.up;
            const std::size_t ancestor = at - 1;
            for (; at < line.size() && line[at].second == KinStep::down; ++at) ++link.down;
            // Half blood where the two children of the ancestor on the line
            // are of different marriages.
            if (link.up > 0 && link.down > 0) {
                link.halfBlood = family.linkedIndividual(line[ancestor - 1].first).parentsMarriageNo !=
                                 family.linkedIndividual(line[ancestor + 1].first).parentsMarriageNo;
            }
        }
        link.to = line[at - 1].first;
        link.sexCode = family.linkedIndividual(link.to).sexCode;
        relationship.kinLine.push_back(link);
    }
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// Any code but M and F gets the neutral word.
std::string bySex(char sexCode, const std::string& male, const std::string& female, const std::string& either) {
    if (sexCode == 'M') return male;
    if (sexCode == 'F') return female;
    return either;
}

// Numbers in words below 100, in figures from there.
constexpr std::array<const char*, 20> cardinalsBelowTwenty = {
    "",    "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
    "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char*, 20> ordinalsBelowTwenty = {
    "",           "first",     "second",    "third",       "fourth",     "fifth",     "sixth",
    "seventh",    "eighth",    "ninth",     "tenth",       "eleventh",   "twelfth",   "thirteenth",
    "fourteenth", "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth"};
constexpr std::array<const char*, 10> cardinalTens = {"",      "",      "twenty",  "thirty", "forty",
                                                      "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr std::array<const char*, 10> ordinalTens = {"",         "",         "twentieth",  "thirtieth", "fortieth",
                                                     "fiftieth", "sixtieth", "seventieth", "eightieth", "ninetieth"};

// "1st", "2nd", "3rd", "11th", "48th", "101st".
std::string ordinalFigures(int number) {
    const std::string figures = std::to_string(number);
    const int lastTwo = number % 100;
    const int last = number % 10;
    if (lastTwo >= 11 && lastTwo <= 13) return figures + "th";
    return figures + (last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th");
}

std::string numberWord(int number, bool ordinal) {
    const auto& belowTwenty = ordinal ? ordinalsBelowTwenty : cardinalsBelowTwenty;
    if (number < 20) return belowTwenty[static_cast<std::size_t>(number)];
    if (number < 100) {
        const auto tens = static_cast<std::size_t>(number / 10);
        const auto ones = static_cast<std::size_t>(number % 10);
        if (ones == 0) return (ordinal ? ordinalTens : cardinalTens)[tens];
        return std::string(cardinalTens[tens]) + "-" + belowTwenty[ones];
    }
    return ordinal ? ordinalFigures(number) : std::to_string(number);
}

// "great-" once and twice; from three on, counted: "3rd great-".
std::string greats(int count) {
    if (count >= 3) return ordinalFigures(count) + " great-";
    std::string text;
    for (int i = 0; i < count; ++i) text += "great-";
    return text;
}

// "half-" before a word, "half " before a count ("half 3rd great-uncle").
std::string halfBefore(bool halfBlood, const std::string& word) {
    if (!halfBlood) return word;
    return (word.empty() || word.front() < '0' || word.front() > '9' ? "half-" : "half ") + word;
}

std::string removedText(int times) {
    if (times == 0) return "";
    if (times == 1) return " once removed";
    if (times == 2) return " twice removed";
    return " " + numberWord(times, false) + " times removed";
}

}  // namespace

Relationship findRelationship(FamilyNavigator& family, std::int32_t first, std::int32_t second) {
    Relationship relationship;
    relationship.first = first;
    relationship.second = second;
    if (first == second) {
        relationship.kind = Relationship::Kind::samePerson;
        return relationship;
    }
    relationship.ancestries = closestCommonAncestries(family, first, second);
    relationship.comingBack = lineComingBack(relationship.ancestries, first, second);
    if (!relationship.comingBack.empty()) {
        relationship.kind = Relationship::Kind::damaged;
        relationship.ancestries.clear();
    } else if (!relationship.ancestries.empty()) {
        relationship.kind = Relationship::Kind::blood;
        findMarriageTie(family, relationship);
    } else if (findMarriageTie(family, relationship)) {
        relationship.kind = Relationship::Kind::marriage;
    } else {
        findLineOfKin(family, relationship);
    }
    return relationship;
}

std::string bloodRelationName(int firstGenerations, int secondGenerations, bool halfBlood, char sexCode) {
    const int up = firstGenerations;
    const int down = secondGenerations;
    if (down == 0) {
        if (up == 0) return "";
        const std::string grand = up == 1 ? "" : greats(up - 2) + "grand";
        return bySex(sexCode, grand + "father", grand + "mother", grand + "parent");
    }
    if (up == 0) {
        const std::string grand = down == 1 ? "" : greats(down - 2) + "grand";
        return bySex(sexCode, grand + "son", grand + "daughter", grand + "child");
    }
    if (up == 1 && down == 1) {
        return halfBefore(halfBlood, bySex(sexCode, "brother", "sister", "sibling"));
    }
    if (down == 1) {
        const std::string uncle = halfBefore(halfBlood, greats(up - 2) + "uncle");
        const std::string aunt = halfBefore(halfBlood, greats(up - 2) + "aunt");
        return bySex(sexCode, uncle, aunt, uncle + " or " + aunt);
    }
    if (up == 1) {
        const std::string nephew = halfBefore(halfBlood, greats(down - 2) + "nephew");
        const std::string niece = halfBefore(halfBlood, greats(down - 2) + "niece");
        return bySex(sexCode, nephew, niece, nephew + " or " + niece);
    }
    return (halfBlood ? "half " : "") + numberWord(std::min(up, down) - 1, true) + " cousin" +
           removedText(std::abs(up - down));
}

std::string marriageTieName(MarriageTie tie, char sexCode) {
    switch (tie) {
    case MarriageTie::spouse: return bySex(sexCode, "husband", "wife", "spouse");
    case MarriageTie::spouseParent: return bySex(sexCode, "father-in-law", "mother-in-law", "parent-in-law");
    case MarriageTie::childSpouse: return bySex(sexCode, "son-in-law", "daughter-in-law", "child-in-law");
    case MarriageTie::spouseSibling:
    // English has one word for a spouse's sibling and a sibling's spouse, so the two ties can be
    // told apart only by the tie itself.
    case MarriageTie::siblingSpouse: return bySex(sexCode, "brother-in-law", "sister-in-law", "sibling-in-law");
    case MarriageTie::spouseChild: return bySex(sexCode, "step-son", "step-daughter", "step-child");
    case MarriageTie::parentSpouse: return bySex(sexCode, "step-father", "step-mother", "step-parent");
    }
    return "";
}

std::string relationshipName(const Relationship& relationship, char sexCode) {
    switch (relationship.kind) {
    case Relationship::Kind::blood: {
        std::vector<std::string> names;
        if (!relationship.marriageChain.empty()) names.push_back(marriageTieName(relationship.tie, sexCode));
        for (const CommonAncestry& ancestry : relationship.ancestries) {
            std::string name =
                bloodRelationName(static_cast<int>(ancestry.firstPath.size()),
                                  static_cast<int>(ancestry.secondPath.size()), ancestry.halfBlood, sexCode);
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        }
        return listed(names);
    }
    case Relationship::Kind::marriage: return marriageTieName(relationship.tie, sexCode);
    case Relationship::Kind::none: {
        std::string names;
        for (const KinLink& link : relationship.kinLine) {
            if (!names.empty()) names += "'s ";
            names += link.marriage ? marriageTieName(MarriageTie::spouse, link.sexCode)
                                   : bloodRelationName(link.up, link.down, link.halfBlood, link.sexCode);
        }
        return names;
    }
    case Relationship::Kind::samePerson:
    case Relationship::Kind::damaged: break;
    }
    return "";
}
