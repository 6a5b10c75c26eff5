/*
 * Exercises the file layer on real temporary folders: finding input by DOS-style names, replacing
 * output files whole, clearing up after an interrupted run and comparing paths. New output goes to
 * a hidden file beside the target, and a successful close gives it the name; until then the old
 * file stays readable. The file or folder being made is also remembered outside its owner, so
 * removePendingFile can clear it without an argument. Failures come back as text, with an empty
 * string for success. Tests that change the umask, the modes or the working directory put them
 * back, as later steps depend on them.
 */
#include "platform/files.h"
#include "platform/pendingfile.h"
#include "small_filesystem.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The folder as the system spells it (the temporary folder may be a link).
std::string realPath(const std::string& path) { return fs::canonical(path).string(); }

TEST(InputFileTest, OpensByTheDosNameAndSaysWhatIsMissing) {
    TempDir folder;
    fs::create_directory(folder.prefix() + "Data");
    writeFile(folder.prefix() + "Data/indiv2.dat", std::string("abcdef"));
    writeFile(folder.prefix() + "README", std::string("x"));

    // Backslashes and capitals must find the path as it is spelled on disk, and unixPath returns
    // that spelling.
    InputFileOpening found = openInputFile(folder.path + "\\DATA\\INDIV2.DAT");
    ASSERT_GE(found.descriptor, 0) << found.failure;
    EXPECT_EQ(found.unixPath, folder.prefix() + "Data/indiv2.dat");
    std::uint8_t buffer[8] = {};
    // Eight bytes are asked for from offset 4 of a 6-byte file, so only the bytes at 4 and 5 can
    // come back. A short read at the end is not a failure.
    FileRead read = readFileAt(found.descriptor, 4, buffer, sizeof buffer);
    EXPECT_EQ(read.failure, "");
    EXPECT_EQ(read.count, 2u);  // fewer only where the file ends
    EXPECT_EQ(std::string(buffer, buffer + 2), "ef");
    EXPECT_EQ(fileSize(found.descriptor), 6);
    closeInputFile(found.descriptor);

    // missing is true when the path leads nowhere, also when a file stands where a folder is
    // needed. It is false when something is there but is no regular file. DATA finds the folder
    // Data, so case is ignored for that too.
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
    // -1 marks an owner with nothing left to close.
    EXPECT_EQ(opening.file.descriptor, -1);
    EXPECT_EQ(readFile(folder.prefix() + "out.txt").size(), 100000u);

    EXPECT_EQ(createOutputFile(folder.prefix() + "no/out.txt").failure, "No such file or directory");
    EXPECT_EQ(createOutputFile(folder.path).failure, "Is a directory");
    // On Linux /dev/full opens normally and fails each write for lack of space, so the error has
    // to come from the write and not from the opening.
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
        // The move must empty the source, or two owners would hold one descriptor and the second
        // close could hit an unrelated file that had since got the number.
        EXPECT_EQ(first.descriptor, -1);  // NOLINT(bugprone-use-after-move): the moved-from owner is what is tested
        EXPECT_EQ(second.descriptor, descriptor);
    }
    // Closed when its owner went: the number is free again.
    EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);
}

// The permission bits of a file.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    // The mask drops the file type bits that st_mode also carries. A failed stat gives 0, which
    // does not match the modes expected here.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string textOf(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The old file, written at 0640, survives every failure whole: same bytes,
// same mode, and nothing beside it in its folder.
struct OldFile {
    explicit OldFile(const std::string& folder) : path(folder + "/old.txt") {
        writeFile(path, contents);
        // Set outright, because the bits given at creation depend on the umask.
        chmod(path.c_str(), 0640);
    }
    void expectUnchanged(const std::string& folder, const std::vector<std::string>& alsoThere = {}) const {
        EXPECT_EQ(textOf(path), contents);
        EXPECT_EQ(modeOf(path), 0640u);
        std::vector<std::string> expected = alsoThere;
        expected.push_back("old.txt");
        // Sorted because the two lists are compared in order. A hidden file that was left behind
        // would appear as an extra entry.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderEntries(folder), expected) << "a temporary file left behind";
    }
    std::string path;
    std::string contents = "the old worksheet\r\n";
};

