// Files on Windows: the database read with every sharing mode, names that
// are DOS paths as they stand, and output files that take their name only
// when wholly written.
#include "platform/dosfiles.h"
#include "platform/files.h"
#include "platform/pendingfile.h"
#include "platform/systempath.h"
#include "platform/widetext.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Takes its argument by value, so the caller's path keeps its forward slashes.
std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Goes through readFile, so each byte becomes one char and the comparison sees exactly what is
// stored, NULs and line ends included.
std::string textOf(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// OPEN_EXISTING means that a missing file gives INVALID_HANDLE_VALUE and is not created. The
// sharing argument says what other handles may do while this one is open. The caller closes the
// handle.
HANDLE openForWriting(const std::string& path, DWORD sharing) {
    return CreateFileW(wideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WindowsInputFileTest, OpensTheDosNameAsItStandsAndSaysWhatIsMissing) {
    TempDir folder;
    fs::create_directory(folder.prefix() + "Data");
    writeFile(folder.prefix() + "Data/indiv2.dat", std::string("abcdef"));

    // The file system finds the name in any case.
    const std::string dosName = backslashed(folder.path) + "\\DATA\\INDIV2.DAT";
    // The folder and file were made as Data/indiv2.dat and are asked for as \DATA\INDIV2.DAT. The
    // path handed back must still be the one asked for, not the spelling on the disk.
    InputFileOpening found = openInputFile(dosName);
    ASSERT_GE(found.descriptor, 0) << found.failure;
    EXPECT_EQ(found.unixPath, dosName);
    std::uint8_t buffer[8] = {};
    // Reading starts at offset 4 of six bytes with room for eight, so only "ef" is left. A read
    // that meets the end of the file returns the shorter count and no failure text.
    FileRead read = readFileAt(found.descriptor, 4, buffer, sizeof buffer);
    EXPECT_EQ(read.failure, "");
    EXPECT_EQ(read.count, 2u);
    EXPECT_EQ(std::string(buffer, buffer + 2), "ef");
    EXPECT_EQ(fileSize(found.descriptor), 6);
    closeInputFile(found.descriptor);

    // An empty failure here means that some text must be given but its wording is not fixed. The
    // exact words are compared only where the path exists but is no regular file.
    const struct {
        std::string name;
        bool missing;
        std::string failure;
    } refused[] = {
        {folder.prefix() + "NOTHERE.DAT", true, ""},
        {folder.prefix() + "NO\\INDIV2.DAT", true, ""},
        {folder.prefix() + "DATA", false, "not a regular file (a directory)"},
        {"NUL", false, "not a regular file (a device)"},
    };
    for (const auto& c : refused) {
        InputFileOpening opening = openInputFile(c.name);
        EXPECT_EQ(opening.descriptor, -1) << c.name;
        EXPECT_EQ(opening.missing, c.missing) << c.name;
        if (c.failure.empty()) {
            EXPECT_FALSE(opening.failure.empty()) << c.name;
        } else {
            EXPECT_EQ(opening.failure, c.failure) << c.name;
        }
    }
}

// Windows checks sharing both ways: a new opening must allow the access that earlier handles hold,
// and they must allow what it asks for. The reader therefore has to share writing, first with a
// writer already there and then with one that comes later.
TEST(WindowsInputFileTest, TheDatabaseProgramMayHoldTheFileOpenAndWriteIt) {
    TempDir folder;
    const std::string path = folder.prefix() + "INDIV2.DAT";
    writeFile(path, std::string("before"));

    // Held open for writing by another program that lets others read and write.
    HANDLE other = openForWriting(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    InputFileOpening opening = openInputFile(path);
    ASSERT_GE(opening.descriptor, 0) << opening.failure;

    // And, while it is read here, opened by one more that writes.
    HANDLE writer = openForWriting(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << systemErrorText(GetLastError());
    DWORD written = 0;
    // A fresh handle writes from offset 0, so the six bytes replace "before" without changing the
    // length. The read that follows uses the descriptor opened earlier and must see the new bytes,
    // not a copy taken at opening.
    EXPECT_TRUE(WriteFile(writer, "AFTER!", 6, &written, nullptr));
    std::uint8_t buffer[6] = {};
    EXPECT_EQ(readFileAt(opening.descriptor, 0, buffer, sizeof buffer).count, 6u);
    EXPECT_EQ(std::string(buffer, buffer + 6), "AFTER!");
    CloseHandle(writer);
    CloseHandle(other);
    closeInputFile(opening.descriptor);
}

TEST(WindowsDosNameTest, AAndBAreTheCurrentDirectoryUnlessTheDriveExists) {
    // GetLogicalDrives returns a bit mask in which bit 0 is A: and bit 1 is B:. Machines differ in
    // this, so the expected paths are worked out from the mask.
    const DWORD drives = GetLogicalDrives();
    const bool haveA = (drives & 1U) != 0;
    const bool haveB = (drives & 2U) != 0;
    // Without the drive, a bare "A:" becomes the directory ".\", while "A:INDIV2.DAT" just loses
    // its prefix. Paths on C: and D: are expected unchanged whether or not those drives exist.
    const std::pair<std::string, std::string> cases[] = {
        {"A:", haveA ? "A:" : ".\\"},
        {"b:", haveB ? "b:" : ".\\"},
        {"A:INDIV2.DAT", haveA ? "A:INDIV2.DAT" : "INDIV2.DAT"},
        {"C:\\PAF\\DATA\\", "C:\\PAF\\DATA\\"},
        {"D:\\GEN\\INDIV2.DAT", "D:\\GEN\\INDIV2.DAT"},
        {"GEN\\INDIV2.DAT", "GEN\\INDIV2.DAT"},
        {"M\x81LLER\\", "M\xC3\xBCLLER\\"},  // code page 437 as UTF-8
    };
    for (const auto& [dosName, path] : cases) EXPECT_EQ(resolveDosPath(dosName), path) << dosName;
}

TEST(WindowsDosNameTest, NamesOutsideTheAnsiCodePageReachTheFileSystem) {
    TempDir folder;
    // "Müller", typed in code page 437, is found as the file system has it.
    HANDLE file = CreateFileW(wideFromUtf8(folder.prefix() + "M\xC3\xBCller.dat").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file was created with sharing mode 0, which refuses every other opening, so this handle
    // has to be closed before openInputFile can succeed.
    CloseHandle(file);
    EXPECT_TRUE(dosNameExists(folder.prefix() + "M\x81LLER.DAT"));
    InputFileOpening opening = openInputFile(folder.prefix() + "M\x81LLER.DAT");
    EXPECT_GE(opening.descriptor, 0) << opening.failure;
    closeInputFile(opening.descriptor);
}

// The old file survives every failure whole, with nothing beside it.
void expectOldFileUnchanged(const TempDir& folder, const std::string& path, const std::string& contents) {
    EXPECT_EQ(textOf(path), contents);
    // The whole listing is compared, so a leftover under any name fails the test, not just one
    // with an expected temporary name.
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"old.txt"}) << "a temporary file left behind";
}

TEST(WindowsOutputFileTest, TheNewFileTakesTheNameOnlyWhenWhollyWritten) {
    TempDir folder;
    const std::string path = folder.prefix() + "old.txt";
    writeFile(path, std::string("old"));

    // The new contents are gathered beside the old file, and closeOutputFile is the step that puts
    // them under its name. Until then a reader of the path still gets "old".
    OutputFileOpening opening = createOutputFile(path);
    ASSERT_EQ(opening.failure, "");
    EXPECT_EQ(writeToFile(opening.file, std::string(100000, 'x')), "");
    EXPECT_EQ(textOf(path), "old");  // until the close
    EXPECT_EQ(closeOutputFile(opening.file), "");
    EXPECT_EQ(readFile(path).size(), 100000u);
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"old.txt"});

    // Abandoned: the old file stays, the temporary one goes.
    writeFile(path, std::string("old"));
    {
        // closeOutputFile is not called here: leaving the block destroys the opening, and that
        // alone must discard the temporary file. The check has to stand after the closing brace.
        OutputFileOpening abandoned = createOutputFile(path);
        ASSERT_EQ(abandoned.failure, "");
        EXPECT_EQ(writeToFile(abandoned.file, "new"), "");
    }
    expectOldFileUnchanged(folder, path, "old");

    // Ended by Ctrl-C while it is written: the handler removes the
    // temporary file, open as it is.
    {
        OutputFileOpening interrupted = createOutputFile(path);
        ASSERT_EQ(interrupted.failure, "");
        // Called directly in place of a real Ctrl-C. It takes no argument, so it must find the
        // file without help from the caller, and the opening is still destroyed afterwards, when
        // its temporary file has already gone.
        removePendingFile();
    }
    expectOldFileUnchanged(folder, path, "old");
}

TEST(WindowsOutputFileTest, ReadOnlyFilesDirectoriesAndDevices) {
    TempDir folder;
    const std::string path = folder.prefix() + "old.txt";
    writeFile(path, std::string("old"));
    SetFileAttributesW(wideFromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(createOutputFile(path).failure, systemErrorText(ERROR_ACCESS_DENIED));
    // DeleteFileW refuses a file with the read-only attribute, so the attribute is taken off again
    // before the test ends.
    SetFileAttributesW(wideFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    expectOldFileUnchanged(folder, path, "old");

    EXPECT_EQ(createOutputFile(folder.path).failure, "it is a directory");
    EXPECT_FALSE(createOutputFile(folder.prefix() + "no\\out.txt").failure.empty());

    // A device is written in place.
    OutputFileOpening device = createOutputFile("NUL");
    ASSERT_EQ(device.failure, "");
    // An empty temporaryPath marks output that goes straight to its target, with nothing to rename
    // at the close.
    EXPECT_TRUE(device.file.temporaryPath.empty());
    EXPECT_EQ(writeToFile(device.file, "x"), "");
    EXPECT_EQ(closeOutputFile(device.file), "");
}

}  // namespace
