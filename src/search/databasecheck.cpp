#include "search/databasecheck.h"

#include "database/datefield.h"
#include "database/individual.h"
#include "search/namematch.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <tuple>
#include <unordered_map>

namespace {

constexpr std::array<CheckListing, checkCount> checks{{
    {CheckName::deathBeforeBirth, "death-before-birth", "the death is before the birth"},
    {CheckName::burialBeforeDeath, "burial-before-death", "the burial is before the death"},
    {CheckName::christeningBeforeBirth, "christening-before-birth", "the christening is before the birth"},
    {CheckName::burialBeforeBirth, "burial-before-birth", "the burial is before the birth"},
    {CheckName::oldAge, "old-age", "alive at more than --max-age years (death, or burial, minus birth)"},
    {CheckName::parentTooYoung, "parent-too-young", "a parent under --min-parent-age at a child's birth"},
    {CheckName::motherTooOld, "mother-too-old", "a mother over --max-mother-age at a child's birth"},
    {CheckName::fatherTooOld, "father-too-old", "a father over --max-father-age at a child's birth"},
    {CheckName::bornAfterMotherDeath, "born-after-mother-death", "born after the mother's death"},
    {CheckName::bornAfterFatherDeath, "born-after-father-death", "born more than a year after the father's death"},
    {CheckName::marriedTooYoung, "married-too-young", "under --min-marriage-age at a marriage"},
    {CheckName::marriedBeforeBirth, "married-before-birth", "a marriage before the birth"},
    {CheckName::marriedAfterDeath, "married-after-death", "a marriage after the death"},
    {CheckName::childrenClose, "children-close",
     "two children of one mother born less than 9 months apart, not on one day (full dates only)"},
    {CheckName::spouseAgeGap, "spouse-age-gap", "more than --max-spouse-gap years between husband and wife"},
    {CheckName::roleSex, "role-sex", "a husband recorded as female or a wife as male"},
    {CheckName::ownAncestor, "own-ancestor", "someone who is their own ancestor: the line of parents named"},
    {CheckName::brokenLink, "broken-link",
     "a reference past a count, to a deleted record, or a chain that comes back to itself"},
    {CheckName::possibleDuplicate, "possible-duplicate",
     "two people of the same names born within 2 years (or both without a year), not twins"},
}};

// A date as the checks compare it: by its year, and by its day where the
// date is a plain one of a day, a month and a year.
struct CheckedDate {
    int year = 0;  // 0: no year, and no check that needs the date
    int month = 0;
    int day = 0;
    bool full = false;
};

CheckedDate checkedDate(const DateField& field) {
    CheckedDate date;
    date.year = knownYear(field);
    if (date.year == 0) return date;
    const DateParts parts = unpackDate(field);
    date.month = parts.monthCode;
    date.day = parts.day;
    date.full = parts.qualifier == qualifierPlain && parts.monthCode >= 1 && parts.monthCode <= 12 && parts.day > 0;
    return date;
}

struct PersonDates {
    CheckedDate birth;
    CheckedDate christening;
    CheckedDate death;
    CheckedDate burial;
};

bool known(const CheckedDate& date) { return date.year != 0; }

// Whether a is before b: by the day where both have one, else by the year.
bool before(const CheckedDate& a, const CheckedDate& b) {
    if (a.full && b.full) return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    return a.year < b.year;
}

// The whole years from a to b: by the days where both have one, else the years' difference.
int yearsFrom(const CheckedDate& a, const CheckedDate& b) {
    int years = b.year - a.year;
    if (a.full && b.full && std::tie(b.month, b.day) < std::tie(a.month, a.day)) --years;
    return years;
}

// The date months on (the day kept, as a calendar counts months).
CheckedDate monthsOn(CheckedDate date, int months) {
    const int index = date.month - 1 + months;
    date.year += index / 12;
    date.month = index % 12 + 1;
    return date;
}

// The date as a sentence says it: its parts, without those it lacks
// ("12 Mar 1821", "ABT 1852", "1750/1751", "STILLBORN").
std::string dateText(const DateField& field) {
    const DateParts parts = unpackDate(field);
    if (parts.monthCode > 12) return dateWord(parts.monthCode);
    std::string text;
    if (parts.year != 0 && parts.qualifier != qualifierPlain) {
        text = parts.qualifier == qualifierBefore ? "BEF " : parts.qualifier == qualifierAbout ? "ABT " : "AFT ";
    }
    if (parts.day != 0) text += std::to_string(parts.day) + " ";
    if (parts.monthCode != 0) text += dateWord(parts.monthCode) + " ";
    if (parts.year != 0) text += std::to_string(parts.year);
    if (parts.year != 0 && parts.secondYearOffset != 0)
        text += "/" + std::to_string(parts.year + parts.secondYearOffset);
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The pieces as one text, its room taken once.
std::string sentence(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces) text += piece;
    return text;
}

// Everything the checks read, read once: each record, and the people kept
// private.
class Checker {
public:
    Checker(FamilyNavigator& family, const CheckOptions& options) : family(family), options(options) {
        const std::int32_t count = family.counts().individualCount;
        people.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
        names.resize(people.size());
        dates.resize(people.size());
        for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
            const IndividualRecord& one = people[static_cast<std::size_t>(rin)] = family.individual(rin);
            dates[static_cast<std::size_t>(rin)] = {checkedDate(one.birth.date), checkedDate(one.christening.date),
                                                    checkedDate(one.death.date), checkedDate(one.burial.date)};
        }
        if (options.privateLivingOn) mask = privacyMask(family, *options.privateLivingOn, true);
    }

