// A folder of files put in place whole or not at all, as the web site is:
// made new beside the folder's name, filled, then renamed into place; a
// folder already there is replaced only when it holds the marker file of
// what this program writes, and is removed only once the new one is in place.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// A path of UTF-8 text, and the text of a path, on every system (a path's
// own narrow text is the code page's on Windows).
std::filesystem::path pathOfText(const std::string& utf8);
std::string textOfPath(const std::filesystem::path& path);

struct FolderPlacement {
    // Why nothing was put in place, empty when the folder is there: the
    // folder's name refused as it stands, or what failed on the way.
    std::string failure;
    // The folder that was there could not be removed once replaced: where it
    // was left.
    std::string leftOver;
};

// The folder (a path, UTF-8) filled by fill, which is given the path of the
// new folder (UTF-8) and says its failure (empty when it wrote everything).
// Refused, and left as it is: a name that is a file, a symbolic link, or a
// folder without markerFile (a regular file whose first line is
// markerFirstLine). After any failure, an exception from fill included, the
// new folder is removed and the name keeps what it had.
FolderPlacement placeFolder(const std::string& folder, const char* markerFile, std::string_view markerFirstLine,
                            const std::function<std::string(const std::string& newFolder)>& fill);
