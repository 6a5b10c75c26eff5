/*
 * Builds the sorted list of people and narrows it to those a typed filter leaves. NameTexts reads
 * and folds each text once, however many people share it; buildNameList makes entries and search
 * keys from these, and the filter functions give back positions in that list, so the matches keep
 * its order. NameRecordTest puts a query to a record's raw bytes instead, with no list built.
 */
#include "search/namelist.h"

#include "database/datefield.h"

#include <algorithm>
#include <array>
#include <charconv>

// A slot holds the text's place plus one, so that 0 can mean not read yet. The cast turns a
// negative number into an index from 32768 to 65535. readNameKeys keeps one reference while it
// asks for more texts, so texts must be a container that leaves its elements in place as it grows.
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

// The words become a blank and the surname, then a blank and each given name that is not empty, so
// a search for a blank and some letters finds only the start of a word. The soundex is the
// surname's alone. assign drops what keys.words held before.
void readNameKeys(const IndividualRecord& individual, NameTexts& texts, NameKeys& keys) {
    const NameText& surname = texts.text(individual.surnameRef);
    keys.words.assign(1, ' ').append(surname.folded);
    for (std::int16_t ref : givenRefs(individual)) {
        if (const NameText& given = texts.text(ref); !given.folded.empty())
            keys.words.append(1, ' ').append(given.folded);
    }
    keys.soundex = surname.soundex;
    keys.birthYear = knownYear(individual.birth.date);
    keys.deathYear = knownYear(individual.death.date);
}

namespace {

// The words a text's mask has room for, beside the bit that says it is made.
constexpr std::size_t maskedWords = 63;
// Without this bit, a text that starts none of the query's words would look like one not yet
// tested and be searched again for every record.
constexpr std::uint64_t madeMask = std::uint64_t{1} << 63;

}  // namespace

NameRecordTest::NameRecordTest(NameQuery nameQuery, std::optional<YearRange> bornIn, std::optional<YearRange> diedIn,
                               NameTexts& nameTexts)
    : query(std::move(nameQuery)), born(bornIn), died(diedIn), texts(nameTexts), wordMasks(65536, 0) {
    // One bit for each word: three words give 8 - 1 = 7. The limit of 63 keeps the shift within 64
    // bits and the top bit out of the mask.
    allWords = (std::uint64_t{1} << std::min<std::size_t>(query.words.size(), maskedWords)) - 1;
}

// Searches a text for the query's words the first time its number comes up and answers from the
// mask after that. Bit i stands for query.words[i], so the masks are good for this one query only.
std::uint64_t NameRecordTest::wordsStartedBy(std::int16_t ref) {
    std::uint64_t& mask = wordMasks[static_cast<std::uint16_t>(ref)];
    if ((mask & madeMask) == 0) {
        const NameText& text = texts.text(ref);
        mask = madeMask;
        if (!text.folded.empty()) {
            // As the person's words stand: each text after a blank.
            const std::string words = " " + text.folded;
            for (std::size_t i = 0; i < query.words.size() && i < maskedWords; ++i) {
                if (words.find(query.words[i]) != std::string::npos) mask |= std::uint64_t{1} << i;
            }
        }
    }
    return mask & ~madeMask;
}

// The deleted mark and the names come first, and the dates are read only if some range asks for
// them. A query of more than 63 words does not fit the masks, so its records are decoded and
// matched by their keys.
bool NameRecordTest::holds(const std::uint8_t* record) {
    const std::span<const std::uint8_t> bytes(record, individualRecordSize);
    if (recordIsDeleted(bytes)) return false;
    if (query.words.size() > maskedWords) {
        NameKeys keys;
        readNameKeys(decodeIndividual(bytes), texts, keys);
        return matchesQuery(keys, query) && yearIn(born, keys.birthYear) && yearIn(died, keys.deathYear);
    }
    const std::array<std::int16_t, 4> nameRefs = recordNameRefs(bytes);
    if (!query.words.empty()) {
        std::uint64_t started = 0;
        // The words may be spread over the names: if the surname starts the first of two words (1)
        // and a given name the second (2), together they make 3, which is allWords.
        for (std::int16_t ref : nameRefs) started |= wordsStartedBy(ref);
        if ((started & allWords) != allWords) return false;
    }
    if (!query.soundexCodes.empty()) {
        const std::string& soundex = texts.text(nameRefs[0]).soundex;
        for (const std::string& code : query.soundexCodes) {
            // Each code must equal the one soundex, so a query with two different codes leaves
            // nobody.
            if (code != soundex) return false;
        }
    }
    if (query.years.empty() && !born && !died) return true;
    const int birthYear = knownYear(recordBirthDate(bytes));
    const int deathYear = knownYear(recordDeathDate(bytes));
    // Each range needs the birth or the death year, not both: ranges around 1850 and 1920 together
    // leave a person born in 1850 who died in 1920.
    for (const YearRange& range : query.years) {
        if (!range.holds(birthYear) && !range.holds(deathYear)) return false;
    }
    return yearIn(born, birthYear) && yearIn(died, deathYear);
}