    std::vector<Finding> run();

private:
    bool present(std::int32_t rin) const {
        return family.individualInCount(rin) && !isDeleted(people[static_cast<std::size_t>(rin)]);
    }
    const IndividualRecord& person(std::int32_t rin) const { return people[static_cast<std::size_t>(rin)]; }
    // The birth, christening, death and burial as the checks compare them.
    const PersonDates& datesOf(std::int32_t rin) const { return dates[static_cast<std::size_t>(rin)]; }
    bool living(std::int32_t rin) const { return mask.of(rin) == Disclosure::living; }
    // "Anna WEBER (RIN 3)": the name by the mask, "Living WEBER" for one kept private.
    // Each name made once, the first time it is said.
    const std::string& named(std::int32_t rin);
    std::string nameOf(std::int32_t rin) const;
    // "born 12 Mar 1821", or nothing where the dates are not shown.
    std::string dated(std::string_view what, const DateField& date, bool shown) const {
        return shown ? std::string(what) + " " + dateText(date) : std::string();
    }
    // The words before a date and the date where the dates are shown, else nothing.
    static std::string_view when(bool shown, std::string_view words) { return shown ? words : std::string_view(); }
    static std::string dateIf(bool shown, const DateField& date) { return shown ? dateText(date) : std::string(); }
    void add(CheckName check, std::int32_t rin, std::int32_t marriage, std::vector<std::int32_t> others,
             std::string message) {
        if (options.wants(check)) findings.push_back({check, rin, marriage, std::move(others), std::move(message)});
    }

    void checkOwnDates(std::int32_t rin);
    void checkParents(std::int32_t rin);
    void checkMarriagesOf(std::int32_t rin);
    void checkMarriage(std::int32_t marriageNo);
    void checkChildrenClose();
    void checkOwnAncestors();
    void checkDuplicates();
    void addDamage(const Damage& damage);

    FamilyNavigator& family;
    const CheckOptions& options;
    std::vector<IndividualRecord> people;  // by RIN
    std::vector<PersonDates> dates;        // by RIN
    std::vector<std::string> names;        // by RIN, once said
    std::deque<std::string> outsideNames;  // of RINs outside the count: they stay where they are
    PrivacyMask mask;
    std::vector<Finding> findings;
    std::vector<Damage> damage;
    std::vector<MarriageLink> marriageLinks;
    std::vector<ChildLink> childLinks;
    std::string notes;
    // Mothers' children with a full birth date: mother, date, child.
    std::vector<std::tuple<std::int32_t, CheckedDate, std::int32_t, DateField>> mothersChildren;
};

const std::string& Checker::named(std::int32_t rin) {
    if (!family.individualInCount(rin)) return outsideNames.emplace_back("RIN " + std::to_string(rin));
    std::string& name = names[static_cast<std::size_t>(rin)];
    if (name.empty()) name = nameOf(rin);
    return name;
}

