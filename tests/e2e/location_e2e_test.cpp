// Saying where the database is, in a real terminal: a location without the
// database is a message and the location menu again, Esc at the prompt goes
// back to the menu, "~/" is the home directory, and a database file that is
// a pipe or a directory ends the run with a message instead of waiting.
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::coloured;
using e2e::Screen;
using e2e::TemporaryDirectory;
using e2e::TmuxSession;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

constexpr const char* family = R"(
person 1
  surname Berg
  given   Anders
  sex     M
person 2
  surname Dahl
  given   Elsa
  sex     F
marriage 1
  husband 1
  wife    2
)";

const std::string bannerLine = "-- the shell before kinscribe --";
const std::string locationTitle = " Where is the PAF database located? ";

// The program started in a folder of its own, with no database in it; the
// database is built in folder/gen unless told otherwise.
class Location : public testing::Test {
protected:
    void start(std::vector<std::string> environment = {}) {
        fs::create_directory(folder.path() / "gen");
        buildFixture((folder.path() / "gen").string(), family);
        fs::create_directory(folder.path() / "start");
        session.emplace(e2e::SessionOptions{.workingDirectory = folder.path() / "start",
                                            .bannerLine = bannerLine,
                                            .environment = std::move(environment)});
        ASSERT_TRUE(session->waitForTextAt(11, 21, locationTitle)) << session->lastScreen().dump();
        firstMenu = session->screen();
    }

    // The screen is the location menu over the title screen, cell for cell
    // as the program first showed it.
    AssertionResult menuAgain() {
        if (session->waitUntil([&](const Screen& screen) {
                return e2e::screenDifferences(screen, firstMenu, true).empty();
            })) {
            return AssertionSuccess();
        }
        return AssertionFailure() << "not the first location menu again:\n"
                                  << e2e::screenDifferences(session->lastScreen(), firstMenu, true)
                                  << session->lastScreen().dump();
    }

    AssertionResult typeLocation(const std::string& location) {
        session->pressKeys({"4"});
        if (!session->waitForTextAt(18, 25, "Location of PAF database: ")) {
            return AssertionFailure() << "no prompt:\n" << session->lastScreen().dump();
        }
        session->typeText(location);
        session->pressKeys({"Enter"});
        return AssertionSuccess();
    }

    AssertionResult identifyMenu() {
        if (session->waitForTextAt(10, 29, "Identify Starting Individual")) return AssertionSuccess();
        return AssertionFailure() << "no identify menu; standard error: " << session->errorOutput() << "\n"
                                  << session->lastScreen().dump();
    }

    // Return to System, with nothing on standard error.
    AssertionResult leavesCleanly() {
        session->pressKeys({"4"});
        std::optional<int> status = session->waitForExit();
        if (status != 0 || !session->errorOutput().empty()) {
            return AssertionFailure() << "ended with " << (status ? std::to_string(*status) : "nothing")
                                      << "; standard error: " << session->errorOutput();
        }
        return AssertionSuccess();
    }

    TemporaryDirectory folder;
    std::optional<TmuxSession> session;
    Screen firstMenu;
};

TEST_F(Location, WithoutADatabaseIsAMessageAndTheMenuAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(typeLocation("nowhere"));
    const std::string message = "No INDIV2.DAT in nowhere\\.  Hit <Enter>";
    ASSERT_TRUE(session->waitForTextAt(24, 1, message)) << session->lastScreen().dump();
    const Screen screen = session->lastScreen();
    EXPECT_TRUE(coloured(screen, 24, 1, message, 14, 4));
    EXPECT_EQ(screen.rowText(24), message + std::string(80 - message.size(), ' '));
    // Above the prompt and below it, the title screen and the menu stand as they were.
    for (int row : {1, 6, 11, 15, 16, 17, 20, 22, 23}) {
        EXPECT_EQ(screen.rowText(row), firstMenu.rowText(row)) << "row " << row;
    }

    session->pressKeys({"Left"});
    ASSERT_TRUE(menuAgain());
    // The menu picks as before: A:, the start folder, has no database either.
    session->pressKeys({"1"});
    ASSERT_TRUE(session->waitForTextAt(24, 1, "No INDIV2.DAT in A:.  Hit <Enter>")) << session->lastScreen().dump();
    session->pressKeys({"Enter"});
    ASSERT_TRUE(menuAgain());

    ASSERT_TRUE(typeLocation("../GEN"));  // the name in another case, as on DOS
    ASSERT_TRUE(identifyMenu());
    EXPECT_TRUE(leavesCleanly());
    EXPECT_TRUE(fs::is_empty(folder.path() / "start"));
}

TEST_F(Location, EscAtThePromptGoesBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(start());
    session->pressKeys({"4"});
    ASSERT_TRUE(session->waitForTextAt(18, 25, "Location of PAF database: ")) << session->lastScreen().dump();
    session->typeText("../ge");
    ASSERT_TRUE(session->waitForTextAt(18, 51, "../ge")) << session->lastScreen().dump();
    session->pressKeys({"Escape"});
    ASSERT_TRUE(menuAgain());

    // Esc at the menu asks for the location, as "4.  Other" does.
    session->pressKeys({"Escape"});
    ASSERT_TRUE(session->waitForTextAt(18, 25, "Location of PAF database: ")) << session->lastScreen().dump();
    // Nothing is left of the line given up.
    EXPECT_EQ(session->lastScreen().text(18, 51, 30), firstMenu.text(18, 51, 30));
    session->typeText("../gen");
    session->pressKeys({"Enter"});
    ASSERT_TRUE(identifyMenu());
    EXPECT_TRUE(leavesCleanly());
}

TEST_F(Location, TildeSlashIsTheHomeDirectory) {
    const fs::path home = folder.path() / "home";
    fs::create_directories(home / "family" / "gen");
    buildFixture((home / "family" / "gen").string(), family);
    ASSERT_NO_FATAL_FAILURE(start({"HOME=" + home.string()}));
    ASSERT_TRUE(typeLocation("~/FAMILY\\gen"));
    ASSERT_TRUE(identifyMenu());
    // Anders is read from the database in the home directory.
    session->pressKeys({"1"});
    ASSERT_TRUE(session->waitForTextAt(20, 1, "Which RIN? ")) << session->lastScreen().dump();
    session->typeText("1");
    session->pressKeys({"Enter"});
    ASSERT_TRUE(session->waitForTextAt(3, 10, "Berg")) << session->lastScreen().dump();
    session->pressKeys({"n"});
    ASSERT_TRUE(identifyMenu());
    EXPECT_TRUE(leavesCleanly());
}

// A database file replaced by something that is not a file, and the keys
// that lead to the first read of it after "1.  A:".
struct NotAFile {
    const char* name;
    const char* file;
    bool pipe;  // a named pipe; otherwise a directory
    std::vector<std::string> keys;
};

void PrintTo(const NotAFile& c, std::ostream* out) { *out << c.name; }

class DatabaseFileNotAFile : public testing::TestWithParam<NotAFile> {};

TEST_P(DatabaseFileNotAFile, EndsTheRunWithAMessageNamingIt) {
    const NotAFile& c = GetParam();
    TemporaryDirectory folder;
    buildFixture(folder.path().string(), family);
    const fs::path file = folder.path() / c.file;
    fs::remove(file);
    if (c.pipe) {
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file;
    } else {
        fs::create_directory(file);
    }
    TmuxSession session({.workingDirectory = folder.path(), .bannerLine = bannerLine});
    ASSERT_TRUE(session.waitForTextAt(11, 21, locationTitle)) << session.lastScreen().dump();
    session.pressKeys({"1"});
    for (const std::string& key : c.keys) {
        if (key == "Identify") {
            ASSERT_TRUE(session.waitForTextAt(10, 29, "Identify Starting Individual")) << session.lastScreen().dump();
        } else {
            session.pressKeys({key});
        }
    }
    std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << session.screen().dump();
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(session.errorOutput(), std::string("Cannot read the database file A:") + c.file + " (" + c.file +
                                         "): not a regular file (" + (c.pipe ? "a named pipe" : "a directory") +
                                         ")\n");
    EXPECT_TRUE(session.waitForTextAt(1, 1, bannerLine)) << session.lastScreen().dump();
    EXPECT_EQ(session.paneFormat("#{alternate_on} #{mouse_any_flag}#{mouse_sgr_flag} #{cursor_flag}"), "0 00 1");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DatabaseFileNotAFile,
    testing::Values(NotAFile{"IndividualsPipe", "INDIV2.DAT", true, {}},
                    NotAFile{"IndividualsDirectory", "INDIV2.DAT", false, {}},
                    NotAFile{"MarriagesPipe", "MARR2.DAT", true, {}},
                    // The first name read: the individual shown for Know RIN.
                    NotAFile{"NamesPipe", "NAME2.DAT", true, {"Identify", "1", "1", "Enter"}},
                    NotAFile{"NamesDirectory", "NAME2.DAT", false, {"Identify", "1", "1", "Enter"}}),
    [](const testing::TestParamInfo<NotAFile>& info) { return std::string(info.param.name); });

} // namespace
