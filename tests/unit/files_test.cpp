#include "platform/files.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The folder as the system spells it (the temporary folder may be a link).
std::string realPath(const std::string& path) { return fs::canonical(path).string(); }

TEST(InputFileTest, OpensByTheDosNameAndSaysWhatIsMissing) {
    TempDir folder;
    fs::create_directory(folder.prefix() + "Data");
    writeFile(folder.prefix() + "Data/indiv2.dat", std::string("abcdef"));
    writeFile(folder.prefix() + "README", std::string("x"));

    InputFileOpening found = openInputFile(folder.path + "\\DATA\\INDIV2.DAT");
    ASSERT_GE(found.descriptor, 0) << found.failure;
    EXPECT_EQ(found.unixPath, folder.prefix() + "Data/indiv2.dat");
    std::uint8_t buffer[8] = {};
    FileRead read = readFileAt(found.descriptor, 4, buffer, sizeof buffer);
    EXPECT_EQ(read.failure, "");
    EXPECT_EQ(read.count, 2u);  // fewer only where the file ends
    EXPECT_EQ(std::string(buffer, buffer + 2), "ef");
    EXPECT_EQ(fileSize(found.descriptor), 6);
    closeInputFile(found.descriptor);

    const struct {
        std::string name;
        bool missing;
        std::string failure;
    } refused[] = {
        {folder.prefix() + "NOTHERE.DAT", true, "No such file or directory"},
        {folder.prefix() + "README\\INDIV2.DAT", true, "Not a directory"},
        {folder.prefix() + "DATA", false, "not a regular file (a directory)"},
        {"/dev/null", false, "not a regular file (a device)"},
    };
    for (const auto& c : refused) {
        InputFileOpening opening = openInputFile(c.name);
        EXPECT_EQ(opening.descriptor, -1) << c.name;
        EXPECT_EQ(opening.missing, c.missing) << c.name;
        EXPECT_EQ(opening.failure, c.failure) << c.name;
    }
}

TEST(OutputFileTest, WritesWholeAndReportsFailuresInTheSystemsWords) {
    TempDir folder;
    OutputFileOpening opening = createOutputFile(folder.prefix() + "out.txt");
    ASSERT_EQ(opening.failure, "");
    EXPECT_EQ(writeToFile(opening.file, std::string(100000, 'x')), "");
    EXPECT_EQ(closeOutputFile(opening.file), "");
    EXPECT_EQ(opening.file.descriptor, -1);
    EXPECT_EQ(readFile(folder.prefix() + "out.txt").size(), 100000u);

    EXPECT_EQ(createOutputFile(folder.prefix() + "no/out.txt").failure, "No such file or directory");
    EXPECT_EQ(createOutputFile(folder.path).failure, "Is a directory");
    OutputFileOpening full = createOutputFile("/dev/full");
    ASSERT_EQ(full.failure, "");
    EXPECT_EQ(writeToFile(full.file, "x"), "No space left on device");
}

TEST(OutputFileTest, OneOwnerClosesTheDescriptor) {
    TempDir folder;
    OutputFile first = std::move(createOutputFile(folder.prefix() + "out.txt").file);
    const int descriptor = first.descriptor;
    ASSERT_GE(descriptor, 0);
    {
        OutputFile second = std::move(first);
        EXPECT_EQ(first.descriptor, -1);
        EXPECT_EQ(second.descriptor, descriptor);
    }
    // Closed when its owner went: the number is free again.
    EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);
}

TEST(FileNamesTest, SameFileAndTheDatabaseFiles) {
    TempDir folder;
    const std::string indiv = folder.prefix() + "INDIV2.DAT";
    writeFile(indiv, std::string("x"));
    writeFile(folder.prefix() + "OTHER.DAT", std::string("x"));
    fs::create_symlink(indiv, folder.prefix() + "link.dat");
    fs::create_hard_link(indiv, folder.prefix() + "hard.dat");

    EXPECT_TRUE(sameFile(indiv, folder.prefix() + "link.dat"));
    EXPECT_TRUE(sameFile(indiv, folder.prefix() + "hard.dat"));
    EXPECT_TRUE(sameFile(indiv, folder.prefix() + "./INDIV2.DAT"));
    EXPECT_FALSE(sameFile(indiv, folder.prefix() + "OTHER.DAT"));
    EXPECT_FALSE(sameFile(indiv, folder.prefix() + "missing"));
    EXPECT_FALSE(sameFile(folder.prefix() + "missing", folder.prefix() + "missing"));

    const std::vector<std::string> database = {indiv, folder.prefix() + "NOTES2.DAT"};  // NOTES2.DAT is missing
    EXPECT_TRUE(namesOneOfFiles(folder.prefix() + "hard.dat", database));
    EXPECT_TRUE(namesOneOfFiles(folder.prefix() + "notes2.dat", database));  // would stand in for it
    EXPECT_TRUE(namesOneOfFiles(folder.prefix() + "../" + fs::path(folder.path).filename().string() + "/Notes2.Dat",
                                database));
    EXPECT_FALSE(namesOneOfFiles(folder.prefix() + "OTHER.DAT", database));
    EXPECT_FALSE(namesOneOfFiles(folder.prefix() + "NOTES3.DAT", database));
}

TEST(FileNamesTest, TheAbsoluteSpellingFollowsTheDirectoryAndKeepsTheName) {
    TempDir folder;
    fs::create_directory(folder.prefix() + "Real");
    fs::create_directory_symlink(folder.prefix() + "Real", folder.prefix() + "link");
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path);
    const std::string real = realPath(folder.path);
    const std::pair<std::string, std::string> cases[] = {
        {"new.txt", real + "/new.txt"},
        {"link/new.txt", real + "/Real/new.txt"},
        {"./link/../Real/x", real + "/Real/x"},
        {folder.prefix() + "link/", real + "/Real/"},
        {"/new.txt", "/new.txt"},             // in the root: one slash
        {"gone/new.txt", "gone/new.txt"},     // no such directory: as given
    };
    for (const auto& [path, spelled] : cases) EXPECT_EQ(absoluteSpelling(path), spelled) << path;
    fs::current_path(previous);
}

} // namespace
