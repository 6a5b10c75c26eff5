/*
 * Compares the dates, roles and links of a whole family database and gives back findings sorted by
 * person, which can be put into English sentences later. The Checker copies the individual records
 * and their dates once, walks the people, then the marriages, and last the lists gathered on the
 * way. A finding holds little but numbers; its other people stand in one shared list, found by
 * start and count. At the end the records, that list and the names move into a FoundPeople, which
 * the result owns and builds its sentences from. Damaged links are reported by the navigator while
 * the walks follow the chains.
 */
#include "search/databasecheck.h"

#include "database/datefield.h"
#include "database/individual.h"
#include "search/namematch.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <tuple>
#include <unordered_map>

namespace {

// The entries must stand in the order of the CheckName values, since listedCheck takes an entry by
// its number; checkOfName searches by the second member instead. checkedAndSound has no entry.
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

// The number's digits at the end of text.
void appendNumber(std::string& text, std::int32_t number) {
    // Twelve characters hold the longest 32-bit number, -2147483648, which takes eleven, so the
    // conversion cannot run out of room and its error code is not looked at.
    std::array<char, 12> digits{};
    const auto [end, failed] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    text.append(digits.data(), end);
}

// A date as the checks compare it: by its year, and by its day where the
// date is a plain one of a day, a month and a year.
struct CheckedDate {
    int year = 0;  // 0: no year, and no check that needs the date
    // The month code as recorded: a month of the calendar for certain only where full is set.
    int month = 0;
    int day = 0;
    // Set only for a plain date with day and month; without it before and yearsFrom go by the year
    // alone.
    bool full = false;
};

// A field without a known year stays all zero and so takes no part in the checks, whatever day or
// month it has. A date with a qualifier, such as ABT 12 Mar 1821, keeps its year but is not full,
// so its day never decides an order.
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

// The Checker's constructor fills these by position, so their order must stay the one used there;
// ownDateOrders reaches them by member pointer.
struct PersonDates {
    CheckedDate birth;
    CheckedDate christening;
    CheckedDate death;
    CheckedDate burial;
};

bool known(const CheckedDate& date) { return date.year != 0; }

// Whether a is before b: by the day where both have one, else by the year.
bool before(const CheckedDate& a, const CheckedDate& b) {
    // When one side lacks its day, dates of the same year are not before each other either way: 12
    // Mar 1821 and ABT 1821 give false in both directions, and no finding comes of a doubtful
    // order. For the same reason this is no order to sort mixed dates by.
    if (a.full && b.full) return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    return a.year < b.year;
}

// The whole years from a to b: by the days where both have one, else the years' difference.
int yearsFrom(const CheckedDate& a, const CheckedDate& b) {
    // From 12 Mar 1821 to 11 Mar 1841 the years differ by 20, but the day has not come round, so
    // the result is 19. Where b is earlier than a the result can be negative, which checkParents
    // relies on for a parent born after the child.
    int years = b.year - a.year;
    if (a.full && b.full && std::tie(b.month, b.day) < std::tie(a.month, a.day)) --years;
    return years;
}

// The date months on (the day kept, as a calendar counts months).
CheckedDate monthsOn(CheckedDate date, int months) {
    // Months count from 0 here so that the division carries the year: 10 Nov 1820 and 9 months
    // give 10 + 9 = 19, hence one year on and month 8, 10 Aug 1821. The day is not fitted to the
    // month, so 31 May and 9 months give a 31 Feb; that does no harm, as the result is used just
    // as a bound in before.
    const int index = date.month - 1 + months;
    date.year += index / 12;
    date.month = index % 12 + 1;
    return date;
}

// The date as a sentence says it, put at the end of text: its parts,
// without those it lacks ("12 Mar 1821", "ABT 1852", "1750/1751",
// "STILLBORN").
void appendDate(std::string& text, const DateField& field) {
    const DateParts parts = unpackDate(field);
    // A code above 12 is a word that stands for the whole date, so nothing else of the field is
    // written.
    if (parts.monthCode > 12) {
        text += dateWordText(parts.monthCode);
        return;
    }
    // Written into room made once at the text's end, at most "AFT 31 Dec
    // 4095/4350": the sentences of a large check say hundreds of thousands
    // of dates.
    const std::size_t start = text.size();
    // put copies without looking at the room left, so this number must grow if a longer piece is
    // ever written below; the longest date named above takes 20 characters.
    text.resize(start + 24);
    // at and end point into text: until the resize at the end nothing may append to text itself,
    // or both could be left pointing at freed memory.
    char* at = text.data() + start;
    char* const end = text.data() + text.size();
    auto put = [&](std::string_view piece) { at = std::copy(piece.begin(), piece.end(), at); };
    auto putNumber = [&](int number) { at = std::to_chars(at, end, number).ptr; };
    // The qualifier is left out when there is no year for it to qualify.
    if (parts.year != 0 && parts.qualifier != qualifierPlain) {
        put(parts.qualifier == qualifierBefore ? "BEF " : parts.qualifier == qualifierAbout ? "ABT " : "AFT ");
    }
    if (parts.day != 0) {
        putNumber(parts.day);
        put(" ");
    }
    if (parts.monthCode != 0) {
        put(dateWordText(parts.monthCode));
        put(" ");
    }
    if (parts.year != 0) putNumber(parts.year);
    // The second year is stored as a distance from the first: 1750 with an offset of 1 is written
    // 1750/1751.
    if (parts.year != 0 && parts.secondYearOffset != 0) {
        put("/");
        putNumber(parts.year + parts.secondYearOffset);
    }
    // Without a year the text ends in the space put after the day or month, as in "12 Mar ", and
    // that space is taken back. The first test keeps an empty date from looking at the character
    // before its own start.
    if (at != text.data() + start && at[-1] == ' ') --at;
    // Cuts off the room that was not used, so the next words follow directly on the date.
    text.resize(static_cast<std::size_t>(at - text.data()));
}

// A person's own dates in the order they must come: the later one, which
// must not be before the earlier.
struct OwnDateOrder {
    CheckName check;
    // The date pointer is for comparing and the event pointer beside it is for the sentence; the
    // two of a pair must name the same event, or the sentence would show another date than the one
    // compared.
    CheckedDate PersonDates::*laterDate;
    EventEntry IndividualRecord::*laterEvent;
    const char* laterName;
    CheckedDate PersonDates::*earlierDate;
    EventEntry IndividualRecord::*earlierEvent;
    const char* earlierName;
};
// checkOwnDates goes through these rows to find, and sayOwnDates looks its row up to say. A row
// added here also needs its check among the cases that appendSentence sends to sayOwnDates.
constexpr OwnDateOrder ownDateOrders[] = {
    {CheckName::deathBeforeBirth, &PersonDates::death, &IndividualRecord::death, "death", &PersonDates::birth,
     &IndividualRecord::birth, "birth"},
    {CheckName::burialBeforeDeath, &PersonDates::burial, &IndividualRecord::burial, "burial", &PersonDates::death,
     &IndividualRecord::death, "death"},
    {CheckName::christeningBeforeBirth, &PersonDates::christening, &IndividualRecord::christening, "christening",
     &PersonDates::birth, &IndividualRecord::birth, "birth"},
    {CheckName::burialBeforeBirth, &PersonDates::burial, &IndividualRecord::burial, "burial", &PersonDates::birth,
     &IndividualRecord::birth, "birth"},
};

// The search result is used without a test for the end, so check must be one of the table's four;
// the cases in appendSentence that lead to sayOwnDates keep to that.
const OwnDateOrder& ownDateOrder(CheckName check) {
    return *std::find_if(std::begin(ownDateOrders), std::end(ownDateOrders),
                         [check](const OwnDateOrder& order) { return order.check == check; });
}

}  // namespace

