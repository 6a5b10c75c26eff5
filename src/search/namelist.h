// The name list: everyone of a database who is not deleted, with the names
// and years matching needs, sorted by surname, given names and birth year
// (case and accents folded), and the entries a typed query leaves. Nothing
// here touches the screen.
#pragma once

#include "database/family.h"
#include "search/namematch.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct NameListEntry {
    std::int32_t rin = 0;
    std::string surname;     // as stored, code page 437
    std::string givenNames;  // the given names as stored, one blank between each two
    std::string title;       // as stored
    int birthYear = 0;       // 0 when there is none
    int deathYear = 0;
    char sex = ' ';
    std::string sortKey;  // the folded surname, a NUL, the folded given names
};

// An entry's keys as the list holds them for matching: its words a part of
// the list's words (NameKeys::words), the Soundex code and the years.
struct ListedKeys {
    std::uint32_t wordsStart = 0;
    std::uint32_t wordsLength = 0;
    std::array<char, 4> soundex{};  // all NUL for none
    std::int16_t birthYear = 0;
    std::int16_t deathYear = 0;
};

// A text of NAME2.DAT as stored and folded, with its Soundex code.
struct NameText {
    std::string text;
    std::string folded;
    std::string soundex;
};

// Each text number's text read, folded and coded once: most names stand on
// many records.
class NameTexts {
public:
    explicit NameTexts(const FamilyNavigator& family) : family(family), slots(65536, 0) {}
    const NameText& text(std::int16_t ref);

private:
    const FamilyNavigator& family;
    std::vector<std::uint32_t> slots;  // by the text number's 16 bits: 0, or 1 + its place in texts
    std::deque<NameText> texts;        // grows without moving a text, so a text given out stays where it is
};

// What an individual offers to a query, its texts read through texts, into
// keys (whose room is used again).
void readNameKeys(const IndividualRecord& individual, NameTexts& texts, NameKeys& keys);

// The name list's matching of find, tested on a record's bytes as the scan
// reads them: no record decoded, each text's match with each word of the
// query made once. Holds for a record as the name list would keep it (no
// deleted record) with the query, the birth range and the death range.
class NameRecordTest {
public:
    NameRecordTest(NameQuery query, std::optional<YearRange> born, std::optional<YearRange> died, NameTexts& texts);
    // record: individualRecordSize bytes.
    bool holds(const std::uint8_t* record);

private:
    // The words of the query (bit i: word i) that start a word of the text.
    std::uint64_t wordsStartedBy(std::int16_t ref);

    NameQuery query;
    std::optional<YearRange> born;
    std::optional<YearRange> died;
    NameTexts& texts;
    std::uint64_t allWords = 0;
    // By the text number's 16 bits: the words it starts, with madeMask once
    // made (a query of 63 words at most is tested so).
    std::vector<std::uint64_t> wordMasks;
};

struct NameList {
    std::vector<NameListEntry> entries;
    // What matching reads, in the entries' order and side by side, so that a
    // filter of every entry goes through memory once: the words of every
    // entry one after another, and each entry's keys.
    std::string words;
    std::vector<ListedKeys> keys;
};

// Every individual from RIN 1 to the count that is not deleted, read through
// the family model, in the list's order.
NameList buildNameList(const FamilyNavigator& family);

// What the list matches an entry (its index) by: its folded words, each after
// a blank, and its surname's Soundex code ("" for none).
std::string_view listedWords(const NameList& list, std::size_t entry);
std::string_view listedSoundex(const NameList& list, std::size_t entry);

// The entries (their indexes, in the list's order) that match the query;
// all of them for an empty query.
void filterNameList(const NameList& list, const NameQuery& query, std::vector<std::size_t>& matches);

// The RIN a typed filter (code page 437) asks for: "#58", or a number no
// date's year can be (past 4095); nothing for any other filter.
std::optional<std::int32_t> rinOfFilter(std::string_view cp437Filter);

// The entries a filter typed in the list leaves: the entry of the RIN it
// asks for (none when that RIN is not listed), everyone for a "#" not yet
// followed by a number, else those that match it as a query.
void filterNameListAsTyped(const NameList& list, std::string_view cp437Filter, std::vector<std::size_t>& matches);
