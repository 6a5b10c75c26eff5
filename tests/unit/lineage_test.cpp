// The lineage walks: the ancestors by generation with their numbers, the
// descendants in the worksheet's order, someone reached again where cousins
// married, a line that comes back to itself, a walk that stops at so many
// generations, and lines of 10,000 generations.
#include "database/lineage.h"
#include "database/snapshot.h"
#include "fixture_builder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = Damage::Kind;
using Link = Damage::Link;

// A database built in memory, its navigator at the counts of what it holds,
// and the damage said on the way.
struct Database {
    explicit Database(std::string_view description) : Database(parseFixtureDescription(description)) {}
    explicit Database(const FixtureDescription& description) {
        const FixtureFiles files = buildFixtureFiles(description);
        auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
        source.emplace(
            snapshotOfFileBytes(text(files.individuals), text(files.marriages), text(files.names), text(files.notes)));
        family.emplace(
            *source, DatabaseCounts{source->snapshot().individuals.itemsHeld, source->snapshot().marriages.itemsHeld});
        family->reportDamageTo([this](const Damage& found) { damage.push_back(found); });
    }
    std::optional<SnapshotSource> source;
    std::optional<FamilyNavigator> family;
    std::vector<Damage> damage;
};

// One place of an ancestor walk as the tests compare it.
struct Seen {
    std::int32_t rin;
    std::string number;
    Meeting meeting;
    std::string earlier;  // met again: the number of the place met first
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{" << seen.rin << ", " << seen.number << ", " << static_cast<int>(seen.meeting) << ", "
               << seen.earlier << "}";
}

// The places of each generation walked, generation by generation.
std::vector<std::vector<Seen>> generationsOf(AncestorWalk& walk) {
    std::vector<std::vector<Seen>> generations;
    std::size_t from = 0;
    do {
        std::vector<Seen>& generation = generations.emplace_back();
        for (std::size_t at = from; at < walk.placeCount(); ++at) {
            const AncestorPlace place = walk.place(at);
            const std::string earlier = place.earlier == noPlace ? "" : walk.number(place.earlier);
            generation.push_back({place.rin, walk.number(at), place.meeting, earlier});
        }
        from = walk.placeCount();
    } while (walk.walkGeneration());
    generations.pop_back();  // the last walk found no one more
    return generations;
}

// Hans (1) is the son of Emil (2) and Greta (3), who are first cousins: Emil's
// father Karl (4) and Greta's mother Rosa (7) are the children of Adam (8)
// and Eva (9). Greta's father Paul (6) has no parents in the database, and
// Karl's wife Lore (5) has a mother, Ida (10), alone.
const char* const cousinsWhoMarried = R"(
person 1
  given Hans
  sex   M
person 2
  given Emil
  sex   M
person 3
  given Greta
  sex   F
person 4
  given Karl
  sex   M
person 5
  given Lore
  sex   F
person 6
  given Paul
  sex   M
person 7
  given Rosa
  sex   F
person 8
  given Adam
  sex   M
person 9
  given Eva
  sex   F
person 10
  given Ida
  sex   F
marriage 1
  husband  2
  wife     3
  children 1
marriage 2
  husband  4
  wife     5
  children 2
marriage 3
  husband  6
  wife     7
  children 3
marriage 4
  husband  8
  wife     9
  children 4, 7
marriage 5
  wife     10
  children 5
)";

