/*
 * Turns DOS-style names into system paths and answers whether a name, possibly with wildcards,
 * exists. The spelling and the search without regard to case come from the system path functions;
 * the wildcard matching is done here. dosNameExists resolves only the directory part that way,
 * then compares the last part as a pattern with the entries of that directory.
 */
#include "platform/dosfiles.h"

#include "platform/systempath.h"

#include <algorithm>
#include <vector>

namespace {

char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

namespace fs = std::filesystem;

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The names in a directory as UTF-8; none when it cannot be read.
std::vector<std::string> directoryEntries(const fs::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // A bare file name has an empty parent path, which stands for the current directory. An error
    // in opening or advancing ends the loop without an exception.
    for (fs::directory_iterator entry(directory.empty() ? "." : directory, error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(utf8Path(entry->path().filename()));
    }
    return names;
}

}  // namespace

std::string resolveDosPath(std::string_view dosName) { return caseBlindPath(systemSpelling(dosName)); }

std::string dosNameSpelling(std::string_view dosName) { return systemSpelling(dosName); }

bool dosWildcardMatch(std::string_view pattern, std::string_view name) {
    // Lets "*.*" match "README": the name has no dot, so the pattern is tried again as "*".
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos &&
        dosWildcardMatch(pattern.substr(0, pattern.size() - 2), name)) {
        return true;
    }
    // Iterative match with backtracking to the last star.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // With "*.DAT" and "A.B.DAT" the star grows until it covers "A.B".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool dosNameExists(std::string_view dosName) {
    const fs::path spelled = systemPath(systemSpelling(dosName));
    const std::string pattern = utf8Path(spelled.filename());
    if (pattern.empty()) return false;

    const fs::path directory = systemPath(caseBlindPath(utf8Path(spelled.parent_path())));
    if (!directory.empty() && !isDirectory(directory)) return false;
    // Directory iteration does not list these two names, so they are tested directly.
    if (pattern == "." || pattern == "..") return isDirectory(directory / systemPath(pattern));

    for (const std::string& entry : directoryEntries(directory)) {
        if (entry.front() != '.' && dosWildcardMatch(pattern, entry)) return true;
    }
    return false;
}
