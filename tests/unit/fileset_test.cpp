#include "database/fileset.h"
#include "database/opendatabase.h"
#include "database/recordsource.h"
#include "headless.h"
#include "platform/fatalerror.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#ifndef _WIN32
#include <fcntl.h>
#endif
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TEST(CountFieldTest, ParsesTheLeadingNumber) {
    const std::pair<std::string, std::int32_t> cases[] = {
        {"      1234", 1234},
        {"1234      ", 1234},
        {"0000000042", 42},
        {"-5        ", -5},
        {"+7        ", 7},
        {"12 34     ", 12},  // a blank ends the number
        {"12.4      ", 12},
        {"12.6      ", 13},
        {"1E3       ", 1000},
        {"1E        ", 1},  // an exponent needs digits
        {"9999999999", INT32_MAX},
        {"-999999999", -999999999},
        {"          ", 0},
        {"abc1234   ", 0},
        {"-         ", 0},
        {std::string(10, '\0'), 0},
        {std::string("12\0\0\0\0\0\0\0\0", 10), 12},
    };
    for (const auto& [field, count] : cases) EXPECT_EQ(parseCountField(field), count) << '"' << field << '"';
}

// An item of a kind as a record source reads it.
std::vector<std::uint8_t> readRecord(const RecordSource& source, RecordKind kind, std::int32_t item) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(recordSizeOf(kind)));
    source.readItem(kind, item, record.data());
    return record;
}
// The same of a directory's file, read outside every operation.
std::vector<std::uint8_t> readRecord(const std::string& databaseDir, RecordKind kind, std::int32_t item) {
    return readRecord(DirectorySource(databaseDir), kind, item);
}

class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }
    TempDir folder;
};

