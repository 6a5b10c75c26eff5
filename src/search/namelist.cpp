#include "search/namelist.h"

#include "database/datefield.h"

#include <algorithm>
#include <array>

const NameText& NameTexts::text(std::int16_t ref) {
    std::uint32_t& slot = slots[static_cast<std::uint16_t>(ref)];
    if (slot == 0) {
        NameText& text = texts.emplace_back();
        text.text = family.text(ref);
        text.folded = foldForMatching(text.text);
        text.soundex = soundexCode(text.text);
        slot = static_cast<std::uint32_t>(texts.size());
    }
    return texts[slot - 1];
}

namespace {

std::array<std::int16_t, 3> givenRefs(const IndividualRecord& individual) {
    return {individual.given1Ref, individual.given2Ref, individual.given3Ref};
}

}  // namespace

void readNameKeys(const IndividualRecord& individual, NameTexts& texts, NameKeys& keys) {
    const NameText& surname = texts.text(individual.surnameRef);
    keys.words.assign(1, ' ').append(surname.folded);
    for (std::int16_t ref : givenRefs(individual)) {
        if (const NameText& given = texts.text(ref); !given.folded.empty())
            keys.words.append(1, ' ').append(given.folded);
    }
    keys.soundex = surname.soundex;
    keys.birthYear = unpackDate(individual.birth.date).year;
    keys.deathYear = unpackDate(individual.death.date).year;
}

namespace {

NameListEntry nameListEntry(std::int32_t rin, const IndividualRecord& individual, NameTexts& texts) {
    NameListEntry entry;
    entry.rin = rin;
    const NameText& surname = texts.text(individual.surnameRef);
    entry.surname = surname.text;
    entry.sortKey = surname.folded + '\0';
    for (std::int16_t ref : givenRefs(individual)) {
        const NameText& given = texts.text(ref);
        if (given.text.empty()) continue;
        if (!entry.givenNames.empty()) {
            entry.givenNames += ' ';
            entry.sortKey += ' ';
        }
        entry.givenNames += given.text;
        entry.sortKey += given.folded;
    }
    entry.birthYear = unpackDate(individual.birth.date).year;
    entry.deathYear = unpackDate(individual.death.date).year;
    entry.sex = individual.sexCode == 0 ? ' ' : individual.sexCode;
    return entry;
}

}  // namespace

NameList buildNameList(const FamilyNavigator& family) {
    std::vector<std::pair<NameListEntry, NameKeys>> listed;
    NameTexts texts(family);
    const std::int32_t count = family.counts().individualCount;
    listed.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t rin = 1; rin <= count && rin > 0; ++rin) {
        IndividualRecord individual = family.individual(rin);
        if (isDeleted(individual)) continue;
        auto& [entry, keys] = listed.emplace_back(nameListEntry(rin, individual, texts), NameKeys{});
        readNameKeys(individual, texts, keys);
    }
    // The entries' places sorted, not the entries: nothing is moved twice.
    std::vector<std::uint32_t> order(listed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&listed](std::uint32_t a, std::uint32_t b) {
        const NameListEntry& first = listed[a].first;
        const NameListEntry& second = listed[b].first;
        return std::tie(first.sortKey, first.birthYear, first.rin) <
               std::tie(second.sortKey, second.birthYear, second.rin);
    });
    NameList list;
    list.entries.reserve(listed.size());
    list.keys.reserve(listed.size());
    for (std::uint32_t place : order) {
        auto& [entry, keys] = listed[place];
        ListedKeys held;
        held.wordsStart = static_cast<std::uint32_t>(list.words.size());
        held.wordsLength = static_cast<std::uint32_t>(keys.words.size());
        std::copy_n(keys.soundex.begin(), std::min(keys.soundex.size(), held.soundex.size()), held.soundex.begin());
        held.birthYear = static_cast<std::int16_t>(keys.birthYear);
        held.deathYear = static_cast<std::int16_t>(keys.deathYear);
        list.words += keys.words;
        list.keys.push_back(held);
        list.entries.push_back(std::move(entry));
    }
    return list;
}

void filterNameList(const NameList& list, const NameQuery& query, std::vector<std::size_t>& matches) {
    matches.clear();
    const std::string_view words = list.words;
    for (std::size_t i = 0; i < list.keys.size(); ++i) {
        const ListedKeys& keys = list.keys[i];
        const std::string_view soundex(keys.soundex.data(), keys.soundex[0] == '\0' ? 0 : keys.soundex.size());
        if (query.empty() || matchesQuery(words.substr(keys.wordsStart, keys.wordsLength), soundex, keys.birthYear,
                                          keys.deathYear, query)) {
            matches.push_back(i);
        }
    }
}

std::string yearsText(int birthYear, int deathYear) {
    if (birthYear != 0 && deathYear != 0) return std::to_string(birthYear) + "-" + std::to_string(deathYear);
    if (birthYear != 0) return "b. " + std::to_string(birthYear);
    if (deathYear != 0) return "d. " + std::to_string(deathYear);
    return "";
}