// What the sentences are built from once the Checker is gone, filled by Checker::foundPeople. It
// has no navigator to read with, so the names are made beforehand, and they share one string
// rather than taking one for each person.
struct FoundPeople {
    std::vector<std::int32_t> otherRins;   // the findings' others, one after another
    // The element at 0 belongs to nobody, so that a RIN is its own index.
    std::vector<IndividualRecord> people;  // by RIN, 1 to the individual count
    PrivacyMask mask;
    std::int32_t marriageCount = 0;
    // The names said, one after another, and where each RIN's stands (of
    // no length for one not said).
    std::string nameText;
    struct NameAt {
        std::uint32_t start = 0;
        // A size of 0 also tells foundPeople that the name has not been made yet.
        std::uint32_t size = 0;
    };
    // As long as people, so a RIN that passes inCount may index both.
    std::vector<NameAt> nameOfRin;

    // A view into otherRins, good for as long as this object lives. A finding carries a place and
    // a count rather than a pointer because the list still grows while findings are gathered.
    std::span<const std::int32_t> others(const Finding& finding) const {
        return std::span(otherRins).subspan(finding.othersFrom, finding.othersCount);
    }
    // people has one element more than the count: with 10 individuals its size is 11, so RIN 10
    // passes and RIN 11 does not. Links from damaged records must pass this before person is
    // called.
    bool inCount(std::int32_t rin) const { return rin >= 1 && static_cast<std::size_t>(rin) < people.size(); }
    const IndividualRecord& person(std::int32_t rin) const { return people[static_cast<std::size_t>(rin)]; }
    bool living(std::int32_t rin) const { return mask.of(rin) == Disclosure::living; }
    std::int32_t individualCount() const { return static_cast<std::int32_t>(people.size()) - 1; }
    void appendSentence(std::string& text, const Finding& finding) const;

private:
    // "Anna WEBER (RIN 3)", "Living WEBER (RIN 3)", or "RIN 3" for a RIN
    // outside the count.
    void name(std::string& text, std::int32_t rin) const {
        if (!inCount(rin)) {
            text += "RIN ";
            appendNumber(text, rin);
            return;
        }
        // Only people named by some finding have a length here. A sentence that is to name anyone
        // else needs that RIN in the finding's rin or others, or it would say nothing in the
        // name's place.
        const NameAt& at = nameOfRin[static_cast<std::size_t>(rin)];
        text.append(nameText, at.start, at.size);
    }
    // " born 12 Mar 1821" after what, or nothing where the dates are not shown.
    static void dated(std::string& text, std::string_view what, const DateField& date, bool shown) {
        if (!shown) return;
        text += what;
        text += ' ';
        appendDate(text, date);
    }
    // The words, where the dates are shown, and the date.
    static void when(std::string& text, bool shown, std::string_view words, const DateField& date) {
        if (!shown) return;
        text += words;
        appendDate(text, date);
    }
    void sayOwnDates(std::string& text, const Finding& finding) const;
    void sayOldAge(std::string& text, const Finding& finding) const;
    void sayParentAge(std::string& text, const Finding& finding) const;
    void sayBornAfterDeath(std::string& text, const Finding& finding) const;
    void sayMarriageDate(std::string& text, const Finding& finding) const;
    void sayDuplicate(std::string& text, const Finding& finding) const;
    void sayDamage(std::string& text, const Finding& finding) const;
};

namespace {

// Everything the checks read, read once: each record, and the people kept
// private.
class Checker {
public:
    // family and options are kept by reference and must outlive the Checker.
    Checker(FamilyNavigator& family, const CheckOptions& options) : family(family), options(options) {
        const std::int32_t count = family.counts().individualCount;
        // One element more than the count, for the unused 0; a negative count is taken as no
        // individuals.
        people.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
        dates.resize(people.size());
        for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
            const IndividualRecord& one = people[static_cast<std::size_t>(rin)] = family.individual(rin);
            dates[static_cast<std::size_t>(rin)] = {checkedDate(one.birth.date), checkedDate(one.christening.date),
                                                    checkedDate(one.death.date), checkedDate(one.burial.date)};
        }
        // The mask governs what is said, not what is compared: the checks use the full dates of
        // the living too, and the sentences then leave those dates out. Without privateLivingOn
        // the mask stays as it was constructed.
        if (options.privateLivingOn) mask = privacyMask(family, *options.privateLivingOn, true);
    }