TEST(AncestorWalk, GenerationByGenerationWithTheirNumbersAndOnceEach) {
    Database database(cousinsWhoMarried);
    AncestorWalk walk(*database.family, 1);
    const std::vector<std::vector<Seen>> expected = {
        {{1, "1", Meeting::first, ""}},
        {{2, "2", Meeting::first, ""}, {3, "3", Meeting::first, ""}},
        {{4, "4", Meeting::first, ""},
         {5, "5", Meeting::first, ""},
         {6, "6", Meeting::first, ""},
         {7, "7", Meeting::first, ""}},
        // Adam and Eva are met first through Karl; through Rosa again.
        {{8, "8", Meeting::first, ""},
         {9, "9", Meeting::first, ""},
         {10, "11", Meeting::first, ""},
         {8, "14", Meeting::reachedAgain, "8"},
         {9, "15", Meeting::reachedAgain, "9"}},
    };
    EXPECT_EQ(generationsOf(walk), expected);
    EXPECT_TRUE(walk.allWalked());
    EXPECT_EQ(walk.generationsWalked(), 4);
    EXPECT_EQ(walk.firstPlaceOf(8), 7U);
    EXPECT_EQ(walk.firstPlaceOf(11), noPlace);
    // The place's record and parents are read once it is walked from.
    EXPECT_TRUE(walk.place(walk.firstPlaceOf(4)).read);
    EXPECT_EQ(walk.place(walk.firstPlaceOf(4)).parents.marriageNo, 4);
    // Cousins who married are no damage, unless the walk is asked to say so.
    EXPECT_TRUE(database.damage.empty());

    AncestorWalk saying(*database.family, 1, everyGeneration, ReachedAgain::said);
    while (saying.walkGeneration()) {
    }
    AncestorWalk again(*database.family, 1, everyGeneration, ReachedAgain::said);
    while (again.walkGeneration()) {
    }
    EXPECT_EQ(database.damage,
              (std::vector<Damage>{{Kind::reachedAgain, Link::father, 7, 8}, {Kind::reachedAgain, Link::mother, 7, 9}}))
        << "said once, however often walked";
}

TEST(AncestorWalk, StopsAtTheGenerationsAsked) {
    Database database(cousinsWhoMarried);
    const struct {
        int generations;
        std::size_t places;
    } cases[] = {{1, 3}, {2, 7}, {3, 12}, {4, 12}, {everyGeneration, 12}};
    for (const auto& each : cases) {
        AncestorWalk walk(*database.family, 1, each.generations);
        int walked = 0;
        while (walk.walkGeneration()) ++walked;
        EXPECT_EQ(walk.placeCount(), each.places) << each.generations;
        EXPECT_EQ(walked, std::min(each.generations, 4)) << each.generations;
        EXPECT_TRUE(walk.allWalked());
        // Nor place by place past them.
        for (std::size_t at = 0; at < walk.placeCount(); ++at) walk.walkParents(at);
        EXPECT_EQ(walk.placeCount(), each.places) << each.generations;
    }
}

TEST(AncestorWalk, PlaceByPlaceTheFirstMeetingIsTheCallersOrder) {
    Database database(cousinsWhoMarried);
    AncestorWalk walk(*database.family, 1);
    // Up Greta's side first: her mother's parents are met first there.
    walk.walkParents(0);
    walk.walkParents(walk.firstPlaceOf(3));
    walk.walkParents(walk.firstPlaceOf(7));
    walk.walkParents(walk.firstPlaceOf(2));
    walk.walkParents(walk.firstPlaceOf(4));
    walk.walkParents(walk.firstPlaceOf(4));  // once only
    const AncestorPlace& adam = walk.place(walk.placeCount() - 2);
    EXPECT_EQ(adam.rin, 8);
    EXPECT_EQ(adam.meeting, Meeting::reachedAgain);
    EXPECT_EQ(walk.number(walk.placeCount() - 2), "8");
    EXPECT_EQ(walk.number(adam.earlier), "14");
    EXPECT_EQ(walk.placeCount(), 11U);
}

// Anton (1) is the son of Bernd (2), the son of Carl (3), whose father the
// records say is Anton: the line of fathers comes back to itself. Dora (4) is
// Anton's wife and Carl's mother.
const char* const fathersInACircle = R"(
person 1
  given Anton
  sex   M
person 2
  given Bernd
  sex   M
person 3
  given Carl
  sex   M
person 4
  given Dora
  sex   F
marriage 1
  husband  2
  children 1
marriage 2
  husband  3
  children 2
marriage 3
  husband  1
  wife     4
  children 3
)";

