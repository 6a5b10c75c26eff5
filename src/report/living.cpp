/*
 * Decides for each record of the database what an export may disclose, and supplies the moment
 * that decision is measured against. Dates are reduced to the latest day they can mean, then
 * compared with the export's day. The mask is made in two passes: the first reads each record's
 * signs into a table indexed by RIN, the second decides each person from that table. Only a person
 * without dates sends the second pass to the parents, spouses and children, whose signs must
 * therefore all be there already.
 */
#include "report/living.h"

#include "platform/hostsystem.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>

std::optional<CalendarMoment> epochMoment(std::string_view epoch) {
    using namespace std::chrono;
    // The calendar of the standard library, not the system's: it reaches
    // 9999 wherever the program runs.
    constexpr sys_seconds firstMoment = sys_days{year{1900} / January / 1};
    constexpr sys_seconds lastMoment = sys_days{year{10000} / January / 1} - seconds{1};
    // Digits, with a minus before them for a moment before 1970.
    const std::string_view digits = epoch.starts_with('-') ? epoch.substr(1) : epoch;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t count = 0;
    const std::from_chars_result read = std::from_chars(epoch.data(), epoch.data() + epoch.size(), count);
    // A number too long for 64 bits comes back as an error in ec. Both bounds are themselves
    // accepted: -2208988800 is the first second of 1900, and -2208988801 is refused.
    if (read.ec != std::errc{} || read.ptr != epoch.data() + epoch.size() ||
        count < firstMoment.time_since_epoch().count() || count > lastMoment.time_since_epoch().count())
        return std::nullopt;
    const sys_seconds moment{seconds{count}};
    // floor goes down before 1970 too, so the time of day is never negative: -1 gives 31 December
    // 1969 and 23:59:59, where truncation would give 1 January 1970 less a second.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{moment - day};
    return CalendarMoment{{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                           static_cast<int>(static_cast<unsigned>(date.day()))},
                          static_cast<int>(time.hours().count()),
                          static_cast<int>(time.minutes().count()),
                          static_cast<int>(time.seconds().count())};
}

ExportMoment exportMoment() {
    ExportMoment moment;
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch != nullptr && *epoch != '\0') {
        if (std::optional<CalendarMoment> given = epochMoment(epoch)) {
            moment.moment = *given;
            moment.utc = *given;
            return moment;
        }
        moment.refusedEpoch = epoch;
    }
    const std::time_t seconds = std::time(nullptr);
    const std::tm now = localCalendarTime(seconds);
    moment.moment = {{now.tm_year + 1900, now.tm_mon + 1, now.tm_mday}, now.tm_hour, now.tm_min, now.tm_sec};
    // A clock outside the years epochMoment takes leaves the local time standing for UTC.
    moment.utc = epochMoment(std::to_string(seconds)).value_or(moment.moment);
    return moment;
}

std::optional<CalendarDay> latestDayOf(const DateField& date) {
    const int year = knownYear(date);
    if (year == 0) return std::nullopt;
    const DateParts parts = unpackDate(date);
    // Day 31 of any month is past each of its days and before the next month.
    return CalendarDay{year + parts.secondYearOffset, parts.monthCode == 0 ? 12 : parts.monthCode,
                       parts.day == 0 ? 31 : parts.day};
}

bool dateGiven(const DateField& date) {
    const DateParts parts = unpackDate(date);
    // Tested first, so that a month code above 24 makes the whole date not given, even with a year
    // beside it.
    if (parts.monthCode > 24) return false;
    return parts.year != 0 || parts.monthCode != 0 || parts.day != 0;
}

bool withinLivingYears(const DateField& date, CalendarDay day) {
    std::optional<CalendarDay> latest = latestDayOf(date);
    if (!latest) return false;
    // The sum need not be a real day, as it is only compared field by field. A bare 1915 becomes
    // 31 December 2025: within the years on 30 December 2025, no longer on the 31st. A date after
    // the export's day is within them too.
    latest->year += livingYears;
    return day < *latest;
}

namespace {

// A place alone is enough, so a burial with a place and no date still marks the person dead.
bool eventGiven(const EventEntry& event) {
    if (dateGiven(event.date)) return true;
    for (std::int16_t ref : event.placeRefs) {
        if (ref != 0) return true;
    }
    return false;
}

// What the rule reads of one record.
struct LivingSigns {
    bool deleted = false;
    bool dead = false;        // a death or a burial given
    bool bornWithin = false;  // born or christened within the living years
    bool undated = false;     // no date of any of the four events
};

LivingSigns signsOf(const IndividualRecord& individual, CalendarDay day) {
    LivingSigns signs;
    signs.deleted = isDeleted(individual);
    signs.dead = eventGiven(individual.death) || eventGiven(individual.burial);
    signs.bornWithin =
        withinLivingYears(individual.birth.date, day) || withinLivingYears(individual.christening.date, day);
    // Dates only: someone whose birth has just a place is still undated, and is judged by the
    // relatives.
    signs.undated = !dateGiven(individual.birth.date) && !dateGiven(individual.christening.date) &&
                    !dateGiven(individual.death.date) && !dateGiven(individual.burial.date);
    return signs;
}

}  // namespace

PrivacyMask privacyMask(FamilyNavigator& family, CalendarDay day, bool livingPrivate) {
    const std::int32_t count = family.counts().individualCount;
    // Slot 0 stays unused so that a RIN is its own index.
    const std::size_t slots = static_cast<std::size_t>(count > 0 ? count : 0) + 1;
    std::vector<LivingSigns> signs(slots);
    for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
        signs[static_cast<std::size_t>(rin)] = signsOf(family.individual(rin), day);
    }
    // The count is checked before the table is indexed, so a RIN outside it is simply no sign. A
    // relative's death does not matter here, and the signs are read rather than the mask, so the
    // result does not depend on the order of the RINs.
    const auto bornWithin = [&](std::int32_t rin) {
        return family.individualInCount(rin) && !signs[static_cast<std::size_t>(rin)].deleted &&
               signs[static_cast<std::size_t>(rin)].bornWithin;
    };

    PrivacyMask mask;
    mask.byRin.assign(slots, Disclosure::asRecorded);
    std::vector<MarriageLink> marriages;
    std::vector<ChildLink> children;
    for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
        const LivingSigns& own = signs[static_cast<std::size_t>(rin)];
        Disclosure& disclosure = mask.byRin[static_cast<std::size_t>(rin)];
        if (own.deleted) {
            // Set before livingPrivate is looked at, so deleted records are masked in either case.
            disclosure = Disclosure::linksOnly;
            continue;
        }
        if (!livingPrivate || own.dead) continue;
        bool living = own.bornWithin;
        // A dated person born too long ago is not made living by a recent child.
        if (!living && own.undated) {
            // The family's walks are the navigator's: bounded, and ended where
            // a chain comes round again.
            const IndividualRecord individual = family.individual(rin);
            const Parents parents = family.parentsOf(individual, rin);
            living = bornWithin(parents.fatherRin) || bornWithin(parents.motherRin);
            family.marriagesOf(individual, rin, marriages, PastCount::end);
            for (std::size_t i = 0; i < marriages.size() && !living; ++i) {
                const MarriageLink& marriage = marriages[i];
                if (marriage.pastCount) break;
                living = bornWithin(marriage.spouseRin);
                family.childChain(marriage.marriage.firstChildRin, marriage.marriageNo, children, PastCount::end);
                for (const ChildLink& child : children) living = living || (!child.pastCount && bornWithin(child.rin));
            }
        }
        if (living) disclosure = Disclosure::living;
    }
    return mask;
}