    // To be called once: it moves the findings, records and mask out of this object.
    DatabaseFindings run();

private:
    // The count must be tested first, since a damaged link may hold a number that is no index of
    // people. A deleted record counts as absent.
    bool present(std::int32_t rin) const {
        return family.individualInCount(rin) && !isDeleted(people[static_cast<std::size_t>(rin)]);
    }
    const IndividualRecord& person(std::int32_t rin) const { return people[static_cast<std::size_t>(rin)]; }
    // The birth, christening, death and burial as the checks compare them.
    const PersonDates& datesOf(std::int32_t rin) const { return dates[static_cast<std::size_t>(rin)]; }
    // "Anna WEBER (RIN 3)": the name by the mask, "Living WEBER" for one kept private.
    std::string nameOf(std::int32_t rin) const;
    // The finding, its others kept among all the findings' others.
    Finding made(CheckName check, std::int32_t rin, std::int32_t marriage, std::span<const std::int32_t> others,
                 std::int32_t years = 0) {
        // The others are appended to the shared list and the finding notes where they begin: with
        // 5 numbers in the list already, two others give a start of 5 and a count of 2. The span
        // is copied, so it may point at a caller's local variable.
        Finding finding;
        finding.check = check;
        finding.rin = rin;
        finding.marriage = marriage;
        finding.othersFrom = static_cast<std::uint32_t>(otherRins.size());
        finding.othersCount = static_cast<std::uint32_t>(others.size());
        otherRins.insert(otherRins.end(), others.begin(), others.end());
        finding.years = years;
        return finding;
    }
    void add(const Finding& finding) {
        // The others of a finding dropped here stay in the shared list unused; that shifts
        // nothing, as later findings take their start from the list's size.
        if (options.wants(finding.check)) findings.push_back(finding);
    }
    void add(CheckName check, std::int32_t rin, std::int32_t marriage = 0,
             std::initializer_list<std::int32_t> others = {}, std::int32_t years = 0) {
        // wants is asked before made, so a check that is switched off puts nothing in the shared
        // list.
        if (options.wants(check)) findings.push_back(made(check, rin, marriage, others, years));
    }
    // For others whose number is known only when running: a spouse who may be missing, or the rest
    // of a circle of ancestors.
    void add(CheckName check, std::int32_t rin, std::int32_t marriage, std::span<const std::int32_t> others) {
        if (options.wants(check)) findings.push_back(made(check, rin, marriage, others));
    }
    // Each person a finding names, named once.
    std::unique_ptr<FoundPeople> foundPeople();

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
    PrivacyMask mask;
    std::vector<Finding> findings;
    std::vector<std::int32_t> otherRins;  // the findings' others, one after another
    // Filled by the callback set in run while chains are followed, and turned into findings when
    // the walks are over.
    std::vector<Damage> damage;
    // This and the two members after it are working room, used again from one call to the next
    // instead of being made anew.
    std::vector<MarriageLink> marriageLinks;
    std::vector<ChildLink> childLinks;
    std::string notes;
    // Mothers' children with a full birth date: mother, date, child.
    std::vector<std::tuple<std::int32_t, CheckedDate, std::int32_t>> mothersChildren;
};

// Reads people and mask, so it must be called before foundPeople moves them away. The count is
// tested before the record is touched. For someone living the name is taken from the disclosed
// form of the record and not from the recorded one.
std::string Checker::nameOf(std::int32_t rin) const {
    const std::string rinText = "RIN " + std::to_string(rin);
    if (!family.individualInCount(rin)) return rinText;
    if (isDeleted(person(rin))) return deletedRecordName(rin);
    const bool living = mask.of(rin) == Disclosure::living;
    const IndividualRecord shown = living ? disclosed(person(rin), Disclosure::living) : person(rin);
    const std::string name = family.fullName(shown);
    return name.empty() ? "(no name) " + rinText : name + " (" + rinText + ")";
}

// Makes the names of the people the findings refer to, and hands over what the sentences need. It
// must run when findings is complete and still in place.
std::unique_ptr<FoundPeople> Checker::foundPeople() {
    auto found = std::make_unique<FoundPeople>();
    found->nameOfRin.resize(people.size());
    auto named = [&](std::int32_t rin) {
        if (rin < 1 || static_cast<std::size_t>(rin) >= people.size()) return;
        FoundPeople::NameAt& at = found->nameOfRin[static_cast<std::size_t>(rin)];
        // A person may stand in many findings; the name made for the first of them serves the
        // others.
        if (at.size != 0) return;
        const std::string name = nameOf(rin);
        at = {static_cast<std::uint32_t>(found->nameText.size()), static_cast<std::uint32_t>(name.size())};
        found->nameText += name;
    };
    for (const Finding& finding : findings) {
        named(finding.rin);
        for (std::int32_t other : std::span(otherRins).subspan(finding.othersFrom, finding.othersCount)) named(other);
    }
    // The moves come after the naming, which still reads all three: the others to know whom to
    // name, the records and the mask to make the names.
    found->otherRins = std::move(otherRins);
    found->people = std::move(people);
    found->mask = std::move(mask);
    found->marriageCount = family.counts().marriageCount;
    return found;
}

