// What files.h says of names, the same on every system; the files themselves
// are opened, read and written in files_posix.cpp and files_win32.cpp.
#include "platform/files.h"

#include "platform/codepage.h"
#include "platform/systempath.h"

#include <filesystem>
#include <utility>

OutputFile::~OutputFile() { abandonOutputFile(*this); }

// The other value's destructor still runs and abandons whatever it holds. Exchanging leaves it -1
// and empty names; a plain copy of the descriptor would leave two owners of one file.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), temporaryPath(std::exchange(other.temporaryPath, {})),
      targetPath(std::exchange(other.targetPath, {})), failure(std::exchange(other.failure, {})) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    // Without this test, moving a value onto itself would abandon the very file it is to keep.
    if (this != &other) {
        abandonOutputFile(*this);
        descriptor = std::exchange(other.descriptor, -1);
        temporaryPath = std::exchange(other.temporaryPath, {});
        targetPath = std::exchange(other.targetPath, {});
        failure = std::exchange(other.failure, {});
    }
    return *this;
}

std::string besideNamePart(std::string_view name) {
    constexpr std::size_t longestPart = 200;
    if (name.size() <= longestPart) return std::string(name);
    // name[end] is the first byte left out. If a two-byte character fills bytes 199 and 200, end
    // steps back to 199 and the character is left out whole.
    std::size_t end = longestPart;
    // Not inside a character: a byte 10xxxxxx continues the one before.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return std::string(name.substr(0, end));
}

bool sameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    // With an error code nothing is thrown; paths that cannot be compared count as different
    // files.
    return std::filesystem::equivalent(systemPath(first), systemPath(second), error) && !error;
}

bool namesOneOfFiles(const std::string& unixPath, const std::vector<std::string>& files) {
    const std::string spelling = upperCaseLetters(absoluteSpelling(unixPath));
    for (const std::string& file : files) {
        if (sameFile(unixPath, file) || spelling == upperCaseLetters(absoluteSpelling(file))) return true;
    }
    return false;
}

std::string absoluteSpelling(const std::string& unixPath) {
    const std::filesystem::path path = systemPath(unixPath);
    std::filesystem::path directory = path.parent_path();
    // A bare name such as "out.txt" has no parent path, and its directory is the current one.
    if (directory.empty()) directory = ".";
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(directory, error);
    if (error) return unixPath;
    // Only the directory was resolved, so the last name need not exist, and a link there is not
    // followed.
    return utf8Path(real / path.filename());
}