std::string Checker::nameOf(std::int32_t rin) const {
    const std::string rinText = "RIN " + std::to_string(rin);
    if (!family.individualInCount(rin)) return rinText;
    if (isDeleted(person(rin))) return deletedRecordName(rin);
    const IndividualRecord shown = living(rin) ? disclosed(person(rin), Disclosure::living) : person(rin);
    const std::string name = family.fullName(shown);
    return name.empty() ? "(no name) " + rinText : name + " (" + rinText + ")";
}

void Checker::checkOwnDates(std::int32_t rin) {
    const IndividualRecord& one = person(rin);
    const bool shown = !living(rin);
    const auto& [birth, christening, death, burial] = datesOf(rin);
    struct Order {
        CheckName check;
        const CheckedDate& later;
        const DateField& laterField;
        const char* laterName;
        const CheckedDate& earlier;
        const DateField& earlierField;
        const char* earlierName;
    };
    const Order orders[] = {
        {CheckName::deathBeforeBirth, death, one.death.date, "death", birth, one.birth.date, "birth"},
        {CheckName::burialBeforeDeath, burial, one.burial.date, "burial", death, one.death.date, "death"},
        {CheckName::christeningBeforeBirth, christening, one.christening.date, "christening", birth, one.birth.date,
         "birth"},
        {CheckName::burialBeforeBirth, burial, one.burial.date, "burial", birth, one.birth.date, "birth"},
    };
    for (const Order& order : orders) {
        if (!known(order.later) || !known(order.earlier) || !before(order.later, order.earlier)) continue;
        const std::string laterDate = shown ? " (" + dateText(order.laterField) + ")" : "";
        const std::string earlierDate = shown ? " (" + dateText(order.earlierField) + ")" : "";
        add(order.check, rin, 0, {},
            named(rin) + ": the " + order.laterName + laterDate + " is before the " + order.earlierName + earlierDate);
    }
    const bool byBurial = !known(death);
    const CheckedDate end = byBurial ? burial : death;
    if (known(birth) && known(end)) {
        const int age = yearsFrom(birth, end);
        if (age > options.thresholds.maxAge) {
            add(CheckName::oldAge, rin, 0, {},
                named(rin) + " was " + std::to_string(age) + " years old at " + (byBurial ? "burial" : "death") +
                    (shown ? " (born " + dateText(one.birth.date) + ", " + (byBurial ? "buried " : "died ") +
                                 dateText(byBurial ? one.burial.date : one.death.date) + ")"
                           : std::string()));
        }
    }
    notes.clear();
    if (one.notesNo != 0) family.notesText(one.notesNo, rin, notes);
}

void Checker::checkParents(std::int32_t rin) {
    const IndividualRecord& child = person(rin);
    const Parents parents = family.parentsOf(child, rin);
    const CheckedDate& birth = datesOf(rin).birth;
    if (!known(birth)) return;
    const CheckThresholds& limits = options.thresholds;
    for (const bool isMother : {false, true}) {
        const std::int32_t parentRin = isMother ? parents.motherRin : parents.fatherRin;
        if (parentRin == 0 || !present(parentRin)) continue;
        const IndividualRecord& parent = person(parentRin);
        const bool shown = !living(rin) && !living(parentRin);
        const char* role = isMother ? "mother" : "father";
        const CheckedDate& parentBirth = datesOf(parentRin).birth;
        if (known(parentBirth)) {
            const int age = yearsFrom(parentBirth, birth);
            const CheckName check = age < limits.minParentAge                ? CheckName::parentTooYoung
                                    : isMother && age > limits.maxMotherAge  ? CheckName::motherTooOld
                                    : !isMother && age > limits.maxFatherAge ? CheckName::fatherTooOld
                                                                             : CheckName::checkedAndSound;
            if (check != CheckName::checkedAndSound && options.wants(check)) {
                add(check, parentRin, parents.marriageNo, {rin},
                    sentence({named(parentRin), when(shown, ", born "), dateIf(shown, parent.birth.date),
                              shown ? ", was " : " was ", std::to_string(age), " at the birth of the child ",
                              named(rin), when(shown, ", born "), dateIf(shown, child.birth.date)}));
            }
        }
        const CheckedDate& parentDeath = datesOf(parentRin).death;
        if (!known(parentDeath)) continue;
        // A child may be born months after the father's death, never after the mother's.
        const bool after = isMother ? before(parentDeath, birth) : before(monthsOn(parentDeath, 12), birth);
        if (!after) continue;
        add(isMother ? CheckName::bornAfterMotherDeath : CheckName::bornAfterFatherDeath, rin, parents.marriageNo,
            {parentRin},
            sentence({named(rin), when(shown, ", born "), dateIf(shown, child.birth.date), ", was born ",
                      isMother ? "after" : "more than a year after", " the death of the ", role, " ", named(parentRin),
                      when(shown, ", died "), dateIf(shown, parent.death.date)}));
    }
}