// A whole-file job takes no more records than the file holds, nor more than
// a reference can name, and says so; a count field without a number is no
// individuals, which is said too.
TEST_F(FileSetTest, AHeadersCountIsTakenNoFurtherThanItsFileGoes) {
    const struct {
        std::string field;
        std::size_t records;  // after the header; the last one cut short by a byte
        std::int32_t usable;
        std::string warning;
    } cases[] = {
        {"43        ", 43, 43, ""},
        {"40        ", 43, 40, ""},
        {"0         ", 43, 0, ""},
        {"-5        ", 43, 0, ""},
        {"999999999 ", 43, 43, "the header counts 999999999 individuals, the file holds 43; the others are left out"},
        {"40000     ", 40000, 32767,
         "the header counts 40000 individuals, more than a reference can name (32767); the others are left out"},
        {"          ", 43, 0, "the header holds no count: the database says it holds no individuals"},
        {"none      ", 43, 0, "the header holds no count: the database says it holds no individuals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<std::uint8_t> bytes((c.records + 1) * 92 - 1, 0);
        std::copy(c.field.begin(), c.field.end(), bytes.begin() + 1);
        writeFile(folder.prefix() + "INDIV2.DAT", bytes);
        DatabaseFile file(folder.prefix(), individualsFile);
        HeaderCount count = readHeaderCountOf(file, 92);
        EXPECT_EQ(count.recordsInFile, static_cast<std::int64_t>(c.records));
        EXPECT_EQ(count.usable(), c.usable);
        EXPECT_EQ(headerCountWarning(count, "individuals"), c.warning);
    }
}

TEST_F(FileSetTest, APathIsTheDirectoryDirectlyFollowedByTheName) {
    EXPECT_EQ(databaseFilePath("A:", individualsFile), "A:INDIV2.DAT");
    EXPECT_EQ(databaseFilePath("C:\\PAF\\DATA\\", marriagesFile), "C:\\PAF\\DATA\\MARR2.DAT");
}

// Within an operation each file is opened once, at its first read, and every
// file is closed when the outermost operation ends; outside operations a
// read holds nothing open.
TEST_F(FileSetTest, AReadOperationOpensEachFileOnceAndKeepsNothingAfterIt) {
    writeFile(folder.prefix() + "INDIV2.DAT", std::vector<std::uint8_t>(92 * 4, 1));
    writeFile(folder.prefix() + "NAME2.DAT", std::vector<std::uint8_t>(21 * 4, 2));
    const DirectorySource source(folder.prefix());
    const std::size_t before = openDescriptorCount();
    readRecord(source, RecordKind::individual, 1);
    EXPECT_EQ(openDescriptorCount(), before);
    {
        const ReadOperation operation(source);
        readRecord(source, RecordKind::individual, 1);
        EXPECT_EQ(openDescriptorCount(), before + 1);
        {
            const ReadOperation inner(source);
            EXPECT_EQ(readRecord(source, RecordKind::individual, 2)[0], 1);
            EXPECT_EQ(readRecord(source, RecordKind::name, 3)[0], 2);
            EXPECT_EQ(openDescriptorCount(), before + 2);
        }
        EXPECT_EQ(openDescriptorCount(), before + 2) << "the inner operation closed the outer one's files";
        // Past the end of the file, as when it shrank during the operation: zeros.
        EXPECT_EQ(readRecord(source, RecordKind::individual, 9), std::vector<std::uint8_t>(92, 0));
    }
    EXPECT_EQ(openDescriptorCount(), before);

    // Records that straddle the pieces an operation reads in, and a file cut
    // short during the operation, past what was read of it before.
    std::vector<std::uint8_t> numbered(256 * 100);
    for (std::size_t i = 0; i < numbered.size(); ++i) numbered[i] = static_cast<std::uint8_t>(i % 251);
    writeFile(folder.prefix() + "NOTES2.DAT", numbered);
    {
        const ReadOperation operation(source);
        for (std::int32_t item : {15, 16, 31, 48, 98}) {
            std::vector<std::uint8_t> record = readRecord(source, RecordKind::notes, item);
            std::vector<std::uint8_t> expected(numbered.begin() + item * 256, numbered.begin() + (item + 1) * 256);
            EXPECT_EQ(record, expected) << "item " << item;
        }
        std::filesystem::resize_file(folder.prefix() + "NOTES2.DAT", 256 * 60);
        EXPECT_EQ(readRecord(source, RecordKind::notes, 80), std::vector<std::uint8_t>(256, 0));
        EXPECT_EQ(readRecord(source, RecordKind::individual, 10), std::vector<std::uint8_t>(92, 0));
    }
    EXPECT_EQ(openDescriptorCount(), before);

    // A file that cannot be read ends the operation with its message and
    // leaves nothing open.
    try {
        const ReadOperation operation(source);
        readRecord(source, RecordKind::individual, 1);
        readRecord(source, RecordKind::marriage, 1);
        ADD_FAILURE() << "MARR2.DAT was read";
    } catch (const FatalError& failure) {
        EXPECT_NE(failure.message.find("MARR2.DAT"), std::string::npos) << failure.message;
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

// Two sources of the same directory are two databases opened: an operation
// of one holds nothing of the other's, and runs of records and the header
// counts read afresh through the operation's one handle.
TEST_F(FileSetTest, AnOperationIsItsSourcesAlone) {
    writeFile(folder.prefix() + "INDIV2.DAT", headerRecord(92, "3"));
    const DirectorySource first(folder.prefix());
    const DirectorySource second(folder.prefix());
    const std::size_t before = openDescriptorCount();
    {
        const ReadOperation operation(first);
        EXPECT_EQ(first.headerCount(RecordKind::individual).counted, 3);
        std::vector<std::uint8_t> run(92 * 2);
        first.readItems(RecordKind::individual, 1, 2, run.data());
        readRecord(first, RecordKind::individual, 1);
        EXPECT_EQ(openDescriptorCount(), before + 1);
        readRecord(second, RecordKind::individual, 1);
        EXPECT_EQ(openDescriptorCount(), before + 1) << "the other source kept its file";
        writeFile(folder.prefix() + "INDIV2.DAT", headerRecord(92, "7"));
        EXPECT_EQ(first.headerCount(RecordKind::individual).counted, 7) << "the count was not read afresh";
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST_F(FileSetTest, ItemNIsRecordNPlusOne) {
    std::vector<std::uint8_t> bytes(92 * 3, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i / 92 + 1);
    bytes.resize(92 * 3 - 10);  // the last record is cut short
    writeFile(folder.prefix() + "INDIV2.DAT", bytes);

    std::vector<std::uint8_t> header = readRecord(folder.prefix(), RecordKind::individual, 0);
    std::vector<std::uint8_t> first = readRecord(folder.prefix(), RecordKind::individual, 1);
    std::vector<std::uint8_t> cut = readRecord(folder.prefix(), RecordKind::individual, 2);
    std::vector<std::uint8_t> beyond = readRecord(folder.prefix(), RecordKind::individual, 50);
    std::vector<std::uint8_t> negative = readRecord(folder.prefix(), RecordKind::individual, -1);
    ASSERT_EQ(first.size(), 92u);
    EXPECT_EQ(header.front(), 1);
    EXPECT_EQ(first.front(), 2);  // byte offset 92
    EXPECT_EQ(first.back(), 2);
    EXPECT_EQ(cut[81], 3);
    EXPECT_EQ(cut[82], 0);  // bytes the file lacks read as zero
    EXPECT_EQ(beyond, std::vector<std::uint8_t>(92, 0));
    EXPECT_EQ(negative, std::vector<std::uint8_t>(92, 0));

    // The largest stored reference reads record 32768, far past this file.
    EXPECT_EQ(readRecord(folder.prefix(), RecordKind::individual, 32767), std::vector<std::uint8_t>(92, 0));
}

TEST_F(FileSetTest, CountsComeFromBothHeaders) {
    writeFile(folder.prefix() + "INDIV2.DAT", headerRecord(92, "      1234"));
    writeFile(folder.prefix() + "MARR2.DAT", headerRecord(28, "512"));
    DatabaseCounts counts = OpenedDatabase::forTheProgram(folder.prefix()).counts();
    EXPECT_EQ(counts.individualCount, 1234);
    EXPECT_EQ(counts.marriageCount, 512);

    // Only 21 bytes are needed.
    std::vector<std::uint8_t> shortest = headerRecord(28, "7");
    shortest.resize(21);
    writeFile(folder.prefix() + "MARR2.DAT", shortest);
    EXPECT_EQ(OpenedDatabase::forTheProgram(folder.prefix()).counts().marriageCount, 7);
}

TEST_F(FileSetTest, DatabaseFilesAreFoundWhateverTheCaseOfTheirNames) {
    writeFile(folder.prefix() + "indiv2.dat", headerRecord(92, "3"));
    writeFile(folder.prefix() + "Marr2.Dat", headerRecord(28, "2"));
    DatabaseCounts counts = OpenedDatabase::forTheProgram(folder.path + "\\").counts();
    EXPECT_EQ(counts.individualCount, 3);
    EXPECT_EQ(counts.marriageCount, 2);
}

TEST_F(FileSetTest, AFileThatCannotBeReadEndsTheRunAndNothingIsCreated) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> prepare;
        const char* namedFile;
        std::string reason;
    };
    const Case cases[] = {
        {"no files", [](const std::string&) {}, "INDIV2.DAT", missingFileText()},
        {"no marriages", [](const std::string& dir) { writeFile(dir + "INDIV2.DAT", headerRecord(92, "5")); },
         "MARR2.DAT", missingFileText()},
        {"short header",
         [](const std::string& dir) {
             writeFile(dir + "INDIV2.DAT", std::string(" 5"));
             writeFile(dir + "MARR2.DAT", headerRecord(28, "5"));
         },
         "INDIV2.DAT", "shorter than 21 bytes"},
        {"a directory", [](const std::string& dir) { std::filesystem::create_directory(dir + "INDIV2.DAT"); },
         "INDIV2.DAT", "not a regular file (a directory)"},
#ifndef _WIN32
        {"a device",
         [](const std::string& dir) {
             writeFile(dir + "INDIV2.DAT", headerRecord(92, "5"));
             std::filesystem::create_symlink("/dev/null", dir + "MARR2.DAT");
         },
         "MARR2.DAT", "not a regular file (a device)"},
#endif
    };
    for (const Case& c : cases) {
        TempDir scratch;
        c.prepare(scratch.prefix());
        std::vector<std::string> before = folderEntries(scratch.path);
        try {
            OpenedDatabase::forTheProgram(scratch.prefix()).counts();
            ADD_FAILURE() << c.name << ": the counts were read";
        } catch (const FatalError& ended) {
            EXPECT_NE(ended.exitStatus, 0) << c.name;
            EXPECT_NE(ended.message.find(c.namedFile), std::string::npos) << c.name << ": " << ended.message;
            EXPECT_NE(ended.message.find(c.reason), std::string::npos) << c.name << ": " << ended.message;
        }
        EXPECT_EQ(folderEntries(scratch.path), before) << c.name;
    }
}

// Named pipes and links to devices are Unix files: Windows' own are in
// files_win32_test.cpp.
#ifndef _WIN32
// How a read ended the run, run on a thread of its own: should the read wait
// in opening the pipe, the pipe's other end is opened and closed so that it
// goes on, and the test fails instead of hanging.
std::optional<FatalError> endingOfReadFromPipe(const std::function<void()>& read, const std::string& pipe) {
    std::future<std::optional<FatalError>> ending = std::async(std::launch::async, [&]() {
        try {
            read();
        } catch (const FatalError& ended) {
            return std::optional<FatalError>(ended);
        }
        return std::optional<FatalError>();
    });
    if (ending.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read waits at the pipe";
        int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) close(writer);
    }
    return ending.get();
}

TEST_F(FileSetTest, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    struct Case {
        const char* file;
        std::function<void(const std::string&)> read;
    };
    const Case cases[] = {
        {"NAME2.DAT", [](const std::string& dir) { readRecord(dir, RecordKind::name, 1); }},
        {"NOTES2.DAT", [](const std::string& dir) { DatabaseFile notes(dir, notesFile); }},
        {"MARR2.DAT", [](const std::string& dir) { OpenedDatabase::forTheProgram(dir).counts(); }},
        {"INDIV2.DAT", [](const std::string& dir) { holdsIndividualsFile(dir); }},
    };
    for (const Case& c : cases) {
        TempDir scratch;
        writeFile(scratch.prefix() + "INDIV2.DAT", headerRecord(92, "5"));
        std::string pipe = scratch.prefix() + c.file;
        std::filesystem::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << pipe;
        std::optional<FatalError> ended = endingOfReadFromPipe([&] { c.read(scratch.prefix()); }, pipe);
        ASSERT_TRUE(ended.has_value()) << c.file << ": the pipe was read";
        EXPECT_EQ(ended->message, "Cannot read the database file " + pipe + ": not a regular file (a named pipe)");
        EXPECT_EQ(ended->exitStatus, 1);
    }
}

#endif

TEST_F(FileSetTest, WhetherTheDirectoryHoldsTheIndividualsFile) {
    writeFile(folder.prefix() + "indiv2.dat", headerRecord(92, "3"));
    writeFile(folder.prefix() + "notes.txt", std::string("x"));
    TempDir empty;
    EXPECT_TRUE(holdsIndividualsFile(folder.prefix()));
    EXPECT_TRUE(holdsIndividualsFile(folder.path + "\\"));
    EXPECT_FALSE(holdsIndividualsFile(empty.prefix()));
    EXPECT_FALSE(holdsIndividualsFile(empty.prefix() + "gone\\"));
    EXPECT_FALSE(holdsIndividualsFile(folder.prefix() + "notes.txt\\"));  // a file, not a directory

#ifndef _WIN32
    // There, but not a file to read: the run ends as at any other read.
    for (const char* target : {"/dev/null", "/tmp"}) {
        TempDir scratch;
        std::filesystem::create_symlink(target, scratch.prefix() + "INDIV2.DAT");
        try {
            holdsIndividualsFile(scratch.prefix());
            ADD_FAILURE() << target << " was taken for INDIV2.DAT";
        } catch (const FatalError& ended) {
            EXPECT_EQ(ended.exitStatus, 1);
            EXPECT_NE(ended.message.find(scratch.prefix() + "INDIV2.DAT: not a regular file"), std::string::npos)
                << ended.message;
        }
    }
#endif
}

}  // namespace
