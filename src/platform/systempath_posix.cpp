#include "platform/systempath.h"

#include "platform/codepage.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

// Whether anything has the name, a link that leads nowhere included.
bool pathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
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

}  // namespace

std::string systemSpelling(std::string_view dosName) {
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

std::string caseBlindPath(const std::string& spelled) {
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

std::filesystem::path systemPath(std::string_view utf8) { return std::filesystem::path(std::string(utf8)); }

std::string utf8Path(const std::filesystem::path& path) { return path.string(); }