TEST(OutputFileTest, TheNewFileTakesTheNameOnlyWhenWhollyWritten) {
    TempDir folder;
    OldFile old(folder.path);
    OutputFileOpening opening = createOutputFile(old.path);
    ASSERT_EQ(opening.failure, "");
    ASSERT_EQ(writeToFile(opening.file, "new"), "");
    // Until the close, the name holds the old file, and the new one is a
    // hidden file beside it.
    EXPECT_EQ(textOf(old.path), old.contents);
    std::vector<std::string> during = folderEntries(folder.path);
    ASSERT_EQ(during.size(), 2u);
    // rfind with position 0 tests for a prefix. The hidden name is first because a dot sorts
    // before a letter.
    EXPECT_EQ(during[0].rfind(".old.txt.kinscribe-", 0), 0u) << during[0];
    // The hidden file has the old file's bits before it takes the name, so the name never stands
    // for a file with other permissions.
    EXPECT_EQ(modeOf(folder.prefix() + during[0]), 0640u);
    ASSERT_EQ(closeOutputFile(opening.file), "");
    EXPECT_EQ(textOf(old.path), "new");
    EXPECT_EQ(modeOf(old.path), 0640u);  // the existing file's bits, whatever the umask
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"old.txt"});

    // A new file: 0666 less the umask.
    for (mode_t mask : {mode_t{022}, mode_t{077}}) {
        // The umask belongs to the whole process, so it is put back right after the creation and
        // before an ASSERT could leave the test. The close then runs under the old one, so the
        // bits must not depend on it. 022 gives 0644 and 077 gives 0600.
        mode_t previous = umask(mask);
        // The mask is written in decimal, new18 and new63, which gives each round a name not yet
        // in use.
        const std::string path = folder.prefix() + "new" + std::to_string(mask);
        OutputFileOpening created = createOutputFile(path);
        umask(previous);
        ASSERT_EQ(created.failure, "");
        ASSERT_EQ(closeOutputFile(created.file), "");
        EXPECT_EQ(modeOf(path), 0666u & ~mask) << "umask " << mask;
    }
}

TEST(OutputFileTest, AnAbandonedFileLeavesTheOldOneAndNoTemporaryFile) {
    TempDir folder;
    OldFile old(folder.path);
    {
        // Gone unclosed, as when a damaged database ends the run mid-worksheet.
        OutputFile going = std::move(createOutputFile(old.path).file);
        // The block ends without a close, so the owner's destructor has to drop the half-written
        // file.
        ASSERT_EQ(writeToFile(going, "half"), "");
    }
    old.expectUnchanged(folder.path);

    // Moved over by another.
    OutputFile first = std::move(createOutputFile(old.path).file);
    first = std::move(createOutputFile(folder.prefix() + "other.txt").file);
    // The two entries are old.txt and the hidden file for other.txt. The one begun for old.txt
    // went when its owner was assigned over.
    EXPECT_EQ(folderEntries(folder.path).size(), 2u);
    // Assigning an empty owner abandons the file it held, as going out of scope does.
    first = OutputFile();
    old.expectUnchanged(folder.path);

    // Ended by a signal: the terminal's handler removes the file being written.
    OutputFileOpening signalled = createOutputFile(old.path);
    ASSERT_EQ(writeToFile(signalled.file, "half"), "");
    // Called directly, with no signal raised. The owner is still alive, so its hidden file goes
    // before its destructor runs.
    removePendingFile();
    old.expectUnchanged(folder.path);
    // Once a file is in place, the handler has nothing to remove.
    OutputFileOpening written = createOutputFile(old.path);
    ASSERT_EQ(closeOutputFile(written.file), "");
    removePendingFile();
    // Nothing was written before the close, so an empty file properly replaced the old one, and
    // the handler call afterwards left it alone.
    EXPECT_EQ(textOf(old.path), "");
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"old.txt"});
}

