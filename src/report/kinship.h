// How two individuals are related, worked out from the family model: the
// closest common ancestors with the path from each person up to them, a
// link through one marriage, or both; failing those, the shortest line of
// kin that links them through marriages; and the relationship named in
// English.
#pragma once

#include "database/family.h"

#include <cstdint>
#include <string>
#include <vector>

// One closest common ancestry of two individuals: one ancestor, or a couple
// (husband first) who are both common at the same distances, counted as one.
// Each path runs from its person up to the child of the ancestors, the person
// first; it is empty where the person is the ancestor, and its length is the
// person's generations up to the ancestors.
struct CommonAncestry {
    std::vector<std::int32_t> ancestors;
    std::int32_t marriageNo = 0;  // the couple's marriage; 0 for one ancestor
    std::vector<std::int32_t> firstPath;
    std::vector<std::int32_t> secondPath;
    // One ancestor whom the two paths reach through different marriages:
    // half-brother, half-uncle, half first cousin.
    bool halfBlood = false;
};

// How the second individual is linked to the first through one marriage,
// where they are no blood relations.
enum class MarriageTie {
    spouse,         // the first's husband or wife
    spouseParent,   // a parent of the first's spouse
    childSpouse,    // a spouse of the first's child
    spouseSibling,  // a sibling of the first's spouse
    siblingSpouse,  // a spouse of the first's sibling
    spouseChild,    // a child of the first's spouse, not the first's own
    parentSpouse,   // a spouse of the first's parent, not the first's parent
};

// One link of a line of kin, from one person to the next: a marriage, or
// blood, up so many generations to an ancestor and down so many from there.
struct KinLink {
    bool marriage = false;
    int up = 0;
    int down = 0;
    bool halfBlood = false;
    std::int32_t to = 0;  // the one reached
    char sexCode = 0;     // the sex letter of the one reached
};

struct Relationship {
    // damaged: the closest ancestries found run round a line of parents
    // that comes back to itself (someone his own ancestor), so they name
    // no relationship.
    enum class Kind { samePerson, blood, marriage, damaged, none };
    Kind kind = Kind::none;
    std::int32_t first = 0;
    std::int32_t second = 0;
    // blood: the closest common ancestries, more than one on a tie, in the
    // order of the first path's length, then of the first ancestor's RIN.
    std::vector<CommonAncestry> ancestries;
    // marriage, and blood where a marriage links them too (a husband who is
    // also a first cousin): the tie, and the RINs from the first to the
    // second through it (the two spouses, or the first, the one between and
    // the second); empty for no tie.
    MarriageTie tie = MarriageTie::spouse;
    std::vector<std::int32_t> marriageChain;
    // none: where the two are linked all the same (through more than one
    // marriage, or one the ties do not name, as a cousin's wife), the links
    // of the shortest line of parents, spouses and children from the first
    // to the second, and everyone on it from the first to the second.
    std::vector<KinLink> kinLine;
    std::vector<std::int32_t> kinLinePeople;
    // damaged: the line that comes back, from the one it comes back to up
    // to the last before it does.
    std::vector<std::int32_t> comingBack;
};

// How `second` is related to `first`. Closest means fewest generations, the
// two paths' lengths added; on a tie, every ancestry at that distance. Each
// side's ancestors are found breadth-first, each individual once, and no
// further than the closest ancestry found can need: a chain of parents that
// comes back on itself ends. Where the paths of the closest ancestries
// themselves run round such a chain, the relationship is damaged. Where
// there is neither blood nor a tie, the line of kin is looked for among
// everyone the two are linked to, each met once.
Relationship findRelationship(FamilyNavigator& family, std::int32_t first, std::int32_t second);

// What the second is to the first, in the second's sex (sexCode 'M', 'F', any
// other unknown, which takes the words of either sex): "father",
// "great-great-grandmother", "3rd great-grandfather", "half-brother", "first
// cousin once removed", "father-in-law", "step-son". A tie comes first, then
// the ancestries' names, those of different names listed ("husband and first
// cousin", "first cousin, second cousin and third cousin"). A line of kin is
// named link by link, each in the sex of the one it reaches: "wife's
// brother's wife". Empty for the same person and for none.
std::string relationshipName(const Relationship& relationship, char sexCode);

// The name of a blood relationship from the generations each side goes up to
// the common ancestors. From the third, the greats are counted: "great-",
// "great-great-", then "3rd great-", "48th great-".
std::string bloodRelationName(int firstGenerations, int secondGenerations, bool halfBlood, char sexCode);
std::string marriageTieName(MarriageTie tie, char sexCode);
