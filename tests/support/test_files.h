// Scratch folders and database headers for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary directory, removed with
// everything in it when the value goes.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    // The folder with a trailing slash, ready to have a file name appended.
    std::string prefix() const { return path + "/"; }
};

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeFile(const std::string& path, const std::string& bytes);
std::vector<std::uint8_t> readFile(const std::string& path);

// A header record of the given size whose count field holds the text.
std::vector<std::uint8_t> headerRecord(int recordSize, const std::string& countField);

// INDIV2.DAT and MARR2.DAT holding only their headers, with these counts.
void writeCountHeaders(const std::string& directory, std::int32_t individualCount, std::int32_t marriageCount);

// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& directory);

// How many descriptors the process holds open (from /proc/self/fd).
std::size_t openDescriptorCount();

// The variable set to the UTF-8 value, or removed for nothing.
void setEnvironment(const std::string& name, const std::optional<std::string>& value);
// The variable that names the user's home directory: HOME, or USERPROFILE on
// Windows.
const char* homeVariable();

// What the system says, in its own words, of a file that is not there, of
// a directory on the way that is not there, and of a full disk.
std::string missingFileText();
std::string missingDirectoryText();
std::string diskFullText();

// A database of random bytes in every file, for the jobs that must come to an
// end on any database: 60 individuals, 30 marriages, 40 texts, 10 notes
// records, the headers of INDIV2.DAT and MARR2.DAT counting `count`, and
// mostly small references, so that links are followed. seed runs on from one
// database to the next.
void writeRandomDatabase(const std::string& directoryPrefix, std::uint32_t& seed, int count);