TEST(AncestorWalk, ALineThatComesBackToItselfEndsThereAndIsSaidOnce) {
    Database database(fathersInACircle);
    AncestorWalk walk(*database.family, 1);
    while (walk.walkGeneration()) {
    }
    ASSERT_EQ(walk.placeCount(), 5U);
    const AncestorPlace& anton = walk.place(3);
    EXPECT_EQ(anton.rin, 1);
    EXPECT_EQ(anton.meeting, Meeting::comesBack);
    EXPECT_EQ(walk.number(3), "8");
    EXPECT_EQ(anton.earlier, 0U);
    EXPECT_EQ(walk.lineComingBack(3), (std::vector<std::int32_t>{1, 2, 3}));
    // Dora, Carl's mother, is no one met before.
    EXPECT_EQ(walk.place(4).meeting, Meeting::first);
    EXPECT_TRUE(walk.lineComingBack(4).empty());

    // From Bernd, the line comes back to him through Anton.
    AncestorWalk fromBernd(*database.family, 2);
    while (fromBernd.walkGeneration()) {
    }
    EXPECT_EQ(fromBernd.lineComingBack(4), (std::vector<std::int32_t>{2, 3, 1}));
    AncestorWalk again(*database.family, 1);
    while (again.walkGeneration()) {
    }
    EXPECT_EQ(database.damage,
              (std::vector<Damage>{{Kind::comesBack, Link::father, 3, 1}, {Kind::comesBack, Link::father, 1, 2}}));
}

// The steps of a walk down as the tests compare them: the number and RIN of
// each one met ("+" and the spouse's RIN for a marriage), and how met.
std::vector<std::string> stepsOf(DescendantWalk& walk) {
    std::vector<std::string> steps;
    while (const std::optional<DescendantStep> step = walk.next()) {
        std::string text;
        for (int part : walk.number()) text += (text.empty() ? "" : ".") + std::to_string(part);
        if (step->kind == DescendantStep::Kind::marriage) {
            text += " + " + std::to_string(step->marriage.spouseRin);
        } else {
            text += " " + std::to_string(step->rin);
            if (step->meeting == Meeting::reachedAgain) text += " again";
            if (step->meeting == Meeting::comesBack) text += " comes back";
        }
        steps.push_back(text);
    }
    return steps;
}

// Otto (1) married Erna (2) and then Frieda (3). Erna's children in the
// order of their chain: Ute (4), Vera (5), a deleted record (6) and Willi
// (7); Frieda's: Xaver (8). Ute married Yorck (9): their son Zeno (10).
const char* const twoMarriages = R"(
person 1
  given Otto
  sex   M
person 2
  given Erna
  sex   F
person 3
  given Frieda
  sex   F
person 4
  given Ute
  sex   F
person 5
  given Vera
  sex   F
person 6
  sex   D
person 7
  given Willi
  sex   M
person 8
  given Xaver
  sex   M
person 9
  given Yorck
  sex   M
person 10
  given Zeno
  sex   M
marriage 1
  husband  1
  wife     2
  children 4, 5, 6, 7
marriage 2
  husband  1
  wife     3
  children 8
marriage 3
  husband  9
  wife     4
  children 10
)";

TEST(DescendantWalk, MarriagesInChainOrderTheirChildrenInTheWorksheetsOrder) {
    Database database(twoMarriages);
    DescendantWalk walk(*database.family, 1);
    // The children as the worksheet lists them: the chain's last first, the
    // deleted record among them; numbered on across the marriages.
    EXPECT_EQ(stepsOf(walk), (std::vector<std::string>{"1 1", "1 + 2", "1.1 7", "1.2 6", "1.3 5", "1.4 4", "1.4 + 9",
                                                       "1.4.1 10", "1 + 3", "1.5 8"}));
    std::vector<std::int16_t> worksheet;
    for (const ChildLink& child : database.family->childrenOf(database.family->marriage(1).firstChildRin, 1))
        worksheet.push_back(child.rin);
    EXPECT_EQ(worksheet, (std::vector<std::int16_t>{7, 6, 5, 4}));
    EXPECT_EQ(walk.orderOf(10), 5U);
    EXPECT_EQ(walk.orderOf(2), noPlace) << "a spouse is no descendant";
}

TEST(DescendantWalk, StopsAtTheGenerationsAsked) {
    Database database(twoMarriages);
    const struct {
        int generations;
        std::vector<std::string> steps;
    } cases[] = {
        {0, {"1 1"}},
        {1, {"1 1", "1 + 2", "1.1 7", "1.2 6", "1.3 5", "1.4 4", "1 + 3", "1.5 8"}},
        {2, {"1 1", "1 + 2", "1.1 7", "1.2 6", "1.3 5", "1.4 4", "1.4 + 9", "1.4.1 10", "1 + 3", "1.5 8"}},
    };
    for (const auto& each : cases) {
        DescendantWalk walk(*database.family, 1, each.generations);
        EXPECT_EQ(stepsOf(walk), each.steps) << each.generations;
    }
}