void Checker::checkOwnDates(std::int32_t rin) {
    const PersonDates& own = datesOf(rin);
    for (const OwnDateOrder& order : ownDateOrders) {
        const CheckedDate& later = own.*order.laterDate;
        const CheckedDate& earlier = own.*order.earlierDate;
        // The rows are tested independently, so one wrong date can give two findings: born 1821,
        // died 1880 and buried 1812 is both a burial before the death and a burial before the
        // birth.
        if (known(later) && known(earlier) && before(later, earlier)) add(order.check, rin);
    }
    // The burial stands in when the death has no known year. sayOldAge makes the same choice again
    // to pick its words and date, so the two must stay alike.
    const CheckedDate end = known(own.death) ? own.death : own.burial;
    if (known(own.birth) && known(end)) {
        const int age = yearsFrom(own.birth, end);
        // The limit itself is still allowed: with a maximum of 110, an age of 110 gives nothing
        // and 111 gives a finding.
        if (age > options.thresholds.maxAge) add(CheckName::oldAge, rin, 0, {}, age);
    }
    notes.clear();
    const IndividualRecord& one = person(rin);
    // The text is not used. The notes are read so that the navigator follows their chain and
    // reports damage in it.
    if (one.notesNo != 0) family.notesText(one.notesNo, rin, notes);
}

void Checker::checkParents(std::int32_t rin) {
    const IndividualRecord& child = person(rin);
    // Asked for before the birth is looked at, so that damaged links to the parents are reported
    // for a child without a birth year too.
    const Parents parents = family.parentsOf(child, rin);
    const CheckedDate& birth = datesOf(rin).birth;
    if (!known(birth)) return;
    const CheckThresholds& limits = options.thresholds;
    for (const bool isMother : {false, true}) {
        const std::int32_t parentRin = isMother ? parents.motherRin : parents.fatherRin;
        if (parentRin == 0 || !present(parentRin)) continue;
        const CheckedDate& parentBirth = datesOf(parentRin).birth;
        if (known(parentBirth)) {
            const int age = yearsFrom(parentBirth, birth);
            // At most one of the three is chosen for a parent. A parent born after the child has a
            // negative age and so falls under the lower limit. checkedAndSound stands for no
            // finding and is never added.
            const CheckName check = age < limits.minParentAge                ? CheckName::parentTooYoung
                                    : isMother && age > limits.maxMotherAge  ? CheckName::motherTooOld
                                    : !isMother && age > limits.maxFatherAge ? CheckName::fatherTooOld
                                                                             : CheckName::checkedAndSound;
            if (check != CheckName::checkedAndSound) {
                // The finding is the parent's, with the child as its other; the findings about a
                // parent's death further down are the child's, with the parent as the other.
                // sayParentAge and sayBornAfterDeath read them in those roles.
                add(check, parentRin, parents.marriageNo, {rin}, age);
            }
        }
        // A birth on the very day of the mother's death gives nothing, since before is strict. For
        // a father who died on 3 May 1850 the bound is 3 May 1851: a birth on that day passes and
        // one on 4 May is found.
        const CheckedDate& parentDeath = datesOf(parentRin).death;
        if (!known(parentDeath)) continue;
        // A child may be born months after the father's death, never after the mother's.
        const bool after = isMother ? before(parentDeath, birth) : before(monthsOn(parentDeath, 12), birth);
        if (!after) continue;
        add(isMother ? CheckName::bornAfterMotherDeath : CheckName::bornAfterFatherDeath, rin, parents.marriageNo,
            {parentRin});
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
        // A marriage before the birth would give a negative age, under the limit as well; shutting
        // it out here keeps one wrong date from being reported both as too young and as before the
        // birth.
        const bool tooYoung =
            known(birth) && !before(married, birth) && yearsFrom(birth, married) < options.thresholds.minMarriageAge;
        const bool beforeBirth = known(birth) && before(married, birth);
        const bool afterDeath = known(death) && before(death, married);
        if (!tooYoung && !beforeBirth && !afterDeath) continue;
        const std::int32_t spouseRin = link.spouseRin;
        // Empty when no spouse is recorded; sayMarriageDate then leaves the spouse out.
        const std::span<const std::int32_t> spouse(&spouseRin, spouseRin != 0 ? 1 : 0);
        // One finding serves up to two reports, so its spouse goes into the shared list once. The
        // check given here is set again before each add.
        Finding finding = made(CheckName::marriedTooYoung, rin, link.marriageNo, spouse);
        finding.marriageDate = link.marriage.marriage.date;
        if (tooYoung) {
            finding.check = CheckName::marriedTooYoung;
            finding.years = yearsFrom(birth, married);
            add(finding);
        }
        // The age belongs to the first report alone and must not be carried into the next ones.
        finding.years = 0;
        if (beforeBirth) {
            finding.check = CheckName::marriedBeforeBirth;
            add(finding);
        }
        if (afterDeath) {
            finding.check = CheckName::marriedAfterDeath;
            add(finding);
        }
    }
}

void Checker::checkMarriage(std::int32_t marriageNo) {
    const MarriageRecord marriage = family.marriage(marriageNo);
    const std::int32_t husband = marriage.husbandRin;
    const std::int32_t wife = marriage.wifeRin;
    // Being present implies a RIN within the count, which person and datesOf need below.
    const bool husbandHere = husband != 0 && present(husband);
    const bool wifeHere = wife != 0 && present(wife);
    if (husbandHere && person(husband).sexCode == 'F') {
        // Only a recorded F contradicts the husband's place, and only an M the wife's; another sex
        // code gives no finding. The spouse is named when there is a record to name.
        add(CheckName::roleSex, husband, marriageNo, std::span<const std::int32_t>(&wife, wifeHere ? 1 : 0));
    }
    if (wifeHere && person(wife).sexCode == 'M') {
        add(CheckName::roleSex, wife, marriageNo, std::span<const std::int32_t>(&husband, husbandHere ? 1 : 0));
    }
    if (husbandHere && wifeHere) {
        const CheckedDate& husbandBirth = datesOf(husband).birth;
        const CheckedDate& wifeBirth = datesOf(wife).birth;
        if (known(husbandBirth) && known(wifeBirth)) {
            // Counted from the earlier birth to the later, because yearsFrom takes off an
            // unfinished year in that direction: 12 Mar 1821 to 1 Mar 1831 gives 9, while counting
            // backwards would give 10.
            const int gap = std::abs(before(husbandBirth, wifeBirth) ? yearsFrom(husbandBirth, wifeBirth)
                                                                     : yearsFrom(wifeBirth, husbandBirth));
            if (gap > options.thresholds.maxSpouseGap) {
                // The finding is put under the husband whichever of the two is older; the sentence
                // relies on the wife being the other.
                add(CheckName::spouseAgeGap, husband, marriageNo, {wife}, gap);
            }
        }
    }
    // Walked before the wife is tested, so that damage in the chain is reported for marriages
    // without a wife as well.
    family.childChain(marriage.firstChildRin, marriageNo, childLinks, PastCount::end);
    if (!wifeHere) return;
    for (const ChildLink& child : childLinks) {
        // A child past the count has no element in dates, so this test must come before datesOf.
        if (child.pastCount || child.deleted) continue;
        const CheckedDate& birth = datesOf(child.rin).birth;
        // Just full dates are gathered: nine months cannot be measured from a year alone. The list
        // runs across marriages, so children a woman had with different husbands are compared too.
        if (birth.full) mothersChildren.emplace_back(wife, birth, child.rin);
    }
}

