// Saying where the database is, in a real terminal: a location without the
// database is a message and the location menu again, Esc at the prompt goes
// back to the menu, "~/" is the home directory, and a database file that is
// a pipe or a directory ends the run with a message instead of waiting.
#include "e2e_flows.h"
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
using e2e::identifyMenuReturns;
using e2e::leavesCleanly;
using e2e::Screen;
using e2e::textAppears;
using e2e::TmuxSession;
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

// The program started in a folder of its own, with no database in it; the
// database is built in folder/gen unless told otherwise.
class Location : public testing::Test, public e2e::ProgramRun {
protected:
    void start(std::vector<std::string> environment = {}) {
        fs::create_directory(folder.path() / "gen");
        buildFixture((folder.path() / "gen").string(), family);
        fs::create_directory(folder.path() / "start");
        ProgramRun::start({.workingDirectory = folder.path() / "start",
                           .bannerLine = e2e::bannerLine,
                           .environment = std::move(environment)});
        ASSERT_TRUE(e2e::locationMenuShown(*session));
        firstMenu = session->screen();
    }

    // The screen is the location menu over the title screen, cell for cell
    // as the program first showed it.
    AssertionResult menuAgain() { return e2e::screenBecomes(*session, firstMenu, true); }

    AssertionResult typeLocation(const std::string& location) {
        session->pressKeys({"4"});
        if (auto asked = textAppears(*session, 18, 25, "Location of PAF database: "); !asked) return asked;
        session->typeText(location);
        session->pressKeys({"Enter"});
        return AssertionSuccess();
    }

    Screen firstMenu;
};

TEST_F(Location, WithoutADatabaseIsAMessageAndTheMenuAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(typeLocation("nowhere"));
    const std::string message = "No INDIV2.DAT in nowhere\\.  Hit <Enter>";
    ASSERT_TRUE(textAppears(*session, 24, 1, message));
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
    ASSERT_TRUE(textAppears(*session, 24, 1, "No INDIV2.DAT in A:.  Hit <Enter>"));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(menuAgain());

    ASSERT_TRUE(typeLocation("../GEN"));  // the name in another case, as on DOS
    ASSERT_TRUE(identifyMenuReturns(*session));
    EXPECT_TRUE(leavesCleanly(*session));
    EXPECT_TRUE(fs::is_empty(folder.path() / "start"));
}

TEST_F(Location, EscAtThePromptGoesBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(start());
    session->pressKeys({"4"});
    ASSERT_TRUE(textAppears(*session, 18, 25, "Location of PAF database: "));
    session->typeText("../ge");
    ASSERT_TRUE(textAppears(*session, 18, 51, "../ge"));
    session->pressKeys({"Escape"});
    ASSERT_TRUE(menuAgain());

    // Esc at the menu asks for the location, as "4.  Other" does.
    session->pressKeys({"Escape"});
    ASSERT_TRUE(textAppears(*session, 18, 25, "Location of PAF database: "));
    // Nothing is left of the line given up.
    EXPECT_EQ(session->lastScreen().text(18, 51, 30), firstMenu.text(18, 51, 30));
    session->typeText("../gen");
    session->pressKeys({"Enter"});
    ASSERT_TRUE(identifyMenuReturns(*session));
    EXPECT_TRUE(leavesCleanly(*session));
}

TEST_F(Location, TildeSlashIsTheHomeDirectory) {
    const fs::path home = folder.path() / "home";
    fs::create_directories(home / "family" / "gen");
    buildFixture((home / "family" / "gen").string(), family);
    ASSERT_NO_FATAL_FAILURE(start({"HOME=" + home.string()}));
    ASSERT_TRUE(typeLocation("~/FAMILY\\gen"));
    ASSERT_TRUE(identifyMenuReturns(*session));
    // Anders is read from the database in the home directory.
    ASSERT_TRUE(e2e::knowRin(*session, "1"));
    ASSERT_TRUE(textAppears(*session, 3, 10, "Berg"));
    session->pressKeys({"n"});
    ASSERT_TRUE(identifyMenuReturns(*session));
    EXPECT_TRUE(leavesCleanly(*session));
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
    e2e::ProgramRun run;
    buildFixture(run.folder.path().string(), family);
    const fs::path file = run.folder.path() / c.file;
    fs::remove(file);
    if (c.pipe) {
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file;
    } else {
        fs::create_directory(file);
    }
    run.start({.bannerLine = e2e::bannerLine});
    TmuxSession& session = *run.session;
    ASSERT_TRUE(e2e::locationMenuShown(session));
    session.pressKeys({"1"});
    for (const std::string& key : c.keys) {
        if (key == "Identify") {
            ASSERT_TRUE(identifyMenuReturns(session));
        } else {
            session.pressKeys({key});
        }
    }
    std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << session.screen().dump();
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(session.errorOutput(), std::string("Cannot read the database file A:") + c.file + " (" + c.file +
                                         "): not a regular file (" + (c.pipe ? "a named pipe" : "a directory") + ")\n");
    EXPECT_TRUE(e2e::terminalRestored(session));
}

INSTANTIATE_TEST_SUITE_P(Files, DatabaseFileNotAFile,
                         testing::Values(NotAFile{"IndividualsPipe", "INDIV2.DAT", true, {}},
                                         NotAFile{"IndividualsDirectory", "INDIV2.DAT", false, {}},
                                         NotAFile{"MarriagesPipe", "MARR2.DAT", true, {}},
                                         // The first name read: the individual shown for Know RIN.
                                         NotAFile{"NamesPipe", "NAME2.DAT", true, {"Identify", "1", "1", "Enter"}},
                                         NotAFile{
                                             "NamesDirectory", "NAME2.DAT", false, {"Identify", "1", "1", "Enter"}}),
                         [](const testing::TestParamInfo<NotAFile>& info) { return std::string(info.param.name); });

}  // namespace