// A folder being filled (a web site's), kept for the signal handler: it goes
// with everything in it, however deep and many, the file being written
// beside it too; once cleared, it stays.
TEST(PendingFolderTest, TheHandlerRemovesTheFolderWithAllItHolds) {
    TempDir scratch;
    const std::string folder = scratch.prefix() + ".site.kinscribe-new-abc123";
    const FolderMaking making = makePendingFolder(folder);
    ASSERT_TRUE(making.made) << making.failure;
    // A second making of the same folder reports taken instead of adopting what is there.
    EXPECT_EQ(makePendingFolder(folder).taken, true);
    // Parents are listed before the folders inside them.
    for (const char* sub : {"/people", "/surnames", "/people/deep", "/people/deep/er"})
        ASSERT_EQ(makeNewFolder(folder + sub), "");
    // More entries than one reading of the folder holds.
    for (int i = 1; i <= 300; ++i) {
        ASSERT_EQ(writeNewFile(folder + "/people/" + std::to_string(i) + ".html", "<p>" + std::to_string(i)), "");
    }
    ASSERT_EQ(writeNewFile(folder + "/index.html", "index"), "");
    ASSERT_EQ(writeNewFile(folder + "/people/deep/er/x.html", "x"), "");
    // A new file never replaces an existing one: the second write is refused with the system's
    // words for EEXIST.
    EXPECT_EQ(writeNewFile(folder + "/index.html", "again"), std::strerror(EEXIST));
    // The link points at the folder that holds everything in this test, so following it during the
    // removal would destroy files outside the pending folder.
    ASSERT_EQ(symlink(scratch.path.c_str(), (folder + "/surnames/away").c_str()), 0);
    OutputFileOpening beside = createOutputFile(scratch.prefix() + "out.txt");
    ASSERT_EQ(writeToFile(beside.file, "half"), "");

    // One call has to remove both the pending folder and the separate output file begun beside it.
    removePendingFile();
    // A link inside is removed, not followed: what it leads to stays.
    EXPECT_EQ(folderEntries(scratch.path), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path));

    const std::string kept = scratch.prefix() + "kept";
    ASSERT_TRUE(makePendingFolder(kept).made);
    ASSERT_EQ(writeNewFile(kept + "/index.html", "index"), "");
    // From here the folder counts as finished, so the handler must leave it and its contents.
    clearPendingFolder(kept);
    removePendingFile();
    EXPECT_EQ(folderEntries(kept), std::vector<std::string>{"index.html"});
}

TEST(OutputFileTest, ASymbolicLinkIsRefusedAndNotFollowed) {
    TempDir folder;
    OldFile old(folder.path);
    fs::create_symlink(old.path, folder.prefix() + "link.txt");
    // The target of this link does not exist. The link must be refused all the same, and the
    // folder listing below shows that nowhere.txt was not created through it.
    fs::create_symlink(folder.prefix() + "nowhere.txt", folder.prefix() + "dangling.txt");
    for (const char* link : {"link.txt", "dangling.txt"}) {
        OutputFileOpening opening = createOutputFile(folder.prefix() + link);
        EXPECT_EQ(opening.failure, "it is a symbolic link") << link;
        EXPECT_EQ(opening.file.descriptor, -1) << link;
    }
    old.expectUnchanged(folder.path, {"dangling.txt", "link.txt"});
    EXPECT_TRUE(fs::is_symlink(folder.prefix() + "link.txt"));
}

// A full disk and a read-only one, for real on a small tmpfs.
TEST(OutputFileTest, AFullOrReadOnlyDiskLeavesTheOldFileWhole) {
    TempDir folder;
    SmallFileSystem disk(folder.path);
    if (!disk.mounted) GTEST_SKIP() << disk.why;
    // The order matters: written before the mount, the old file would be hidden beneath it, and
    // after the filling there would be no room for it.
    OldFile old(folder.path);
    disk.fill("filler");

    OutputFileOpening full = createOutputFile(old.path);
    ASSERT_EQ(full.failure, "");
    std::string written;
    // Some blocks may still fit, so it writes until the first failure, at most 64 blocks of 4096
    // bytes, 256 KiB.
    for (int block = 0; block < 64 && written.empty(); ++block)
        written = writeToFile(full.file, std::string(4096, 'x'));
    EXPECT_EQ(written, "No space left on device");
    // After a failed write the close must report the failure again and not give the name to a file
    // that is cut short.
    EXPECT_EQ(closeOutputFile(full.file), "No space left on device");
    old.expectUnchanged(folder.path, {"filler"});

    ASSERT_TRUE(disk.makeReadOnly());
    EXPECT_EQ(createOutputFile(old.path).failure, "Read-only file system");
    EXPECT_EQ(createOutputFile(folder.prefix() + "new.txt").failure, "Read-only file system");
    old.expectUnchanged(folder.path, {"filler"});
}

