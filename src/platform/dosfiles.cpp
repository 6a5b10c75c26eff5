#include "platform/dosfiles.h"

#include "platform/codepage.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

namespace fs = std::filesystem;

// Whether anything has the name, a link that leads nowhere included.
bool pathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The names in a directory, sorted so that a choice among several matches
// is the same on every run; none when it cannot be read.
std::vector<std::string> directoryEntries(const fs::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(directory.empty() ? "." : directory, error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The Unix spelling of a DOS name, before the case-blind lookup: UTF-8,
// slashes, no drive.
std::string unixSpelling(std::string_view dosName) {
    std::string path = cp437ToUtf8(dosName);
    std::replace(path.begin(), path.end(), '\\', '/');
    bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                    ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (hasDrive) {
        path.erase(0, 2);
        if (path.empty()) path = "./";
    }
    return path;
}

// The case-blind lookup of a path already in its Unix spelling.
std::string resolveSpelledPath(const std::string& spelled) {
    if (spelled.empty()) return spelled;

    fs::path resolved;
    bool lookingUp = true;  // once a name is missing, the rest cannot exist either
    for (const fs::path& component : fs::path(spelled)) {
        // The root, and the empty name a trailing "/" gives.
        if (component.empty() || component == "/") {
            resolved /= component;
            continue;
        }
        fs::path name = component;
        if (lookingUp && component != "." && component != "..") {
            if (!pathExists(resolved / component)) {
                lookingUp = false;
                for (const std::string& entry : directoryEntries(resolved)) {
                    if (sameIgnoringCase(entry, component.native())) {
                        name = entry;
                        lookingUp = true;
                        break;
                    }
                }
            }
        }
        resolved /= name;
    }
    return resolved.string();
}

} // namespace

std::string resolveDosPath(std::string_view dosName) { return resolveSpelledPath(unixSpelling(dosName)); }

std::string dosNameSpelling(std::string_view dosName) { return unixSpelling(dosName); }

bool dosWildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos &&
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
    const fs::path spelled = unixSpelling(dosName);
    const std::string pattern = spelled.filename().string();
    if (pattern.empty()) return false;

    const fs::path directory = resolveSpelledPath(spelled.parent_path().string());
    if (!directory.empty() && !isDirectory(directory)) return false;
    if (pattern == "." || pattern == "..") return isDirectory(directory / pattern);

    for (const std::string& entry : directoryEntries(directory)) {
        if (entry.front() != '.' && dosWildcardMatch(pattern, entry)) return true;
    }
    return false;
}