void Checker::checkMarriagesOf(std::int32_t rin) {
    const IndividualRecord& one = person(rin);
    family.marriagesOf(one, rin, marriageLinks, PastCount::end);
    const CheckedDate& birth = datesOf(rin).birth;
    const CheckedDate& death = datesOf(rin).death;
    for (const MarriageLink& link : marriageLinks) {
        if (link.pastCount) continue;
        const CheckedDate married = checkedDate(link.marriage.marriage.date);
        if (!known(married)) continue;
        const bool tooYoung =
            known(birth) && !before(married, birth) && yearsFrom(birth, married) < options.thresholds.minMarriageAge;
        const bool beforeBirth = known(birth) && before(married, birth);
        const bool afterDeath = known(death) && before(death, married);
        if (!tooYoung && !beforeBirth && !afterDeath) continue;
        const std::int32_t spouse = link.spouseRin;
        const bool shown = !living(rin) && (spouse == 0 || !living(spouse));
        const std::string toWhom =
            spouse != 0 && family.individualInCount(spouse) ? " to " + named(spouse) : std::string();
        const std::vector<std::int32_t> others =
            spouse != 0 ? std::vector<std::int32_t>{spouse} : std::vector<std::int32_t>{};
        const std::string marriage = "the marriage" + dated(" of", link.marriage.marriage.date, shown) + toWhom;
        if (tooYoung) {
            add(CheckName::marriedTooYoung, rin, link.marriageNo, others,
                named(rin) + dated(", born", one.birth.date, shown) + (shown ? ", was " : " was ") +
                    std::to_string(yearsFrom(birth, married)) + " at " + marriage);
        }
        if (beforeBirth) {
            add(CheckName::marriedBeforeBirth, rin, link.marriageNo, others,
                named(rin) + dated(", born", one.birth.date, shown) + ": " + marriage + " is before the birth");
        }
        if (afterDeath) {
            add(CheckName::marriedAfterDeath, rin, link.marriageNo, others,
                named(rin) + dated(", died", one.death.date, shown) + ": " + marriage + " is after the death");
        }
    }
}

void Checker::checkMarriage(std::int32_t marriageNo) {
    const MarriageRecord marriage = family.marriage(marriageNo);
    const std::int32_t husband = marriage.husbandRin;
    const std::int32_t wife = marriage.wifeRin;
    const bool husbandHere = husband != 0 && present(husband);
    const bool wifeHere = wife != 0 && present(wife);
    const std::string marriageText = "marriage " + std::to_string(marriageNo);
    if (husbandHere && person(husband).sexCode == 'F') {
        add(CheckName::roleSex, husband, marriageNo,
            wifeHere ? std::vector<std::int32_t>{wife} : std::vector<std::int32_t>{},
            named(husband) + " is the husband of " + marriageText + " but is recorded as female");
    }
    if (wifeHere && person(wife).sexCode == 'M') {
        add(CheckName::roleSex, wife, marriageNo,
            husbandHere ? std::vector<std::int32_t>{husband} : std::vector<std::int32_t>{},
            named(wife) + " is the wife of " + marriageText + " but is recorded as male");
    }
    if (husbandHere && wifeHere) {
        const CheckedDate& husbandBirth = datesOf(husband).birth;
        const CheckedDate& wifeBirth = datesOf(wife).birth;
        if (known(husbandBirth) && known(wifeBirth)) {
            const int gap = std::abs(before(husbandBirth, wifeBirth) ? yearsFrom(husbandBirth, wifeBirth)
                                                                     : yearsFrom(wifeBirth, husbandBirth));
            if (gap > options.thresholds.maxSpouseGap) {
                const bool shown = !living(husband) && !living(wife);
                add(CheckName::spouseAgeGap, husband, marriageNo, {wife},
                    named(husband) + dated(", born", person(husband).birth.date, shown) + ", and the wife " +
                        named(wife) + dated(", born", person(wife).birth.date, shown) + ", are " + std::to_string(gap) +
                        " years apart in age");
            }
        }
    }
    family.childChain(marriage.firstChildRin, marriageNo, childLinks, PastCount::end);
    if (!wifeHere) return;
    for (const ChildLink& child : childLinks) {
        if (child.pastCount || child.deleted) continue;
        const CheckedDate& birth = datesOf(child.rin).birth;
        if (birth.full) mothersChildren.emplace_back(wife, birth, child.rin, person(child.rin).birth.date);
    }
}

