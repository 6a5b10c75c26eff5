/*
 * Picks A4 or Letter and gives its size in points of 1/72 inch. localePaperSize gathers two inputs
 * from the system, a file's text and a locale name, and hands them to choosePaperSize, which
 * touches neither disk nor environment and so gives the same answer for the same strings. There a
 * paper named in the text outranks the territory, and A4 is what remains when neither decides.
 */
#include "output/paper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The territories whose locales print on US Letter (the rest of the world uses A4).
constexpr std::array<std::string_view, 14> letterTerritories = {"US", "CA", "MX", "BO", "CL", "CO", "CR",
                                                                "GT", "NI", "PA", "PR", "SV", "VE", "PH"};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The first line of a papersize file that is neither empty nor a comment, trimmed.
std::string papersizeName(std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::size_t last = line.find_last_not_of(" \t\r");
        // In lower case, so that "Letter" or "A4" in the file meets the comparisons in
        // choosePaperSize.
        return lowerCase(line.substr(first, last - first + 1));
    }
    return "";
}

// "en_US.UTF-8@euro" -> "US".
std::string_view territoryOf(std::string_view localeName) {
    std::size_t underscore = localeName.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view rest = localeName.substr(underscore + 1);
    return rest.substr(0, rest.find_first_of(".@"));
}

}  // namespace

PaperSize a4Paper() { return {595, 842, "A4"}; }
// 8.5 by 11 inches at 72 points to the inch: 612 by 792.
PaperSize letterPaper() { return {612, 792, "Letter"}; }

PaperSize choosePaperSize(std::string_view papersizeText, std::string_view localeName) {
    std::string named = papersizeName(papersizeText);
    if (named == "a4") return a4Paper();
    if (named == "letter") return letterPaper();
    std::string_view territory = territoryOf(localeName);
    // A locale without a territory, such as "C", gives an empty view, which matches no entry and
    // so means A4.
    bool letter = std::find(letterTerritories.begin(), letterTerritories.end(), territory) != letterTerritories.end();
    return letter ? letterPaper() : a4Paper();
}

PaperSize localePaperSize() {
    std::ifstream file("/etc/papersize");
    // A file that cannot be opened yields no characters, so the text is empty and the locale
    // decides.
    std::string papersizeText{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string_view localeName;
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            localeName = value;
            break;
        }
    }
    return choosePaperSize(papersizeText, localeName);
}