void Checker::checkChildrenClose() {
    if (!options.wants(CheckName::childrenClose)) return;
    // Sorts by mother, then date, then child, so that children born next to each other stand side
    // by side. The date's parts are compared one by one, which is a proper order here because the
    // list holds full dates only.
    std::sort(mothersChildren.begin(), mothersChildren.end(), [](const auto& a, const auto& b) {
        const CheckedDate& da = std::get<1>(a);
        const CheckedDate& db = std::get<1>(b);
        return std::tie(std::get<0>(a), da.year, da.month, da.day, std::get<2>(a)) <
               std::tie(std::get<0>(b), db.year, db.month, db.day, std::get<2>(b));
    });
    // Neighbours alone are compared: births on 1 Jan, 1 May and 1 Sep of one year give the first
    // pair and the second pair, but not the first with the third.
    for (std::size_t i = 1; i < mothersChildren.size(); ++i) {
        const auto& [mother, firstDate, first] = mothersChildren[i - 1];
        const auto& [sameMother, secondDate, second] = mothersChildren[i];
        if (mother != sameMother) continue;
        // The list is sorted, so a second date that is not later is the same day: twins, or one
        // child listed twice.
        const bool sameDay = !before(firstDate, secondDate);
        // Exactly nine months is allowed: after a birth on 10 Mar 1820 the bound is 10 Dec 1820,
        // so 9 Dec is found and 10 Dec is not.
        if (sameDay || !before(secondDate, monthsOn(firstDate, 9))) continue;
        add(CheckName::childrenClose, mother, 0, {first, second});
    }
}

// The lines of parents that come back to themselves: a walk up from each
// person not yet walked, one parent at a time, holding the line it is on; a
// parent on that line closes a circle, named once, from its lowest RIN.
void Checker::checkOwnAncestors() {
    if (!options.wants(CheckName::ownAncestor)) return;
    const std::size_t count = people.size();
    // A person goes from unwalked to onLine when entered and to walked when both parents have been
    // followed. Nobody is entered twice, so the walk ends even where the links run in a circle.
    enum : std::uint8_t { unwalked, onLine, walked };
    std::vector<std::uint8_t> state(count, unwalked);
    // The parents of each RIN, husband first, 0 for none. Filled beforehand so that each marriage
    // is not read again during the walk.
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
    // The line is a vector of its own instead of a recursion, so a very long line of ancestors
    // does not use up the call stack.
    std::vector<Step> line;
    for (std::size_t start = 1; start < count; ++start) {
        if (state[start] != unwalked) continue;
        line.push_back({static_cast<std::int32_t>(start), 0});
        state[start] = onLine;
        while (!line.empty()) {
            Step& step = line.back();
            // Both parents are done, so the person leaves the line and the walk goes on with the
            // child below, at the side noted there.
            if (step.nextSide == 2) {
                state[static_cast<std::size_t>(step.rin)] = walked;
                line.pop_back();
                continue;
            }
            // The side is moved on before the parent is looked at, so that coming back to this
            // person takes the other parent. step refers into line and must not be used after the
            // push_back below, which may move the elements.
            const std::int32_t parent = parentsOf[static_cast<std::size_t>(step.rin)][step.nextSide++];
            if (parent == 0) continue;
            const auto parentAt = static_cast<std::size_t>(parent);
            if (state[parentAt] == unwalked) {
                state[parentAt] = onLine;
                line.push_back({parent, 0});
            } else if (state[parentAt] == onLine) {
                // Only the part of the line from the parent upwards is the circle. With 4, 9, 2, 7
                // on the line and 9 a parent of 7, it is 9, 2, 7, turned to 2, 7, 9: a finding of
                // RIN 2 with 7 and 9 as others. RIN 4 merely leads to it.
                std::vector<std::int32_t> circle;
                auto from = std::find_if(line.begin(), line.end(), [parent](const Step& s) { return s.rin == parent; });
                for (auto at = from; at != line.end(); ++at) circle.push_back(at->rin);
                // Said from its lowest RIN, going up the line from there.
                std::rotate(circle.begin(), std::min_element(circle.begin(), circle.end()), circle.end());
                // Someone recorded as their own parent makes a circle of one, and a finding
                // without others.
                add(CheckName::ownAncestor, circle.front(), 0, {circle.begin() + 1, circle.end()});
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
    // Gives 0 for no reference and for a text that folds to nothing, so 0 means no name. Other
    // texts are numbered from 1 in the order first met, and references whose texts fold alike
    // share one number.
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
        // The surname's number comes first and the given names follow, with 0 in the unused
        // places.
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
        // Given names are closed up over gaps: Anna and Maria in the first and third fields give
        // the same key as in the first and second. Their order still counts, so Maria Anna is
        // another name.
        for (std::int16_t ref : {one.given1Ref, one.given2Ref, one.given3Ref}) {
            if (const std::int32_t number = foldedNumber(ref)) key.name[given++] = number;
        }
        // A record of no name is nobody to match.
        if (key.name == std::array<std::int32_t, 4>{}) continue;
        keyed.push_back(key);
    }
    // Brings equal names together, those without a birth year (0) ahead of the rest, then by
    // rising year; both breaks below depend on it.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.name, a.birthYear, a.rin) < std::tie(b.name, b.birthYear, b.rin);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        for (std::size_t j = i + 1; j < keyed.size() && keyed[j].name == keyed[i].name; ++j) {
            const int yearA = keyed[i].birthYear;
            const int yearB = keyed[j].birthYear;
            if ((yearA == 0) != (yearB == 0)) break;  // the years sort after those without
            // Later records are at least as far off, so the search for this one can stop. With
            // 1820, 1821 and 1823, the first ends at 1823, which is 3 years on, and the second is
            // still paired with it.
            if (yearA != 0 && yearB - yearA > 2) break;
            // The sort is by year, so either may have the lower RIN; choosing it here puts the
            // finding under the lower one.
            const std::int32_t low = std::min(keyed[i].rin, keyed[j].rin);
            const std::int32_t high = std::max(keyed[i].rin, keyed[j].rin);
            const IndividualRecord& a = person(low);
            const IndividualRecord& b = person(high);
            // The same parents' marriage and the same birth date mean twins. The date must be
            // given, as two empty dates would also be equal. The loop then goes on to the next,
            // which may still be a match.
            const bool twins = a.parentsMarriageNo != 0 && a.parentsMarriageNo == b.parentsMarriageNo &&
                               dateGiven(a.birth.date) && a.birth.date == b.birth.date;
            if (twins) continue;
            add(CheckName::possibleDuplicate, low, 0, {high});
        }
    }
}

