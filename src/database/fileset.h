// The database's four files of fixed-size records: where they are, how items
// are numbered (item n is record n + 1), and the record counts in the headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DatabaseCounts {
    std::int32_t individualCount = 0;
    std::int32_t marriageCount = 0;
    bool operator==(const DatabaseCounts&) const = default;
};

inline constexpr const char* individualsFile = "INDIV2.DAT";
inline constexpr const char* marriagesFile = "MARR2.DAT";
inline constexpr const char* namesFile = "NAME2.DAT";
inline constexpr const char* notesFile = "NOTES2.DAT";

constexpr int individualRecordSize = 92;
constexpr int marriageRecordSize = 28;
constexpr int nameRecordSize = 21;
constexpr int notesRecordSize = 256;

// References stored in records are 16-bit: nothing names an item past this.
constexpr std::int32_t highestReference = 32767;

// The database directory directly followed by the file name.
std::string databaseFilePath(std::string_view databaseDir, std::string_view fileName);

// One database file held open for the length of one operation
// (database/recordsource.h: a worksheet, a search, a command). Opening or reading it fails the run
// with a message naming the file, as every database read does; so does a
// name that is not a regular file (a directory, a named pipe, a device).
// No open waits.
struct DatabaseFile {
    // stayClosed: a file that is not there (nor the directory) leaves fd at -1
    // instead of ending the run.
    enum class IfMissing { endTheRun, stayClosed };
    DatabaseFile(std::string_view databaseDir, std::string_view fileName, IfMissing ifMissing = IfMissing::endTheRun);
    ~DatabaseFile();
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    // Up to length bytes at the offset, zero-filled where the file has none;
    // returns how many the file had.
    std::size_t readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t length);
    // Item itemNumber (record itemNumber + 1); a negative item reads as zeros.
    void readItem(std::int32_t itemNumber, int recordSize, std::uint8_t* record);

    [[noreturn]] void fail(const std::string& reason);

    std::string dosPath;
    std::string unixPath;
    int fd = -1;
};

// A header's count field (bytes 1 to 10) as a number: leading blanks skipped,
// then a sign and a decimal number, rounded to a whole number; 0 when the text
// does not start with a number.
std::int32_t parseCountField(std::string_view field);

// A header's count beside what its file holds: the items a job that goes
// through the whole file takes are no more than the file holds (a last record
// cut short included) and no more than a 16-bit reference can name.
struct HeaderCount {
    std::int32_t counted = 0;        // as the header says
    bool holdsNumber = false;        // a count field without one reads as 0
    std::int64_t recordsInFile = 0;  // after the header, record 0
    std::int32_t usable() const;
};
// How many records of the size an open file holds after record 0, a last
// one cut short included.
std::int64_t recordsAfterHeader(DatabaseFile& file, int recordSize);
// The count of a header's count field (bytes 1 to 10) of a file of fileBytes bytes.
HeaderCount headerCountOfField(std::string_view field, std::int64_t fileBytes, int recordSize);
// A header shorter than 21 bytes ends the program with a message.
HeaderCount readHeaderCountOf(DatabaseFile& file, int recordSize);
// What to warn of when the count cannot be taken as it stands, after the
// file's name and ": "; empty when it can. items: "individuals", "marriages".
std::string headerCountWarning(const HeaderCount& count, const char* items);

// Whether the directory holds INDIV2.DAT. One of that name that cannot be
// read (not a regular file, no permission) ends the run with a message.
bool holdsIndividualsFile(std::string_view databaseDir);
