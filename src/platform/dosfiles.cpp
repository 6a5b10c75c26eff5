#include "platform/dosfiles.h"

#include "platform/codepage.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entries of a directory, sorted so that a choice among several matches
// is the same on every run.
std::vector<std::string> directoryEntries(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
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

    bool absolute = spelled.front() == '/';
    bool trailingSlash = spelled.back() == '/';
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= spelled.size()) {
        std::size_t slash = spelled.find('/', start);
        if (slash == std::string::npos) slash = spelled.size();
        if (slash > start) components.push_back(spelled.substr(start, slash - start));
        start = slash + 1;
    }

    std::string resolved = absolute ? "/" : "";
    bool lookingUp = true;  // once a name is missing, the rest cannot exist either
    for (const std::string& component : components) {
        std::string name = component;
        if (lookingUp && component != "." && component != "..") {
            if (!pathExists(joinPath(resolved, component))) {
                lookingUp = false;
                for (const std::string& entry : directoryEntries(resolved)) {
                    if (sameIgnoringCase(entry, component)) {
                        name = entry;
                        lookingUp = true;
                        break;
                    }
                }
            }
        }
        resolved = joinPath(resolved, name);
    }
    if (trailingSlash && (resolved.empty() || resolved.back() != '/')) resolved += '/';
    return resolved;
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
    std::string spelled = unixSpelling(dosName);
    if (spelled.empty() || spelled.back() == '/') return false;

    std::size_t slash = spelled.rfind('/');
    std::string directoryPart = slash == std::string::npos ? "" : spelled.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? spelled : spelled.substr(slash + 1);
    std::string directory = resolveSpelledPath(directoryPart);
    if (!directory.empty() && !isDirectory(directory)) return false;
    if (pattern == "." || pattern == "..") return isDirectory(joinPath(directory, pattern));

    for (const std::string& entry : directoryEntries(directory)) {
        if (entry.front() != '.' && dosWildcardMatch(pattern, entry)) return true;
    }
    return false;
}