void Checker::addDamage(const Damage& found) {
    // For links other than children, from is a RIN; for children it is a marriage number and is
    // replaced below.
    std::int32_t rin = found.from;
    std::int32_t marriage = 0;
    switch (found.link) {
    case Damage::Link::children: {
        // The chain is a marriage's: the finding is the husband's, or the wife's.
        const MarriageRecord record = family.marriage(found.from);
        rin = record.husbandRin;
        if (rin == 0 || !family.individualInCount(rin)) rin = record.wifeRin;
        // With neither husband nor wife within the count the finding belongs to nobody, RIN 0,
        // which sorts first; sayDamage then leaves out the name.
        if (!family.individualInCount(rin)) rin = 0;
        marriage = found.from;
        break;
    }
    case Damage::Link::parents:
    case Damage::Link::marriages: marriage = found.to; break;
    case Damage::Link::father:
    // These links are read through the parents' marriage, so the finding names that marriage.
    case Damage::Link::mother: marriage = person(found.from).parentsMarriageNo; break;
    case Damage::Link::spouse:
    case Damage::Link::notes: break;
    }
    // A link to a person has them among the others.
    const bool toPerson = found.link != Damage::Link::parents && found.link != Damage::Link::marriages &&
                          found.link != Damage::Link::notes;
    Finding finding =
        made(CheckName::brokenLink, rin, marriage, std::span<const std::int32_t>(&found.to, toPerson ? 1 : 0));
    // The damage is kept whole because sayDamage needs its kind and both its ends.
    finding.damage = found;
    add(finding);
}

DatabaseFindings Checker::run() {
    // Must be set before the walks, for damage is reported while they follow the links. The walks
    // therefore run whole whichever checks are wanted, and add drops what is not.
    family.reportDamageTo([this](const Damage& found) { damage.push_back(found); });
    for (std::size_t rin = 1; rin < people.size(); ++rin) {
        // A deleted record is not checked itself, nor are its links followed from here.
        if (isDeleted(people[rin])) continue;
        const auto at = static_cast<std::int32_t>(rin);
        checkOwnDates(at);
        checkParents(at);
        checkMarriagesOf(at);
    }
    for (std::int32_t marriageNo = 1; marriageNo <= family.counts().marriageCount && marriageNo > 0; ++marriageNo)
        checkMarriage(marriageNo);
    // Ended before addDamage, which reads marriages again, and before this Checker goes away: the
    // callback holds a pointer to it, and the navigator lives on.
    family.reportDamageTo({});
    if (options.wants(CheckName::brokenLink)) {
        for (const Damage& found : damage) addDamage(found);
    }
    // Needs the list that checkMarriage filled above, so it cannot come before the marriages.
    checkChildrenClose();
    checkOwnAncestors();
    checkDuplicates();
    // The keys sorted rather than the findings (a database of near names has
    // hundreds of thousands); the place found in last keeps findings of one
    // key in the order they were found.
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
    // Within one person the findings follow the order of the CheckName values, and then the
    // marriage.
    std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.rin, a.check, a.marriage, a.found) < std::tie(b.rin, b.check, b.marriage, b.found);
    });
    std::vector<Finding> sorted;
    sorted.reserve(findings.size());
    // Findings can change places freely, as their others are found by a position in the shared
    // list.
    for (const Placed& placed : order) sorted.push_back(findings[placed.found]);
    findings = std::move(sorted);
    // Reads findings to know whom to name, so it has to come before they are moved into the
    // result.
    std::unique_ptr<FoundPeople> found = foundPeople();
    return {std::move(findings), std::move(found)};
}

}  // namespace