namespace {

NameListEntry nameListEntry(std::int32_t rin, const IndividualRecord& individual, NameTexts& texts) {
    NameListEntry entry;
    entry.rin = rin;
    const NameText& surname = texts.text(individual.surnameRef);
    entry.surname = surname.text;
    // The zero character sorts before every other, so a surname comes ahead of longer ones that
    // begin with it, whatever the given names are.
    entry.sortKey = surname.folded + '\0';
    for (std::int16_t ref : givenRefs(individual)) {
        const NameText& given = texts.text(ref);
        if (given.text.empty()) continue;
        // The blank goes in only between names, so an empty first given name leaves none at the
        // front.
        if (!entry.givenNames.empty()) {
            entry.givenNames += ' ';
            entry.sortKey += ' ';
        }
        entry.givenNames += given.text;
        entry.sortKey += given.folded;
    }
    entry.title = texts.text(individual.titleRef).text;
    entry.birthYear = knownYear(individual.birth.date);
    entry.deathYear = knownYear(individual.death.date);
    entry.sex = individual.sexCode == 0 ? ' ' : individual.sexCode;
    return entry;
}

}  // namespace

NameList buildNameList(const FamilyNavigator& family) {
    std::vector<std::pair<NameListEntry, NameKeys>> listed;
    NameTexts texts(family);
    const std::int32_t count = family.counts().individualCount;
    // A negative count would turn into a huge size here, hence the floor of 0.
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
        // The RIN comes last so that no two entries compare equal; std::sort may put equal ones in
        // any order.
        return std::tie(first.sortKey, first.birthYear, first.rin) <
               std::tie(second.sortKey, second.birthYear, second.rin);
    });
    NameList list;
    list.entries.reserve(listed.size());
    list.keys.reserve(listed.size());
    for (std::uint32_t place : order) {
        auto& [entry, keys] = listed[place];
        ListedKeys held;
        // All words go into one string, and each person keeps a start and a length. The start must
        // be taken before the words are appended: after a first person with 11 characters, the
        // second starts at 11.
        held.wordsStart = static_cast<std::uint32_t>(list.words.size());
        held.wordsLength = static_cast<std::uint32_t>(keys.words.size());
        std::copy_n(keys.soundex.begin(), std::min(keys.soundex.size(), held.soundex.size()), held.soundex.begin());
        held.birthYear = static_cast<std::int16_t>(keys.birthYear);
        held.deathYear = static_cast<std::int16_t>(keys.deathYear);
        list.words += keys.words;
        list.keys.push_back(held);
        // Entries and keys are added in step, so that one index serves both; the filters rely on
        // it.
        list.entries.push_back(std::move(entry));
    }
    return list;
}

// The view points into list.words, so it is good only while the list lives unchanged. The string
// is made a view before substr because std::string's own would return a temporary copy.
std::string_view listedWords(const NameList& list, std::size_t entry) {
    const ListedKeys& keys = list.keys[entry];
    return std::string_view(list.words).substr(keys.wordsStart, keys.wordsLength);
}

std::string_view listedSoundex(const NameList& list, std::size_t entry) {
    const std::array<char, 4>& soundex = list.keys[entry].soundex;
    // A first character of zero stands for no code and gives an empty view.
    return {soundex.data(), soundex[0] == '\0' ? 0 : soundex.size()};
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

namespace {

// The most a date's 12 bits of year hold.
constexpr int latestYear = 4095;

std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A text of blanks alone ends here, as there is no last character to count from.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// A number up to 4095 may be a year, so it counts as a RIN only after a #: "1850" gives nothing,
// "#1850" gives 1850 and "5000" gives 5000. The digits must fill the rest of the text, so "12a"
// and "# 12" give nothing, and so does a number too large for 32 bits.
std::optional<std::int32_t> rinOfFilter(std::string_view cp437Filter) {
    std::string_view typed = withoutBlanks(cp437Filter);
    const bool marked = typed.starts_with('#');
    if (marked) typed.remove_prefix(1);
    std::int32_t rin = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), rin);
    // std::from_chars accepts a minus sign, so it is refused here; the test for an empty text must
    // come before front().
    if (typed.empty() || error != std::errc{} || end != typed.data() + typed.size() || typed.front() == '-') {
        return std::nullopt;
    }
    if (!marked && rin <= latestYear) return std::nullopt;
    return rin;
}

// A RIN is tried before the query. One that is not in the list, such as a deleted person's, leaves
// no matches.
void filterNameListAsTyped(const NameList& list, std::string_view cp437Filter, std::vector<std::size_t>& matches) {
    if (std::optional<std::int32_t> rin = rinOfFilter(cp437Filter)) {
        matches.clear();
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            if (list.entries[i].rin == *rin) matches.push_back(i);
        }
        return;
    }
    // A # with no number yet counts as no filter, so the whole list stays while a RIN is being
    // typed.
    filterNameList(list, withoutBlanks(cp437Filter) == "#" ? NameQuery{} : parseNameQuery(cp437Filter), matches);
}