void Checker::checkChildrenClose() {
    if (!options.wants(CheckName::childrenClose)) return;
    std::sort(mothersChildren.begin(), mothersChildren.end(), [](const auto& a, const auto& b) {
        const CheckedDate& da = std::get<1>(a);
        const CheckedDate& db = std::get<1>(b);
        return std::tie(std::get<0>(a), da.year, da.month, da.day, std::get<2>(a)) <
               std::tie(std::get<0>(b), db.year, db.month, db.day, std::get<2>(b));
    });
    for (std::size_t i = 1; i < mothersChildren.size(); ++i) {
        const auto& [mother, firstDate, first, firstField] = mothersChildren[i - 1];
        const auto& [sameMother, secondDate, second, secondField] = mothersChildren[i];
        if (mother != sameMother) continue;
        const bool sameDay = !before(firstDate, secondDate);
        if (sameDay || !before(secondDate, monthsOn(firstDate, 9))) continue;
        const bool shown = !living(mother) && !living(first) && !living(second);
        add(CheckName::childrenClose, mother, 0, {first, second},
            sentence({named(mother), ": the children ", named(first), when(shown, ", born "), dateIf(shown, firstField),
                      ", and ", named(second), when(shown, ", born "), dateIf(shown, secondField),
                      ", were born less than 9 months apart"}));
    }
}

// The lines of parents that come back to themselves: a walk up from each
// person not yet walked, one parent at a time, holding the line it is on; a
// parent on that line closes a circle, named once, from its lowest RIN.
void Checker::checkOwnAncestors() {
    if (!options.wants(CheckName::ownAncestor)) return;
    const std::size_t count = people.size();
    enum : std::uint8_t { unwalked, onLine, walked };
    std::vector<std::uint8_t> state(count, unwalked);
    std::vector<std::array<std::int32_t, 2>> parentsOf(count, {0, 0});
    for (std::size_t rin = 1; rin < count; ++rin) {
        const std::int16_t marriageNo = people[rin].parentsMarriageNo;
        if (marriageNo == 0 || !family.marriageInCount(marriageNo)) continue;
        const MarriageRecord marriage = family.marriage(marriageNo);
        for (std::size_t side = 0; side < 2; ++side) {
            const std::int32_t parent = side == 0 ? marriage.husbandRin : marriage.wifeRin;
            if (parent != 0 && family.individualInCount(parent)) parentsOf[rin][side] = parent;
        }
    }
    struct Step {
        std::int32_t rin;
        std::size_t nextSide;
    };
    std::vector<Step> line;
    for (std::size_t start = 1; start < count; ++start) {
        if (state[start] != unwalked) continue;
        line.push_back({static_cast<std::int32_t>(start), 0});
        state[start] = onLine;
        while (!line.empty()) {
            Step& step = line.back();
            if (step.nextSide == 2) {
                state[static_cast<std::size_t>(step.rin)] = walked;
                line.pop_back();
                continue;
            }
            const std::int32_t parent = parentsOf[static_cast<std::size_t>(step.rin)][step.nextSide++];
            if (parent == 0) continue;
            const auto parentAt = static_cast<std::size_t>(parent);
            if (state[parentAt] == unwalked) {
                state[parentAt] = onLine;
                line.push_back({parent, 0});
            } else if (state[parentAt] == onLine) {
                std::vector<std::int32_t> circle;
                auto from = std::find_if(line.begin(), line.end(), [parent](const Step& s) { return s.rin == parent; });
                for (auto at = from; at != line.end(); ++at) circle.push_back(at->rin);
                // Said from its lowest RIN, going up the line from there.
                std::rotate(circle.begin(), std::min_element(circle.begin(), circle.end()), circle.end());
                std::string rins;
                for (std::int32_t rin : circle) rins += (rins.empty() ? "" : ", ") + std::to_string(rin);
                const std::int32_t lowest = circle.front();
                add(CheckName::ownAncestor, lowest, 0, {circle.begin() + 1, circle.end()},
                    named(lowest) + " is their own ancestor: the line of parents RIN " + rins + " comes back to RIN " +
                        std::to_string(lowest));
            }
        }
    }
}

