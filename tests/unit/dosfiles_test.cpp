/*
 * Checks how DOS-style file names are mapped to real ones, how wildcards match, and when a file
 * counts as missing. The fixture builds a small tree in a scratch folder and makes it the working
 * directory, so the tables of cases can use short relative names. The tests on spelling and letter
 * case depend on a Unix file system and begin with a macro that says so; the wildcard and
 * not-found tables have no such guard.
 */
#include "platform/dosfiles.h"
#include "test_files.h"
#include "ui/mouserequests.h"
#include "unix_only.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Runs each test inside a scratch folder, so that relative names and "A:"
// refer to it.
class DosFilesTest : public ::testing::Test {
protected:
    // The old directory is saved before the move, and the files are written after it because their
    // names are relative.
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
        std::filesystem::create_directory("Data");
        writeFile("Data/indiv2.dat", std::string("x"));
        // A neighbour that begins with the same letters: a case-blind search has to compare whole
        // names, or DATA\INDIV2.DAT could land here.
        writeFile("Data/INDIV2.DAT.bak", std::string("x"));
        writeFile("PRINT.DAT", std::string("x"));
        writeFile(".hidden", std::string("x"));
        writeFile("README", std::string("x"));
    }
    // Runs before the fixture's members are destroyed, so the process has left the scratch folder
    // by the time folder goes.
    void TearDown() override { std::filesystem::current_path(previous); }

    TempDir folder;
    std::filesystem::path previous;
};

TEST_F(DosFilesTest, DosNamesResolveToUnixPaths) {
    KINSCRIBE_UNIX_ONLY("Unix spellings; Windows keeps the DOS name (files_win32_test.cpp)");
    const std::pair<const char*, std::string> cases[] = {
        {"A:", "./"},
        {"b:", "./"},
        {"A:INDIV2.DAT", "INDIV2.DAT"},           // no such file: kept as typed
        {"DATA\\INDIV2.DAT", "Data/indiv2.dat"},  // case-blind at every level
        {"A:data\\Indiv2.Dat", "Data/indiv2.dat"},
        {"Data/indiv2.dat", "Data/indiv2.dat"},
        {"DATA\\", "Data/"},
        {"C:\\PAF\\DATA\\", "/PAF/DATA/"},
        {"\\", "/"},
        {"/tmp", "/tmp"},
        {"DATA\\NEW\\OUT.TXT", "Data/NEW/OUT.TXT"},
        {"", ""},
    };
    for (const auto& [dosName, unixPath] : cases) EXPECT_EQ(resolveDosPath(dosName), unixPath) << dosName;
    // An absolute path with both kinds of separator: the folder's own part comes back unchanged
    // and only the tail is matched case-blind.
    EXPECT_EQ(resolveDosPath(folder.path + "\\DATA\\INDIV2.DAT"), folder.path + "/Data/indiv2.dat");
}

TEST_F(DosFilesTest, AnExactNameWinsOverACaseBlindOne) {
    KINSCRIBE_UNIX_ONLY("a file system that tells case apart");
    // Now two files differ only in case. Where case is ignored this would overwrite indiv2.dat,
    // and there would be nothing to choose between.
    writeFile("Data/INDIV2.DAT", std::string("y"));
    EXPECT_EQ(resolveDosPath("Data\\INDIV2.DAT"), "Data/INDIV2.DAT");
    EXPECT_EQ(resolveDosPath("Data\\indiv2.dat"), "Data/indiv2.dat");
}

TEST_F(DosFilesTest, CodePage437NamesBecomeUtf8) {
    KINSCRIBE_UNIX_ONLY("a file system that tells case apart; Windows in files_win32_test.cpp");
    writeFile("M\xC3\xBCller.txt", std::string("x"));
    // Byte 0x81 is ü in code page 437, and C3 BC is its UTF-8 form. The rest of the name still
    // matches case-blind.
    EXPECT_EQ(resolveDosPath("M\x81LLER.TXT"), "M\xC3\xBCller.txt");
}

TEST_F(DosFilesTest, WildcardsMatchTheDosWay) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A ? stands for exactly one character, *.* also takes a name without a dot, and square
    // brackets are plain characters, not a set.
    const Case cases[] = {
        {"*.DAT", "print.dat", true},
        {"PRINT.???", "PRINT.DAT", true},
        {"PR*", "PRINT.DAT", true},
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"*", "anything.at.all", true},
        {"?", "ab", false},
        {"*.TXT", "PRINT.DAT", false},
        {"P*T.D?T", "print.dat", true},
        {"[ab]", "a", false},
        {"[ab]", "[AB]", true},
    };
    for (const Case& c : cases) EXPECT_EQ(dosWildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(DosFilesTest, FileNotFoundFollowsTheFindFirstRules) {
    // The result is 0 for found and 1 for not found, so it reads like an error code.
    const std::pair<const char*, int> cases[] = {
        {"PRINT.DAT", 0},  // an ordinary file
        {"print.dat", 0},  // in any case
        {"NOTHERE.DAT", 1},
        {"", 1},
        {"Data", 0},              // a directory counts
        {"DATA\\INDIV2.DAT", 0},  // a directory part is honoured
        {"A:PRINT.DAT", 0},
        {"*.DAT", 0},  // a wildcard that matches some file
        {"*.XYZ", 1},
        {".hidden", 1},           // hidden names are not found
        {"NODIR\\PRINT.DAT", 1},  // a directory that does not exist
        {"PRINT.DAT\\X", 1},      // a file used as a directory
        {"DATA\\", 1},            // no name after the directory
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(fileNotFound(name), expected) << '"' << name << '"';
    EXPECT_EQ(fileNotFound(folder.path + "/README"), 0);
}

}  // namespace
