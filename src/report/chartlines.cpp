#include "report/chartlines.h"

namespace {

std::string dateText(const DateParts& parts) {
    if (parts.monthCode > 12) return dateWord(parts.monthCode);
    std::string text;
    auto add = [&text](std::string_view part) {
        if (!text.empty()) text += ' ';
        text += part;
    };
    if (parts.year != 0) {
        if (parts.qualifier == qualifierBefore) add("BEF");
        if (parts.qualifier == qualifierAbout) add("ABT");
        if (parts.qualifier == qualifierAfter) add("AFT");
    }
    if (parts.day != 0) add(std::to_string(parts.day));
    if (parts.monthCode != 0) add(dateWord(parts.monthCode));
    if (parts.year != 0) {
        add(std::to_string(parts.year));
        if (parts.secondYearOffset != 0) text += "/" + std::to_string(parts.year + parts.secondYearOffset);
    }
    return text;
}

}  // namespace

std::string chartDate(const DateField& date) { return dateText(unpackDate(date)); }

std::string chartYear(const DateField& date) {
    DateParts parts = unpackDate(date);
    if (knownYear(date) != 0) {
        parts.day = 0;
        parts.monthCode = 0;
    }
    return dateText(parts);
}

std::string ChartPlaces::places(const std::array<std::int16_t, 4>& placeRefs) {
    std::string joined;
    for (std::int16_t placeRef : placeRefs) {
        if (placeRef <= 0) continue;
        const auto at = static_cast<std::size_t>(placeRef);
        if (at >= read.size()) {
            texts.resize(at + 1);
            read.resize(at + 1, false);
        }
        if (!read[at]) {
            texts[at] = family.text(placeRef);
            read[at] = true;
        }
        if (texts[at].empty()) continue;
        if (!joined.empty()) joined += ", ";
        joined += texts[at];
    }
    return joined;
}

std::string chartEvent(std::string_view abbreviation, const std::string& date, const std::string& places) {
    if (date.empty() && places.empty()) return "";
    std::string text(abbreviation);
    text += ' ';
    text += date;
    if (!date.empty() && !places.empty()) text += ", ";
    text += places;
    return text;
}
