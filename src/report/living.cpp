#include "report/living.h"

#include "database/lineage.h"
#include "platform/hostsystem.h"

#include <cctype>
#include <cstdlib>

std::tm exportCalendarTime() {
    std::time_t now = std::time(nullptr);
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    char* end = nullptr;
    long long seconds =
        epoch != nullptr && std::isdigit(static_cast<unsigned char>(*epoch)) ? std::strtoll(epoch, &end, 10) : -1;
    if (seconds >= 0 && end != nullptr && *end == '\0') return universalCalendarTime(static_cast<std::time_t>(seconds));
    return localCalendarTime(now);
}

CalendarDay exportDay() {
    const std::tm moment = exportCalendarTime();
    return {moment.tm_year + 1900, moment.tm_mon + 1, moment.tm_mday};
}

std::optional<CalendarDay> latestDayOf(const DateField& date) {
    const DateParts parts = unpackDate(date);
    if (parts.year == 0 || parts.monthCode > 12) return std::nullopt;
    // Day 31 of any month is past each of its days and before the next month.
    return CalendarDay{parts.year + parts.secondYearOffset, parts.monthCode == 0 ? 12 : parts.monthCode,
                       parts.day == 0 ? 31 : parts.day};
}

bool dateGiven(const DateField& date) {
    const DateParts parts = unpackDate(date);
    if (parts.monthCode > 24) return false;
    return parts.year != 0 || parts.monthCode != 0 || parts.day != 0;
}

bool withinLivingYears(const DateField& date, CalendarDay day) {
    std::optional<CalendarDay> latest = latestDayOf(date);
    if (!latest) return false;
    latest->year += livingYears;
    return day < *latest;
}

namespace {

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
    signs.undated = !dateGiven(individual.birth.date) && !dateGiven(individual.christening.date) &&
                    !dateGiven(individual.death.date) && !dateGiven(individual.burial.date);
    return signs;
}

}  // namespace

PrivacyMask privacyMask(FamilyNavigator& family, CalendarDay day, bool livingPrivate) {
    const std::int32_t count = family.counts().individualCount;
    const std::size_t slots = static_cast<std::size_t>(count > 0 ? count : 0) + 1;
    std::vector<LivingSigns> signs(slots);
    for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
        signs[static_cast<std::size_t>(rin)] = signsOf(family.individual(rin), day);
    }
    const auto bornWithin = [&](std::int32_t rin) {
        return family.individualInCount(rin) && !signs[static_cast<std::size_t>(rin)].deleted &&
               signs[static_cast<std::size_t>(rin)].bornWithin;
    };

    PrivacyMask mask;
    mask.byRin.assign(slots, Disclosure::asRecorded);
    for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
        const LivingSigns& own = signs[static_cast<std::size_t>(rin)];
        Disclosure& disclosure = mask.byRin[static_cast<std::size_t>(rin)];
        if (own.deleted) {
            disclosure = Disclosure::linksOnly;
            continue;
        }
        if (!livingPrivate || own.dead) continue;
        bool living = own.bornWithin;
        if (!living && own.undated) {
            // The family one generation each way, as the lineage walks meet
            // it: the parents, then each marriage's spouse and children.
            AncestorWalk parents(family, rin, 1);
            parents.walkGeneration();
            for (std::size_t at = 1; at < parents.placeCount() && !living; ++at) {
                living = bornWithin(parents.place(at).rin);
            }
            DescendantWalk descendants(family, rin, 1);
            for (std::optional<DescendantStep> step = descendants.next(); step && !living; step = descendants.next()) {
                if (step->kind == DescendantStep::Kind::marriage) {
                    living = bornWithin(step->marriage.spouseRin);
                } else if (step->kind == DescendantStep::Kind::person && step->generation == 1) {
                    living = bornWithin(step->rin);
                }
            }
        }
        if (living) disclosure = Disclosure::living;
    }
    return mask;
}