// Appends one sentence, without a full stop, to what text already holds. Each case reads others in
// the number and order in which the check stored them, so a change on either side needs the other
// changed too.
void FoundPeople::appendSentence(std::string& text, const Finding& finding) const {
    switch (finding.check) {
    case CheckName::deathBeforeBirth:
    case CheckName::burialBeforeDeath:
    case CheckName::christeningBeforeBirth:
    case CheckName::burialBeforeBirth: sayOwnDates(text, finding); return;
    case CheckName::oldAge: sayOldAge(text, finding); return;
    case CheckName::parentTooYoung:
    case CheckName::motherTooOld:
    case CheckName::fatherTooOld: sayParentAge(text, finding); return;
    case CheckName::bornAfterMotherDeath:
    case CheckName::bornAfterFatherDeath: sayBornAfterDeath(text, finding); return;
    case CheckName::marriedTooYoung:
    case CheckName::marriedBeforeBirth:
    case CheckName::marriedAfterDeath: sayMarriageDate(text, finding); return;
    case CheckName::childrenClose: {
        const std::int32_t mother = finding.rin;
        const std::int32_t first = others(finding)[0];
        const std::int32_t second = others(finding)[1];
        // One living person among those named holds back the dates of them all.
        const bool shown = !living(mother) && !living(first) && !living(second);
        name(text, mother);
        text += ": the children ";
        name(text, first);
        when(text, shown, ", born ", person(first).birth.date);
        text += ", and ";
        name(text, second);
        when(text, shown, ", born ", person(second).birth.date);
        text += ", were born less than 9 months apart";
        return;
    }
    case CheckName::spouseAgeGap: {
        const std::int32_t husband = finding.rin;
        const std::int32_t wife = others(finding)[0];
        // If just one date were left out, the other together with the years apart would nearly
        // give it away, so both go.
        const bool shown = !living(husband) && !living(wife);
        name(text, husband);
        dated(text, ", born", person(husband).birth.date, shown);
        text += ", and the wife ";
        name(text, wife);
        dated(text, ", born", person(wife).birth.date, shown);
        text += ", are ";
        appendNumber(text, finding.years);
        text += " years apart in age";
        return;
    }
    case CheckName::roleSex: {
        // Only one of the two can be wrong of one person: the sex says which.
        const bool asHusband = person(finding.rin).sexCode == 'F';
        name(text, finding.rin);
        text += asHusband ? " is the husband of marriage " : " is the wife of marriage ";
        appendNumber(text, finding.marriage);
        text += asHusband ? " but is recorded as female" : " but is recorded as male";
        return;
    }
    case CheckName::ownAncestor:
        name(text, finding.rin);
        text += " is their own ancestor: the line of parents RIN ";
        appendNumber(text, finding.rin);
        // The others already stand in the order up the line: for RIN 2 with 7 and 9 the sentence
        // reads "RIN 2, 7, 9 comes back to RIN 2".
        for (std::int32_t rin : others(finding)) {
            text += ", ";
            appendNumber(text, rin);
        }
        text += " comes back to RIN ";
        appendNumber(text, finding.rin);
        return;
    case CheckName::brokenLink: sayDamage(text, finding); return;
    case CheckName::possibleDuplicate: sayDuplicate(text, finding); return;
    // No finding is made with this value; checkParents uses it for a parent with nothing to
    // report.
    case CheckName::checkedAndSound: return;
    }
}

void FoundPeople::sayOwnDates(std::string& text, const Finding& finding) const {
    const OwnDateOrder& order = ownDateOrder(finding.check);
    const IndividualRecord& one = person(finding.rin);
    const bool shown = !living(finding.rin);
    name(text, finding.rin);
    text += ": the ";
    text += order.laterName;
    when(text, shown, " (", (one.*order.laterEvent).date);
    if (shown) text += ')';
    text += " is before the ";
    text += order.earlierName;
    when(text, shown, " (", (one.*order.earlierEvent).date);
    if (shown) text += ')';
}

void FoundPeople::sayOldAge(std::string& text, const Finding& finding) const {
    const IndividualRecord& one = person(finding.rin);
    const bool shown = !living(finding.rin);
    // The same choice as in checkOwnDates: the age was counted to the burial just when the death
    // has no known year.
    const bool byBurial = knownYear(one.death.date) == 0;
    name(text, finding.rin);
    text += " was ";
    appendNumber(text, finding.years);
    text += byBurial ? " years old at burial" : " years old at death";
    if (!shown) return;
    text += " (born ";
    appendDate(text, one.birth.date);
    text += byBurial ? ", buried " : ", died ";
    appendDate(text, byBurial ? one.burial.date : one.death.date);
    text += ')';
}

void FoundPeople::sayParentAge(std::string& text, const Finding& finding) const {
    const std::int32_t parent = finding.rin;
    const std::int32_t child = others(finding)[0];
    const bool shown = !living(child) && !living(parent);
    name(text, parent);
    when(text, shown, ", born ", person(parent).birth.date);
    // The comma closes the part opened by ", born"; without the dates there is no such part and it
    // would stand alone. The age is said in either case.
    text += shown ? ", was " : " was ";
    appendNumber(text, finding.years);
    text += " at the birth of the child ";
    name(text, child);
    when(text, shown, ", born ", person(child).birth.date);
}

void FoundPeople::sayBornAfterDeath(std::string& text, const Finding& finding) const {
    const std::int32_t child = finding.rin;
    const std::int32_t parent = others(finding)[0];
    const bool isMother = finding.check == CheckName::bornAfterMotherDeath;
    const bool shown = !living(child) && !living(parent);
    name(text, child);
    when(text, shown, ", born ", person(child).birth.date);
    text += shown ? ", was born " : " was born ";
    text += isMother ? "after the death of the mother " : "more than a year after the death of the father ";
    name(text, parent);
    when(text, shown, ", died ", person(parent).death.date);
}

