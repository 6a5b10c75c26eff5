// The check of a whole database: impossible dates, unlikely ages, broken
// links and possible duplicates, each a finding about one person, in RIN
// order. Nothing here touches the screen.
#pragma once

#include "database/datefield.h"
#include "database/family.h"
#include "report/living.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class CheckName : std::uint8_t {
    deathBeforeBirth,
    burialBeforeDeath,
    christeningBeforeBirth,
    burialBeforeBirth,
    oldAge,
    parentTooYoung,
    motherTooOld,
    fatherTooOld,
    bornAfterMotherDeath,
    bornAfterFatherDeath,
    marriedTooYoung,
    marriedBeforeBirth,
    marriedAfterDeath,
    childrenClose,
    spouseAgeGap,
    roleSex,
    ownAncestor,
    brokenLink,
    possibleDuplicate,
    checkedAndSound,  // no check's: what a check finds where all is well
};
constexpr std::size_t checkCount = 19;

// A check's name as the command line and the findings give it, and what it
// finds, for the help.
struct CheckListing {
    CheckName check = CheckName::deathBeforeBirth;
    std::string_view name;
    std::string_view meaning;
};

// Every check, in the order the counts and the help list them.
std::span<const CheckListing> checkList();
const CheckListing& listedCheck(CheckName check);
std::optional<CheckName> checkOfName(std::string_view name);

// The ages the checks find unlikely, in years.
struct CheckThresholds {
    int maxAge = 110;         // old-age: alive at more
    int minParentAge = 13;    // parent-too-young: under it at a child's birth
    int maxMotherAge = 55;    // mother-too-old: over it
    int maxFatherAge = 80;    // father-too-old: over it
    int maxSpouseGap = 30;    // spouse-age-gap: more years between husband and wife
    int minMarriageAge = 13;  // married-too-young: under it at the marriage
};

struct CheckOptions {
    CheckThresholds thresholds;
    // The checks made; all of them when none is named.
    std::array<bool, checkCount> wanted{};
    bool allWanted = true;
    // The living, on this day, named as "Living SURNAME" with no dates.
    std::optional<CalendarDay> privateLivingOn;
    bool wants(CheckName check) const { return allWanted || wanted[static_cast<std::size_t>(check)]; }
};

// One finding: which check, about whom (rin, 0 where a damaged marriage has
// no partner), the marriage it is of (0 for none), where the other people it
// involves stand among all the findings' (DatabaseFindings::others), and
// what its sentence says besides their names and dates. A finding is a
// small value; its sentence is made where it is written or drawn
// (DatabaseFindings::appendMessage).
struct Finding {
    CheckName check = CheckName::deathBeforeBirth;
    std::int32_t rin = 0;
    std::int32_t marriage = 0;
    std::uint32_t othersFrom = 0;
    std::uint32_t othersCount = 0;
    std::int32_t years = 0;    // the age, or the years apart, the sentence gives
    DateField marriageDate{};  // of the marriage a married-* finding is about
    Damage damage;             // what a broken-link finding says is damaged
};

// What the sentences say of the people found: their names, each made once,
// and their dates as the check read them. Kept with the findings, so that
// no sentence needs the database again.
struct FoundPeople;

// The findings of one check of a database, in RIN order, and their
// sentences (code page 437), naming people by full name and RIN.
class DatabaseFindings {
public:
    DatabaseFindings(std::vector<Finding> findings, std::unique_ptr<const FoundPeople> people);
    DatabaseFindings(DatabaseFindings&&) noexcept;
    DatabaseFindings& operator=(DatabaseFindings&&) noexcept;
    DatabaseFindings(const DatabaseFindings&) = delete;
    DatabaseFindings& operator=(const DatabaseFindings&) = delete;
    ~DatabaseFindings();

    const std::vector<Finding>& all() const { return findings; }
    // The other people the finding involves, by RIN.
    std::span<const std::int32_t> others(const Finding& finding) const;
    // The finding's sentence, put at the end of text.
    void appendMessage(std::string& text, const Finding& finding) const;
    std::string message(const Finding& finding) const;

private:
    std::vector<Finding> findings;
    std::unique_ptr<const FoundPeople> people;
};

// Every finding of the checks asked for, in RIN order (then by the check
// list's order), read through the family model as recorded. A damaged
// database is checked all the same: its damage is the broken-link findings.
DatabaseFindings checkDatabase(FamilyNavigator& family, const CheckOptions& options);
