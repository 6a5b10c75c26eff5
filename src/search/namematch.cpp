/*
 * Turns names and typed queries into a common folded form and decides whether one person meets a
 * query. foldForMatching is the base: parseNameQuery splits its output into words, and soundexCode
 * reads letters only after it. parseNameQuery sorts each word into Soundex codes, year ranges or
 * plain words, and matchesQuery then requires every one of them to hold. The functions keep no
 * state between calls, but the keys given to matchesQuery must be folded the same way as the
 * query, or equal names will not meet.
 */
#include "search/namematch.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// The folded form of each code page 437 byte from 128 on that is a letter
// with an accent, or a ligature; nullptr for the rest.
constexpr std::array<const char*, 128> accentedLetters = [] {
    std::array<const char*, 128> folds{};
    const char* const from128[] = {"c", "u", "e", "a",  "a",  "a", "a", "c", "e", "e", "e", "i", "i", "i",
                                   "a", "a", "e", "ae", "ae", "o", "o", "o", "u", "u", "y", "o", "u"};
    for (std::size_t i = 0; i < std::size(from128); ++i) folds[i] = from128[i];
    folds[159 - 128] = "f";  // ƒ
    const char* const from160[] = {"a", "i", "o", "u", "n", "n"};
    for (std::size_t i = 0; i < std::size(from160); ++i) folds[160 - 128 + i] = from160[i];
    folds[225 - 128] = "ss";  // ß
    return folds;
}();

// The Soundex digit of a to z; '0' for the vowels and Y, which separate
// letters, and 'h' for H and W, which do not.
constexpr std::string_view soundexDigits = "0123012h02245501262301h202";

// Runs of blanks, leading ones and trailing ones give no empty word, so a caller may read a word's
// front() unchecked.
std::vector<std::string> foldedWords(std::string_view text) {
    std::vector<std::string> words;
    std::string folded = foldForMatching(text);
    std::size_t pos = 0;
    while ((pos = folded.find_first_not_of(' ', pos)) != std::string::npos) {
        std::size_t end = std::min(folded.find(' ', pos), folded.size());
        words.push_back(folded.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// The whole text must be used up, so "184a" is no year, and five characters or more are refused
// before parsing: "12345" stays a plain word in a query.
std::optional<int> yearOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int year = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), year);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return year;
}

}  // namespace

std::string foldForMatching(std::string_view cp437Text) {
    std::string folded;
    folded.reserve(cp437Text.size());
    for (char c : cp437Text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            folded += static_cast<char>(byte - 'A' + 'a');
        } else if (byte == '_') {
            // Names joined by underscores ("Mary_of_Teck", to fit a field)
            // are words as much as names with blanks.
            folded += ' ';
        } else if (byte >= 128 && accentedLetters[byte - 128] != nullptr) {
            // One byte can become two letters (ß gives "ss"), so the result may be longer than the
            // text and positions in the two do not correspond.
            folded += accentedLetters[byte - 128];
        } else {
            folded += c;
        }
    }
    return folded;
}

std::string soundexCode(std::string_view cp437Name) {
    std::string code;
    char last = 0;
    for (char c : foldForMatching(cp437Name)) {
        if (c < 'a' || c > 'z') continue;
        char digit = soundexDigits[static_cast<std::size_t>(c - 'a')];
        if (code.empty()) {
            code += static_cast<char>(c - 'a' + 'A');
            // The first letter's digit counts as already coded: in "Pfister" the f shares the P's
            // 1 and is dropped, giving P236.
            last = digit;
            continue;
        }
        // Skipped before last is set: in "Ashcraft" the c still meets the s's 2 and adds nothing,
        // giving A261.
        if (digit == 'h') continue;  // H and W: the letters either side count as side by side
        if (digit != '0' && digit != last) code += digit;
        // A vowel sets last to '0', so the same digit after it is coded again.
        last = digit;
        if (code.size() == 4) break;
    }
    if (!code.empty()) code.resize(4, '0');
    return code;
}

std::optional<YearRange> parseYearRange(std::string_view text) {
    std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        std::optional<int> year = yearOf(text);
        if (!year) return std::nullopt;
        return YearRange{*year, *year};
    }
    std::string_view from = text.substr(0, dash);
    std::string_view to = text.substr(dash + 1);
    // A dash alone is not a range open at both ends; the query keeps it as a word.
    if (from.empty() && to.empty()) return std::nullopt;
    YearRange range;
    if (!from.empty()) {
        std::optional<int> year = yearOf(from);
        if (!year) return std::nullopt;
        range.first = *year;
    }
    if (!to.empty()) {
        std::optional<int> year = yearOf(to);
        if (!year) return std::nullopt;
        range.last = *year;
    }
    return range;
}

NameQuery parseNameQuery(std::string_view cp437Text) {
    NameQuery query;
    for (std::string& word : foldedWords(cp437Text)) {
        if (word.front() == '~') {
            if (word.size() > 1) query.soundexCodes.push_back(soundexCode(word.substr(1)));
        } else if (std::optional<YearRange> range = parseYearRange(word)) {
            query.years.push_back(*range);
        } else {
            // The blank ties the match to a word's start: " ann" is found in " muller anna" but
            // not in " joann".
            query.words.push_back(' ' + word);
        }
    }
    return query;
}

bool matchesQuery(std::string_view words, std::string_view soundex, int birthYear, int deathYear,
                  const NameQuery& query) {
    for (const YearRange& range : query.years) {
        // Each range may be met by a different year, so "1840 1901" finds someone born in 1840 who
        // died in 1901.
        if (!range.holds(birthYear) && !range.holds(deathYear)) return false;
    }
    for (const std::string& code : query.soundexCodes) {
        if (code != soundex) return false;
    }
    for (const std::string& word : query.words) {
        if (words.find(word) == std::string_view::npos) return false;
    }
    return true;
}