void FoundPeople::sayMarriageDate(std::string& text, const Finding& finding) const {
    const std::int32_t rin = finding.rin;
    const IndividualRecord& one = person(rin);
    const std::int32_t spouse = finding.othersCount == 0 ? 0 : others(finding)[0];
    const bool shown = !living(rin) && (spouse == 0 || !living(spouse));
    auto marriage = [&] {
        text += "the marriage";
        dated(text, " of", finding.marriageDate, shown);
        // A spouse whose RIN is past the count has no record to be named from, so the sentence
        // says the marriage without them.
        if (spouse != 0 && inCount(spouse)) {
            text += " to ";
            name(text, spouse);
        }
    };
    name(text, rin);
    switch (finding.check) {
    case CheckName::marriedTooYoung:
        dated(text, ", born", one.birth.date, shown);
        text += shown ? ", was " : " was ";
        appendNumber(text, finding.years);
        text += " at ";
        marriage();
        return;
    case CheckName::marriedBeforeBirth:
        dated(text, ", born", one.birth.date, shown);
        text += ": ";
        marriage();
        text += " is before the birth";
        return;
    // Reached for marriedAfterDeath, the last of the three checks that appendSentence sends here.
    default:
        dated(text, ", died", one.death.date, shown);
        text += ": ";
        marriage();
        text += " is after the death";
        return;
    }
}

void FoundPeople::sayDuplicate(std::string& text, const Finding& finding) const {
    const std::int32_t low = finding.rin;
    const std::int32_t high = others(finding)[0];
    const bool shown = !living(low) && !living(high);
    // The pair's birth years are both known or both missing.
    const bool withYears = knownYear(person(low).birth.date) != 0;
    name(text, low);
    text += " and ";
    name(text, high);
    text += " may be one person: the same names, ";
    // The reason for the match is still given when the dates are held back: that both births are
    // without a year, or that they lie within 2 years.
    if (!withYears) {
        text += "neither with a birth year";
    } else if (!shown) {
        text += "born within 2 years";
    } else {
        text += "born ";
        appendDate(text, person(low).birth.date);
        text += " and ";
        appendDate(text, person(high).birth.date);
    }
}

void FoundPeople::sayDamage(std::string& text, const Finding& finding) const {
    const Damage& found = finding.damage;
    const bool deleted = found.kind == Damage::Kind::deleted;
    const bool returns = found.kind == Damage::Kind::chainReturns;
    auto pastCount = [&](const char* what, std::int32_t count) {
        text += "past the ";
        text += what;
        text += " count (";
        appendNumber(text, count);
        text += ')';
    };
    // Dealt with first because from is a marriage number here; the naming further down would take
    // it for a RIN and name an unrelated person.
    if (found.link == Damage::Link::children) {
        if (finding.rin != 0) {
            name(text, finding.rin);
            text += ": ";
        }
        // Two shapes of sentence: "the chain of children of marriage 5 comes back to RIN 12", or
        // "child RIN 40 of marriage 5 is past the individual count (30)".
        text += returns ? "the chain of children of marriage " : "child RIN ";
        if (!returns) {
            appendNumber(text, found.to);
            text += " of marriage ";
        }
        appendNumber(text, found.from);
        if (returns) {
            text += " comes back to RIN ";
            appendNumber(text, found.to);
        } else if (deleted) {
            text += " is a deleted record";
        } else {
            text += " is ";
            pastCount("individual", individualCount());
        }
        return;
    }
    name(text, found.from);
    text += ": ";
    switch (found.link) {
    case Damage::Link::parents:
        text += "the parents' marriage ";
        appendNumber(text, found.to);
        text += " is ";
        pastCount("marriage", marriageCount);
        return;
    case Damage::Link::father:
    case Damage::Link::mother:
    case Damage::Link::spouse:
        text += found.link == Damage::Link::father   ? "the father, RIN "
                : found.link == Damage::Link::mother ? "the mother, RIN "
                                                     : "a spouse, RIN ";
        appendNumber(text, found.to);
        text += ", is ";
        if (deleted) {
            text += "a deleted record";
        } else {
            pastCount("individual", individualCount());
        }
        return;
    case Damage::Link::marriages:
        if (returns) {
            text += "the chain of marriages comes back to marriage ";
            appendNumber(text, found.to);
        } else {
            text += "marriage ";
            appendNumber(text, found.to);
            text += " of the chain of marriages is ";
            pastCount("marriage", marriageCount);
        }
        return;
    case Damage::Link::notes:
        text += "the chain of notes comes back to notes record ";
        appendNumber(text, found.to);
        return;
    // Already said and returned from above; the case is here to complete the switch.
    case Damage::Link::children: return;
    }
}

DatabaseFindings::DatabaseFindings(std::vector<Finding> findings, std::unique_ptr<const FoundPeople> people)
    : findings(std::move(findings)), people(std::move(people)) {}
DatabaseFindings::DatabaseFindings(DatabaseFindings&&) noexcept = default;
DatabaseFindings& DatabaseFindings::operator=(DatabaseFindings&&) noexcept = default;
// The destructor and the moves are defined here, where FoundPeople is a complete type, since a
// unique_ptr needs that to delete what it owns.
DatabaseFindings::~DatabaseFindings() = default;

// The finding must be one of this object's own: its start and count mean nothing in another
// result's list. An object that was moved from has no people left to ask.
void DatabaseFindings::appendMessage(std::string& text, const Finding& finding) const {
    people->appendSentence(text, finding);
}

// The view ends with this object, or when it is moved over.
std::span<const std::int32_t> DatabaseFindings::others(const Finding& finding) const { return people->others(finding); }

std::string DatabaseFindings::message(const Finding& finding) const {
    std::string text;
    appendMessage(text, finding);
    return text;
}

std::span<const CheckListing> checkList() { return checks; }

// Indexes without a test, so check must be one that the table lists.
const CheckListing& listedCheck(CheckName check) { return checks[static_cast<std::size_t>(check)]; }

// The name must match in full and in case; an unknown one gives nullopt, which leaves the
// complaint to the caller.
std::optional<CheckName> checkOfName(std::string_view name) {
    for (const CheckListing& listing : checks) {
        if (listing.name == name) return listing.check;
    }
    return std::nullopt;
}

DatabaseFindings checkDatabase(FamilyNavigator& family, const CheckOptions& options) {
    // The checks read every record as recorded; the names of the living are
    // kept private by the checker's own mask.
    Checker checker(family, options);
    // The Checker ends with this call, so what the result needs has been moved out of it by run.
    return checker.run();
}
