// The name list: everyone of a database who is not deleted, with the names
// and years matching needs, sorted by surname, given names and birth year
// (case and accents folded), and the entries a typed query leaves. Nothing
// here touches the screen.
#pragma once

#include "database/family.h"
#include "search/namematch.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct NameListEntry {
    std::int32_t rin = 0;
    std::string surname;     // as stored, code page 437
    std::string givenNames;  // the given names as stored, one blank between each two
    int birthYear = 0;       // 0 when there is none
    int deathYear = 0;
    char sex = ' ';
    NameKeys keys;
    std::string sortKey;  // the folded surname, a NUL, the folded given names
};

// Each text number's text read once and kept: most names stand on many records.
class NameTexts {
public:
    explicit NameTexts(const FamilyNavigator& family) : family(family) {}
    const std::string& text(std::int16_t ref);

private:
    const FamilyNavigator& family;
    std::unordered_map<std::int16_t, std::string> texts;
};

// The entry of one individual, its texts read through texts.
NameListEntry nameListEntry(std::int32_t rin, const IndividualRecord& individual, NameTexts& texts);

struct NameList {
    std::vector<NameListEntry> entries;
};

// Every individual from RIN 1 to the count that is not deleted, read through
// the family model, in the list's order.
NameList buildNameList(const FamilyNavigator& family);

// The entries (their indexes, in the list's order) that match the query;
// all of them for an empty query.
void filterNameList(const NameList& list, const NameQuery& query, std::vector<std::size_t>& matches);

// The years as the list shows them: "1819-1901", "b. 1840", "d. 1901", or blank.
std::string yearsText(int birthYear, int deathYear);
