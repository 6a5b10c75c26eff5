#include "search/namelist.h"

#include "database/datefield.h"

#include <algorithm>

const std::string& NameTexts::text(std::int16_t ref) {
    auto found = texts.find(ref);
    if (found == texts.end()) found = texts.emplace(ref, family.text(ref)).first;
    return found->second;
}

NameListEntry nameListEntry(std::int32_t rin, const IndividualRecord& individual, NameTexts& texts) {
    NameListEntry entry;
    entry.rin = rin;
    entry.surname = texts.text(individual.surnameRef);
    std::vector<std::string> given;
    for (std::int16_t ref : {individual.given1Ref, individual.given2Ref, individual.given3Ref}) {
        if (const std::string& name = texts.text(ref); !name.empty()) given.push_back(name);
    }
    for (const std::string& name : given) {
        if (!entry.givenNames.empty()) entry.givenNames += ' ';
        entry.givenNames += name;
    }
    entry.birthYear = unpackDate(individual.birth.date).year;
    entry.deathYear = unpackDate(individual.death.date).year;
    entry.sex = individual.sexCode == 0 ? ' ' : individual.sexCode;
    entry.keys = nameKeys(entry.surname, given, entry.birthYear, entry.deathYear);
    entry.sortKey = foldForMatching(entry.surname) + '\0' + foldForMatching(entry.givenNames);
    return entry;
}

NameList buildNameList(const FamilyNavigator& family) {
    NameList list;
    NameTexts texts(family);
    const std::int32_t count = family.counts().individualCount;
    list.entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
        IndividualRecord individual = family.individual(rin);
        if (isDeleted(individual)) continue;
        list.entries.push_back(nameListEntry(rin, individual, texts));
    }
    std::sort(list.entries.begin(), list.entries.end(), [](const NameListEntry& a, const NameListEntry& b) {
        return std::tie(a.sortKey, a.birthYear, a.rin) < std::tie(b.sortKey, b.birthYear, b.rin);
    });
    return list;
}

void filterNameList(const NameList& list, const NameQuery& query, std::vector<std::size_t>& matches) {
    matches.clear();
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (query.empty() || matchesQuery(list.entries[i].keys, query)) matches.push_back(i);
    }
}

std::string yearsText(int birthYear, int deathYear) {
    if (birthYear != 0 && deathYear != 0) return std::to_string(birthYear) + "-" + std::to_string(deathYear);
    if (birthYear != 0) return "b. " + std::to_string(birthYear);
    if (deathYear != 0) return "d. " + std::to_string(deathYear);
    return "";
}