// Without root, mode bits hold: a folder that may not be written, and a file.
TEST(OutputFileTest, WithoutPermissionTheOldFileIsKept) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes whatever the mode bits say";
    TempDir folder;
    OldFile old(folder.path);
    // Replacing a file by renaming needs write permission on the folder only, so the file's own
    // bits would not stop it. The refusal has to be made on purpose.
    chmod(old.path.c_str(), 0440);
    EXPECT_EQ(createOutputFile(old.path).failure, "Permission denied");
    // Back to 0640, which expectUnchanged looks for, so that the next refusal comes from the
    // folder alone.
    chmod(old.path.c_str(), 0640);
    // Here the file may be written but its folder may not, so no hidden file can be made beside
    // it.
    chmod(folder.path.c_str(), 0555);
    EXPECT_EQ(createOutputFile(old.path).failure, "Permission denied");
    // Write permission is needed again for the folder's contents to be deleted.
    chmod(folder.path.c_str(), 0755);
    old.expectUnchanged(folder.path);
}

TEST(FileNamesTest, SameFileAndTheDatabaseFiles) {
    TempDir folder;
    const std::string indiv = folder.prefix() + "INDIV2.DAT";
    writeFile(indiv, std::string("x"));
    writeFile(folder.prefix() + "OTHER.DAT", std::string("x"));
    fs::create_symlink(indiv, folder.prefix() + "link.dat");
    fs::create_hard_link(indiv, folder.prefix() + "hard.dat");

    // Identity is that of the file itself, so a symbolic link, a hard link and another spelling of
    // the path all match.
    EXPECT_TRUE(sameFile(indiv, folder.prefix() + "link.dat"));
    EXPECT_TRUE(sameFile(indiv, folder.prefix() + "hard.dat"));
    EXPECT_TRUE(sameFile(indiv, folder.prefix() + "./INDIV2.DAT"));
    EXPECT_FALSE(sameFile(indiv, folder.prefix() + "OTHER.DAT"));
    EXPECT_FALSE(sameFile(indiv, folder.prefix() + "missing"));
    // Two missing names are not the same file even when spelled alike, as there is no file to
    // compare.
    EXPECT_FALSE(sameFile(folder.prefix() + "missing", folder.prefix() + "missing"));

    const std::vector<std::string> database = {indiv, folder.prefix() + "NOTES2.DAT"};  // NOTES2.DAT is missing
    EXPECT_TRUE(namesOneOfFiles(folder.prefix() + "hard.dat", database));
    // A missing file has no identity to compare, so the name is matched without regard to case.
    EXPECT_TRUE(namesOneOfFiles(folder.prefix() + "notes2.dat", database));  // would stand in for it
    // The folder is reached by a detour through its parent, so comparing the path texts would not
    // be enough.
    EXPECT_TRUE(
        namesOneOfFiles(folder.prefix() + "../" + fs::path(folder.path).filename().string() + "/Notes2.Dat", database));
    EXPECT_FALSE(namesOneOfFiles(folder.prefix() + "OTHER.DAT", database));
    EXPECT_FALSE(namesOneOfFiles(folder.prefix() + "NOTES3.DAT", database));
}

TEST(FileNamesTest, TheAbsoluteSpellingFollowsTheDirectoryAndKeepsTheName) {
    TempDir folder;
    fs::create_directory(folder.prefix() + "Real");
    fs::create_directory_symlink(folder.prefix() + "Real", folder.prefix() + "link");
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path);
    // The temporary folder may itself lie behind a link, so the expected paths start from its real
    // spelling.
    const std::string real = realPath(folder.path);
    // Links in the directory part are resolved, while the last name is kept as written and need
    // not exist. A path ending in a slash has an empty last name, so its slash stays.
    const std::pair<std::string, std::string> cases[] = {
        {"new.txt", real + "/new.txt"},
        {"link/new.txt", real + "/Real/new.txt"},
        {"./link/../Real/x", real + "/Real/x"},
        {folder.prefix() + "link/", real + "/Real/"},
        {"/new.txt", "/new.txt"},          // in the root: one slash
        {"gone/new.txt", "gone/new.txt"},  // no such directory: as given
    };
    for (const auto& [path, spelled] : cases) EXPECT_EQ(absoluteSpelling(path), spelled) << path;
    // The loop uses EXPECT, so a mismatch does not skip this line and leave the process in a
    // folder about to go.
    fs::current_path(previous);
}

}  // namespace
