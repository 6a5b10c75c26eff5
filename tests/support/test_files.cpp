/*
 * Gives tests scratch folders, whole-file reading and writing, environment changes and small or
 * random databases, with one implementation for Windows and one for Unix where the systems differ.
 * Paths come in as UTF-8 and pass through one conversion before files are opened or folders
 * listed. Database files are built as byte vectors in memory and then written in one go, replacing
 * what was there. The error texts are asked of the running system, so expectations hold in
 * whatever wording it uses.
 */
#include "test_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#ifdef _WIN32
#include "platform/widetext.h"

#include <windows.h>

#include <random>
#endif

#ifdef _WIN32
// Windows has no mkdtemp: a new folder of a random name, made anew on a clash.
TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("kinscribe-test-" + std::to_string(random()));
        // False means that the folder already exists, perhaps from a test running alongside, so
        // another name is tried; a folder someone else made must not be taken over, as the
        // destructor deletes it.
        if (std::filesystem::create_directory(candidate)) {
            path = candidate.generic_string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    // Widened character by character, which is right for ASCII names only; the value gets a real
    // UTF-8 conversion.
    std::wstring wideName(name.begin(), name.end());
    std::wstring wideValue;
    if (value) {
        // The first call only measures. As the size is passed explicitly, the length counts no
        // terminating zero, and the second call fills exactly that many characters.
        int length = MultiByteToWideChar(CP_UTF8, 0, value->data(), static_cast<int>(value->size()), nullptr, 0);
        wideValue.resize(static_cast<std::size_t>(length));
        MultiByteToWideChar(CP_UTF8, 0, value->data(), static_cast<int>(value->size()), wideValue.data(), length);
    }
    // An empty value removes the variable.
    _wputenv_s(wideName.c_str(), wideValue.c_str());
}

const char* homeVariable() { return "USERPROFILE"; }

std::string missingFileText() { return systemErrorText(ERROR_FILE_NOT_FOUND); }
std::string missingDirectoryText() { return systemErrorText(ERROR_PATH_NOT_FOUND); }
std::string diskFullText() { return systemErrorText(ERROR_DISK_FULL); }
#else
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kinscribe-test-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer itself, so the pattern must be a writable string
    // and holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
}

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

const char* homeVariable() { return "HOME"; }

std::string missingFileText() { return std::strerror(ENOENT); }
// Unix gives the same error for a missing file and a missing directory on the way; Windows tells
// them apart.
std::string missingDirectoryText() { return std::strerror(ENOENT); }
std::string diskFullText() { return std::strerror(ENOSPC); }
#endif

TempDir::~TempDir() {
    // With an error code the removal reports failure instead of throwing, which in a destructor
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

namespace {

// A path of the program's UTF-8 as the system's: on Windows a narrow string
// is taken in the ANSI code page, where a name's accents are lost.
std::filesystem::path utf8Path(const std::string& path) {
    // A u8string tells the path class that the bytes are UTF-8, whatever the system's narrow
    // encoding is.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(utf8Path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const std::string& path, const std::string& bytes) {
    writeFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(utf8Path(path), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> headerRecord(int recordSize, const std::string& countField) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(recordSize), 0);
    // The text starts at byte 1 and is cut at the record's end; the other bytes stay zero. A count
    // of "30" in a record of 28 bytes gives 0, '3', '0' and 25 zeros.
    for (std::size_t i = 0; i < countField.size() && 1 + i < record.size(); ++i) {
        record[1 + i] = static_cast<std::uint8_t>(countField[i]);
    }
    return record;
}

void writeCountHeaders(const std::string& directory, std::int32_t individualCount, std::int32_t marriageCount) {
    writeFile(directory + "/INDIV2.DAT", headerRecord(92, std::to_string(individualCount)));
    writeFile(directory + "/MARR2.DAT", headerRecord(28, std::to_string(marriageCount)));
}

std::vector<std::string> folderEntries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(utf8Path(directory))) {
        names.push_back(utf8Text(entry.path().filename()));
    }
    // The system lists a folder in no particular order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t openDescriptorCount() {
    std::size_t count = 0;
    // The listing holds a descriptor of its own, which is counted too; compare two results with
    // each other rather than with a fixed number.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

void writeRandomDatabase(const std::string& directoryPrefix, std::uint32_t& seed, int count) {
    // A linear congruential generator, wrapping at 32 bits; the bytes come from bits 16 to 23,
    // since the low bits repeat after short cycles. The same seed gives the same databases again.
    auto random = [&] { return seed = seed * 1103515245u + 12345u, static_cast<std::uint8_t>(seed >> 16); };
    for (auto [file, size] :
         {std::pair{"INDIV2.DAT", 92 * 60}, {"MARR2.DAT", 28 * 30}, {"NAME2.DAT", 21 * 40}, {"NOTES2.DAT", 256 * 10}}) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        for (std::uint8_t& byte : bytes) byte = random();
        if (std::string(file) == "INDIV2.DAT" || std::string(file) == "MARR2.DAT") {
            // For a count of 60 this is eight blanks and "60", copied over bytes 1 to 10.
            std::string countText = "        " + std::to_string(count);
            std::copy(countText.begin(), countText.end(), bytes.begin() + 1);
        }
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Seen as little-endian 16-bit numbers, pairs with an odd low byte get a high byte of
            // 0 or 0xFF, and a high byte of 0 then brings the low byte under 64. So 0x75 0x41
            // becomes 53, within reach of the records, while 0x75 0x90 becomes 0xFF75, or -139 if
            // signed.
            if (bytes[i] & 1) bytes[i + 1] = bytes[i + 1] & 0x80 ? 0xFF : 0;
            if (bytes[i + 1] == 0) bytes[i] %= 64;
        }
        writeFile(directoryPrefix + file, bytes);
    }
}
