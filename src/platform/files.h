// Files on disk: a database file opened for reading (at once, and only when
// it is a regular file) and read at an offset; an output file written whole or
// not at all; and what the output needs to know of names (whether two
// are one file, the real path of one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file opened for reading by its DOS-style name (platform/dosfiles.h): the
// name as spelled first, and only when no file has that spelling the name
// matched without regard to case. The descriptor belongs to the caller, who
// closes it with closeInputFile. A name that is not a regular file (a
// directory, a named pipe, a device) is refused: a pipe without a writer
// would otherwise hold the open, or its first read, for good.
struct InputFileOpening {
    int descriptor = -1;
    std::string unixPath;  // the path opened, or tried last
    // Not opened because there is nothing of that name: no such file, or a
    // name on the way that is not a directory.
    bool missing = false;
    std::string failure;  // why it was not opened, in the system's words
};
InputFileOpening openInputFile(std::string_view dosName);
void closeInputFile(int descriptor);

// Up to length bytes from the offset: fewer only where the file ends. The
// failure, in the system's words, is empty when the read went well.
struct FileRead {
    std::size_t count = 0;
    std::string failure;
};
FileRead readFileAt(int descriptor, std::int64_t offset, std::uint8_t* buffer, std::size_t length);
// The size in bytes of an open file; 0 when the system cannot tell.
std::int64_t fileSize(int descriptor);

// A file being written. A file on disk is written to a temporary file beside
// it (".NAME.kinscribe-XXXXXX"), which closeOutputFile renames over the name
// once all of it is on the disk; until then the file of that name stays as it
// was. The value owns its descriptor and its temporary file: gone or moved
// over without a successful close, it closes the one and removes the other.
struct OutputFile {
    OutputFile() = default;
    explicit OutputFile(int openDescriptor) : descriptor(openDescriptor) {}
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int descriptor = -1;
    // Both empty for a device, which is written in place.
    std::string temporaryPath;
    std::string targetPath;
    // The first write that failed: the close then leaves the name as it was.
    std::string failure;
};

// The failures below are in the system's words ("No space left on device"),
// or say what stands in the way ("it is a symbolic link"); empty when all
// went well.
// Closes an output file that is not to be finished and removes its temporary
// file, so the name keeps what it had (each system's own).
void abandonOutputFile(OutputFile& file);

struct OutputFileOpening {
    OutputFile file;
    std::string failure;
};
// The file at the Unix path, to be written. A new file gets the mode 0666
// less the umask, one that exists keeps its permission bits (and, where the
// system lets, its owner). Refused: a symbolic link (never followed), a
// directory, a file the user may not write. A device is written in place.
OutputFileOpening createOutputFile(const std::string& unixPath);
std::string writeToFile(OutputFile& file, std::string_view bytes);
// Synchronises and closes the file and puts it in place under its name; after
// any failure, a write's before it included, the name keeps what it had and
// the temporary file is removed.
std::string closeOutputFile(OutputFile& file);

// The files of a new folder that is put in place whole once filled (the web
// site's, site/sitefolder.h): each written once, straight under its name,
// and not synchronised one by one, since the folder is not in place until
// all of them are written.
// A new folder at the Unix path, of the user's permissions less the umask,
// kept for removal by a signal (platform/pendingfile.h) from the moment it is
// there until clearPendingFolder. taken: the name is another's already.
struct FolderMaking {
    bool made = false;
    bool taken = false;
    std::string failure;
};
FolderMaking makePendingFolder(const std::string& unixPath);
// A new folder inside such a folder; the failure, empty when it is made.
std::string makeNewFolder(const std::string& unixPath);
// The folder and all it holds removed (a link inside it, not what it links
// to), as far as it can be; the first failure, empty when it is all gone or
// was not there. Windows' library walk of a folder whose path is past the
// system's old limit of 260 characters finds nothing and then never ends:
// there the walk is the system's own, by the path's long form.
std::string removeFolderTree(const std::string& unixPath);
// A new file at the Unix path holding the bytes: refused where the name is
// taken (a symbolic link is never followed). The failure, empty when all of
// it is written.
std::string writeNewFile(const std::string& unixPath, std::string_view bytes);

// The part of a name (UTF-8) that the names the program makes beside it hold
// (".NAME.kinscribe-XXXXXX", ".NAME.kinscribe-new-XXXXXX"): the name cut to
// its first 200 bytes at the start of a character, so that every name the
// system allows leaves room for the rest within its limit for a name.
std::string besideNamePart(std::string_view name);

// Whether the two paths lead to one file (links and other spellings count).
bool sameFile(const std::string& first, const std::string& second);

// Whether the path is one of the files: the same file, or a name whose
// absolute spelling is one of theirs without regard to the case of a to z,
// so that a new file could not stand in for one of them that is missing.
bool namesOneOfFiles(const std::string& unixPath, const std::vector<std::string>& files);

// The absolute path of a name whose directory exists: the directory as the
// system has it (links followed, names in their real case) and the last
// name as given. The path as given when its directory cannot be found.
std::string absoluteSpelling(const std::string& unixPath);