void Checker::checkDuplicates() {
    if (!options.wants(CheckName::possibleDuplicate)) return;
    // Each text folded once, and the folded texts numbered, so that two names
    // are the same when their numbers are.
    std::unordered_map<std::int16_t, std::int32_t> foldedOfText;
    std::unordered_map<std::string, std::int32_t> numberOfFolded;
    auto foldedNumber = [&](std::int16_t ref) -> std::int32_t {
        if (ref <= 0) return 0;
        auto [at, added] = foldedOfText.try_emplace(ref, 0);
        if (added) {
            const std::string folded = foldForMatching(family.text(ref));
            if (!folded.empty())
                at->second = numberOfFolded.try_emplace(folded, static_cast<std::int32_t>(numberOfFolded.size()) + 1)
                                 .first->second;
        }
        return at->second;
    };
    struct Keyed {
        std::array<std::int32_t, 4> name;
        int birthYear;
        std::int32_t rin;
    };
    std::vector<Keyed> keyed;
    for (std::size_t rin = 1; rin < people.size(); ++rin) {
        const IndividualRecord& one = people[rin];
        if (isDeleted(one)) continue;
        Keyed key{{foldedNumber(one.surnameRef), 0, 0, 0}, knownYear(one.birth.date), static_cast<std::int32_t>(rin)};
        std::size_t given = 1;
        for (std::int16_t ref : {one.given1Ref, one.given2Ref, one.given3Ref}) {
            if (const std::int32_t number = foldedNumber(ref)) key.name[given++] = number;
        }
        // A record of no name is nobody to match.
        if (key.name == std::array<std::int32_t, 4>{}) continue;
        keyed.push_back(key);
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.name, a.birthYear, a.rin) < std::tie(b.name, b.birthYear, b.rin);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        for (std::size_t j = i + 1; j < keyed.size() && keyed[j].name == keyed[i].name; ++j) {
            const int yearA = keyed[i].birthYear;
            const int yearB = keyed[j].birthYear;
            if ((yearA == 0) != (yearB == 0)) break;  // the years sort after those without
            if (yearA != 0 && yearB - yearA > 2) break;
            const std::int32_t low = std::min(keyed[i].rin, keyed[j].rin);
            const std::int32_t high = std::max(keyed[i].rin, keyed[j].rin);
            const IndividualRecord& a = person(low);
            const IndividualRecord& b = person(high);
            const bool twins = a.parentsMarriageNo != 0 && a.parentsMarriageNo == b.parentsMarriageNo &&
                               dateGiven(a.birth.date) && a.birth.date == b.birth.date;
            if (twins) continue;
            const bool shown = !living(low) && !living(high);
            const bool withDates = yearA != 0 && shown;
            add(CheckName::possibleDuplicate, low, 0, {high},
                sentence({named(low), " and ", named(high), " may be one person: the same names, ",
                          yearA == 0 ? "neither with a birth year"
                          : shown    ? "born "
                                     : "born within 2 years",
                          dateIf(withDates, a.birth.date), when(withDates, " and "), dateIf(withDates, b.birth.date)}));
        }
    }
}

