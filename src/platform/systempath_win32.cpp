/*
 * Turns code page 437 names into UTF-8 Windows paths, and passes UTF-8 to and from std::filesystem
 * as char8_t text.
 */
#include "platform/systempath.h"

#include "platform/codepage.h"

#include <windows.h>

namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool driveExists(char letter) {
    const int index = (letter >= 'a' ? letter - 'a' : letter - 'A');
    // Bit 0 of the mask is A:, bit 1 is B:, so 'b' tests bit 1; the letter must be A to Z in
    // either case.
    return (GetLogicalDrives() >> index & 1U) != 0;
}

}  // namespace

std::string systemSpelling(std::string_view dosName) {
    std::string path = cp437ToUtf8(dosName);
    const bool floppyDrive = path.size() >= 2 && path[1] == ':' && isDriveLetter(path[0]) &&
                             (path[0] == 'A' || path[0] == 'a' || path[0] == 'B' || path[0] == 'b');
    // As on Unix: "A:" alone is the current directory, "A:\X" is "\X".
    if (floppyDrive && !driveExists(path[0])) {
        path.erase(0, 2);
        if (path.empty()) path = ".\\";
    }
    return path;
}

std::string caseBlindPath(const std::string& spelled) { return spelled; }

std::filesystem::path systemPath(std::string_view utf8) {
    // Plain char text would be read in the system's narrow code page, garbling names beyond ASCII.
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string utf8Path(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
