/*
 * Fills each line with as many words as fit, then cuts the result to the window.
 */
#include "platform/sizenotice.h"

#include <algorithm>

std::vector<std::string> tooSmallNoticeLines(int columns, int rows) {
    const std::string words[] = {
        "Kinscribe", "needs",    "a",    "terminal", "of", "at",
        "least",     "80 x 25;", "this", "one",      "is", std::to_string(columns) + " x " + std::to_string(rows) + ".",
        "Please",    "make",     "it",   "larger."};
    std::vector<std::string> lines(1);
    for (const std::string& word : words) {
        std::string& line = lines.back();
        // The 1 is the joining space: at 10 columns "Kinscribe" (9) and "needs" would take 15, so
        // "needs" starts a line.
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > columns) {
            lines.emplace_back(word);
        } else {
            line += (line.empty() ? "" : " ") + word;
        }
    }
    // Clamped at 0, as a negative count would become a huge size_t.
    if (static_cast<int>(lines.size()) > rows) lines.resize(static_cast<std::size_t>(std::max(rows, 0)));
    for (std::string& line : lines) {
        if (static_cast<int>(line.size()) > columns) line.resize(static_cast<std::size_t>(std::max(columns, 0)));
    }
    return lines;
}
