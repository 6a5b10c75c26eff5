// Finding people by parts of their names and by years: code page 437 texts
// folded for matching (case and accents), American Soundex, year ranges, and
// a typed query of words, soundex words and year ranges matched against one
// person's names and years. Nothing here touches the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text in lower case with accents taken off, as far as code page 437
// has them (Ä ä à â å to a, æ to ae, ß to ss, ñ to n, ...), and an
// underscore a blank, which separates words as a blank does; every other
// byte stays as it is.
std::string foldForMatching(std::string_view cp437Text);

// The American Soundex code of a name (the letter and three digits, "M460"),
// by the rules of the National Archives: the first letter kept, letters of
// the same code side by side coded once, H and W not separating them, vowels
// (and Y) separating them; accents folded first, other characters passed
// over. Empty when the name has no letter a to z.
std::string soundexCode(std::string_view cp437Name);

// Years first to last, both included ("1840", "1840-1850", "-1850", "1840-").
struct YearRange {
    int first = 0;
    int last = 9999;
    bool holds(int year) const { return year != 0 && year >= first && year <= last; }
    auto operator<=>(const YearRange&) const = default;
};
// The range a text gives, or nothing when it is not one of those forms.
std::optional<YearRange> parseYearRange(std::string_view text);

// What one person offers to a query: the words of the surname and of the
// given names, folded, each after a blank (" muller anna katharina"), so that
// a word's start is a blank and what follows it; the surname's Soundex code
// and the years (0: none).
struct NameKeys {
    std::string words;
    std::string soundex;
    int birthYear = 0;
    int deathYear = 0;
};

// A typed query (code page 437): the words separated by blanks. A word that
// is a year or a range is a year range; a word beginning with ~ is a Soundex
// code of a surname (a ~ alone sets nothing); every other word is folded, to
// match the start of a name, and kept after a blank, as NameKeys holds words.
struct NameQuery {
    std::vector<std::string> words;
    std::vector<std::string> soundexCodes;
    std::vector<YearRange> years;
    bool empty() const { return words.empty() && soundexCodes.empty() && years.empty(); }
};
NameQuery parseNameQuery(std::string_view cp437Text);

// Whether every part of the query holds for the person: each word the start
// of a word of the surname or of a given name, each Soundex code the
// surname's, each range holding the birth or the death year.
bool matchesQuery(std::string_view words, std::string_view soundex, int birthYear, int deathYear,
                  const NameQuery& query);
inline bool matchesQuery(const NameKeys& keys, const NameQuery& query) {
    return matchesQuery(keys.words, keys.soundex, keys.birthYear, keys.deathYear, query);
}
// The range alone against a year (for --born and --died).
inline bool yearIn(const std::optional<YearRange>& range, int year) { return !range || range->holds(year); }