TEST(DescendantWalk, SomeoneReachedAgainAndALineThatComesBack) {
    // Hans is Adam's great-grandson through Karl and through Rosa.
    Database cousins(cousinsWhoMarried);
    DescendantWalk down(*cousins.family, 8, everyGeneration, ReachedAgain::said);
    const std::vector<std::string> steps = stepsOf(down);
    EXPECT_EQ(steps, (std::vector<std::string>{"1 8", "1 + 9", "1.1 7", "1.1 + 6", "1.1.1 3", "1.1.1 + 2", "1.1.1.1 1",
                                               "1.2 4", "1.2 + 5", "1.2.1 2", "1.2.1 + 3", "1.2.1.1 1 again"}));
    EXPECT_EQ(cousins.damage, (std::vector<Damage>{{Kind::reachedAgain, Link::children, 1, 1}}));

    Database circle(fathersInACircle);
    DescendantWalk walk(*circle.family, 1);
    std::vector<std::int32_t> line;
    while (const std::optional<DescendantStep> step = walk.next()) {
        if (step->meeting == Meeting::comesBack) line = walk.lineComingBack();
    }
    EXPECT_EQ(line, (std::vector<std::int32_t>{1, 3, 2}));
    EXPECT_EQ(circle.damage, (std::vector<Damage>{{Kind::comesBack, Link::children, 1, 1}}));
}

// RIN 1 the father of RIN 2, ... to RIN `people`; with `circle`, the last the
// father of RIN 1 too.
FixtureDescription fatherToSon(int people, bool circle) {
    FixtureDescription description;
    for (int rin = 1; rin <= people; ++rin) {
        FixturePerson person;
        person.rin = rin;
        person.given = {"G" + std::to_string(rin), "", ""};
        person.sex = "M";
        description.persons.push_back(person);
        if (rin > 1 || circle) {
            FixtureMarriage marriage;
            marriage.number = rin == 1 ? people : rin - 1;
            marriage.husbandRin = rin == 1 ? people : rin - 1;
            marriage.children = {rin};
            description.marriages.push_back(marriage);
        }
    }
    return description;
}

TEST(LineageWalks, TenThousandGenerationsEachWay) {
    constexpr int people = 10000;
    Database line(fatherToSon(people, false));
    AncestorWalk up(*line.family, people);
    while (up.walkGeneration()) {
    }
    EXPECT_EQ(up.generationsWalked(), people) << "the last looked for G1's parents";
    ASSERT_EQ(up.placeCount(), static_cast<std::size_t>(people));
    const std::string& first = up.number(people - 1);
    EXPECT_EQ(first.size(), 3010U) << "2^9999 has 3010 digits";
    EXPECT_TRUE(first.ends_with("40887152396298354688"));
    DescendantWalk down(*line.family, 1);
    int met = 0;
    int deepest = 0;
    while (const std::optional<DescendantStep> step = down.next()) {
        if (step->kind != DescendantStep::Kind::person) continue;
        ++met;
        deepest = std::max(deepest, step->generation);
    }
    EXPECT_EQ(met, people);
    EXPECT_EQ(deepest, people - 1);

    // Round again to the first: each way the line comes back through all of them.
    Database circle(fatherToSon(people, true));
    AncestorWalk circleUp(*circle.family, 1);
    while (circleUp.walkGeneration()) {
    }
    ASSERT_EQ(circleUp.placeCount(), static_cast<std::size_t>(people) + 1);
    EXPECT_EQ(circleUp.place(people).meeting, Meeting::comesBack);
    EXPECT_EQ(circleUp.lineComingBack(people).size(), static_cast<std::size_t>(people));
    DescendantWalk circleDown(*circle.family, 1);
    std::vector<std::int32_t> comingBack;
    while (const std::optional<DescendantStep> step = circleDown.next()) {
        if (step->meeting == Meeting::comesBack) comingBack = circleDown.lineComingBack();
    }
    ASSERT_EQ(comingBack.size(), static_cast<std::size_t>(people));
    EXPECT_EQ(comingBack.front(), 1);
    EXPECT_EQ(comingBack.back(), people);
    EXPECT_EQ(circle.damage, (std::vector<Damage>{{Kind::comesBack, Link::father, 2, 1},
                                                  {Kind::comesBack, Link::children, people, 1}}));
}

}  // namespace