void Checker::addDamage(const Damage& found) {
    const std::int32_t count = family.counts().individualCount;
    const std::string individualCount = "past the individual count (" + std::to_string(count) + ")";
    const std::string marriageCount = "past the marriage count (" + std::to_string(family.counts().marriageCount) + ")";
    const std::string to = std::to_string(found.to);
    const bool deleted = found.kind == Damage::Kind::deleted;
    const bool returns = found.kind == Damage::Kind::chainReturns;
    if (found.link == Damage::Link::children) {
        // The chain is a marriage's: the finding is the husband's, or the wife's.
        const MarriageRecord marriage = family.marriage(found.from);
        std::int32_t rin = marriage.husbandRin;
        if (rin == 0 || !family.individualInCount(rin)) rin = marriage.wifeRin;
        if (!family.individualInCount(rin)) rin = 0;
        const std::string of = "marriage " + std::to_string(found.from);
        const std::string sentence = returns   ? "the chain of children of " + of + " comes back to RIN " + to
                                     : deleted ? "child RIN " + to + " of " + of + " is a deleted record"
                                               : "child RIN " + to + " of " + of + " is " + individualCount;
        add(CheckName::brokenLink, rin, found.from, {found.to}, rin == 0 ? sentence : named(rin) + ": " + sentence);
        return;
    }
    std::string sentence;
    std::int32_t marriage = 0;
    std::vector<std::int32_t> others;
    switch (found.link) {
    case Damage::Link::parents:
        marriage = found.to;
        sentence = "the parents' marriage " + to + " is " + marriageCount;
        break;
    case Damage::Link::father:
    case Damage::Link::mother:
    case Damage::Link::spouse: {
        const char* role = found.link == Damage::Link::father   ? "the father"
                           : found.link == Damage::Link::mother ? "the mother"
                                                                : "a spouse";
        if (found.link != Damage::Link::spouse) marriage = person(found.from).parentsMarriageNo;
        others = {found.to};
        sentence = std::string(role) + ", RIN " + to + ", is " + (deleted ? "a deleted record" : individualCount);
        break;
    }
    case Damage::Link::marriages:
        marriage = found.to;
        sentence = returns ? "the chain of marriages comes back to marriage " + to
                           : "marriage " + to + " of the chain of marriages is " + marriageCount;
        break;
    case Damage::Link::notes: sentence = "the chain of notes comes back to notes record " + to; break;
    case Damage::Link::children: break;
    }
    add(CheckName::brokenLink, found.from, marriage, std::move(others), named(found.from) + ": " + sentence);
}

std::vector<Finding> Checker::run() {
    family.reportDamageTo([this](const Damage& found) { damage.push_back(found); });
    for (std::size_t rin = 1; rin < people.size(); ++rin) {
        if (isDeleted(people[rin])) continue;
        const auto at = static_cast<std::int32_t>(rin);
        checkOwnDates(at);
        checkParents(at);
        checkMarriagesOf(at);
    }
    for (std::int32_t marriageNo = 1; marriageNo <= family.counts().marriageCount && marriageNo > 0; ++marriageNo)
        checkMarriage(marriageNo);
    family.reportDamageTo({});
    if (options.wants(CheckName::brokenLink)) {
        for (const Damage& found : damage) addDamage(found);
    }
    checkChildrenClose();
    checkOwnAncestors();
    checkDuplicates();
    // The keys sorted rather than the findings, which are large to move (a
    // database of near names has hundreds of thousands); the place found in
    // last keeps findings of one key in the order they were found.
    struct Placed {
        std::int32_t rin;
        CheckName check;
        std::int32_t marriage;
        std::size_t found;
    };
    std::vector<Placed> order;
    order.reserve(findings.size());
    for (std::size_t found = 0; found < findings.size(); ++found) {
        const Finding& finding = findings[found];
        order.push_back({finding.rin, finding.check, finding.marriage, found});
    }
    std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.rin, a.check, a.marriage, a.found) < std::tie(b.rin, b.check, b.marriage, b.found);
    });
    std::vector<Finding> sorted;
    sorted.reserve(findings.size());
    for (const Placed& placed : order) sorted.push_back(std::move(findings[placed.found]));
    return sorted;
}

}  // namespace

std::span<const CheckListing> checkList() { return checks; }

const CheckListing& listedCheck(CheckName check) { return checks[static_cast<std::size_t>(check)]; }

std::optional<CheckName> checkOfName(std::string_view name) {
    for (const CheckListing& listing : checks) {
        if (listing.name == name) return listing.check;
    }
    return std::nullopt;
}

std::vector<Finding> checkDatabase(FamilyNavigator& family, const CheckOptions& options) {
    // The checks read every record as recorded; the names of the living are
    // kept private by the checker's own mask.
    Checker checker(family, options);
    return checker.run();
}
