// The Windows program under wine in tmux: wine's console draws into the
// pane and reads its keys there. The Windows build's tests run these with
// KINSCRIBE_WINDOWS_EXE (the program), KINSCRIBE_WINE_RUN (scripts/wine-run.sh)
// and KINSCRIBE_WINE_PREFIX set; without them they are skipped.
//
// What wine's console cannot pass on is left out: mouse reports (wine takes
// them for typed text), a resize of the pane, and Home and End in the form
// tmux sends them.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using e2e::Screen;
using e2e::textAppears;
using e2e::textShown;

// The worksheet of a RIN as the Linux program writes it to a file.
std::string linuxFileWorksheet(const fs::path& database, int rin) {
    e2e::ProcessResult result =
        e2e::runProcess({KINSCRIBE_BINARY, "worksheet", "--encoding=cp437", database.string(), std::to_string(rin)});
    EXPECT_EQ(result.status, 0) << result.errors;
    return result.output;
}

class UnderWine : public testing::Test, public e2e::ProgramRun {
protected:
    void SetUp() override {
        const char* program = std::getenv("KINSCRIBE_WINDOWS_EXE");
        const char* wineRun = std::getenv("KINSCRIBE_WINE_RUN");
        const char* prefix = std::getenv("KINSCRIBE_WINE_PREFIX");
        if (program == nullptr || wineRun == nullptr || prefix == nullptr) {
            GTEST_SKIP() << "the Windows build's tests run these under wine";
        }
        buildFixture(folder.path().string(), e2e::sampleFamily());
        // The pane runs a program without arguments: this script starts the
        // Windows one under wine.
        wrapper = folder.path() / ".kinscribe-under-wine";
        std::ofstream(wrapper) << "#!/bin/sh\nexec '" << wineRun << "' '" << prefix << "' '" << program << "' \"$@\"\n";
        fs::permissions(wrapper, fs::perms::owner_all);
    }

    testing::AssertionResult startProgram() {
        start({.program = wrapper.string(), .defaultForegroundIs = 7});
        // Wine takes a moment to start its console.
        if (!session->waitForText("Where is the PAF database located?", std::chrono::seconds(30))) {
            return testing::AssertionFailure() << "no location menu under wine:\n" << session->lastScreen().dump();
        }
        return testing::AssertionSuccess();
    }

    fs::path wrapper;
};

TEST_F(UnderWine, TheTitleScreenAndTheMenusCellByCell) {
    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(e2e::screenBecomes(*session, e2e::titleScreen(1)));
    session->pressKeys({"Down", "Down"});
    EXPECT_TRUE(e2e::screenBecomes(*session, e2e::titleScreen(3)));
    session->pressKeys({"Up", "Up", "Enter"});
    EXPECT_TRUE(e2e::screenBecomes(*session, e2e::identifyScreen(1)));
    session->pressKeys({"Down"});
    EXPECT_TRUE(e2e::screenBecomes(*session, e2e::identifyScreen(2)));
    session->pressKeys({"Up"});
    EXPECT_TRUE(e2e::screenBecomes(*session, e2e::identifyScreen(1)));
    EXPECT_TRUE(e2e::leavesCleanly(*session));
}

TEST_F(UnderWine, KnowRinShowsTheIndividualWithTheAccentedNames) {
    ASSERT_TRUE(startProgram());
    session->pressKeys({"1"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::knowRin(*session, "2"));
    ASSERT_TRUE(textAppears(*session, 23, 1, "RIN = 2  Is this the individual? (Y/N)"));
    EXPECT_TRUE(textShown(*session, "Anna"));
    EXPECT_TRUE(textShown(*session, "Müller"));
    session->pressKeys({"N"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    EXPECT_TRUE(e2e::leavesCleanly(*session));
}

TEST_F(UnderWine, AWorksheetOnTheScreenAndTheSameIntoAFile) {
    ASSERT_TRUE(startProgram());
    session->pressKeys({"1"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));

    ASSERT_TRUE(e2e::toOutputMenu(*session, 1));
    session->pressKeys({"1"});
    ASSERT_TRUE(textAppears(*session, 21, 15, "Print Notes? (Y/N) <Y> "));
    session->pressKeys({"N"});
    // Longer than the screen, the worksheet has scrolled to its end.
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    EXPECT_TRUE(textShown(*session, "Spouse: Åsa LINDQVIST marriage date: AFT  ___ ____ 1865 at Boston"));
    EXPECT_TRUE(textShown(*session, "  Child: (F) Ingrid BRANDT 2 Feb 1869 Boston, Suffolk, Massachusetts, USA"));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));

    ASSERT_TRUE(e2e::toOutputMenu(*session, 2));
    ASSERT_TRUE(e2e::nameFile(*session, "OUT.TXT"));
    ASSERT_TRUE(textAppears(*session, 21, 15, "Print Notes? (Y/N) <Y> "));
    session->pressKeys({"Y"});
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    EXPECT_TRUE(textShown(*session, "OUT.TXT"));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    EXPECT_EQ(e2e::fileBytes(folder.path() / "OUT.TXT"), linuxFileWorksheet(folder.path(), 2));
    EXPECT_TRUE(e2e::leavesCleanly(*session));
}

TEST_F(UnderWine, ASearchOffersTheMatchesAndTheProgramEndsCleanly) {
    ASSERT_TRUE(startProgram());
    session->pressKeys({"1"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    ASSERT_TRUE(e2e::openSearchForm(*session));
    session->typeText("tremblay");
    ASSERT_TRUE(textAppears(*session, 3, 10, "tremblay"));
    session->pressKeys({"F1"});
    ASSERT_TRUE(textAppears(*session, 23, 1, "RIN = 7  Is this the match? (Y/N)"));
    EXPECT_TRUE(textShown(*session, "Jean-Baptiste"));
    session->pressKeys({"n"});
    ASSERT_TRUE(textAppears(*session, 23, 1, "Continue with the search? (Y/N)"));
    session->pressKeys({"y"});
    ASSERT_TRUE(textAppears(*session, 23, 1, "RIN = 8  Is this the match? (Y/N)"));
    session->pressKeys({"n"});
    ASSERT_TRUE(textAppears(*session, 23, 1, "Continue with the search? (Y/N)"));
    session->pressKeys({"n"});
    ASSERT_TRUE(e2e::identifyMenuReturns(*session));
    EXPECT_TRUE(e2e::leavesCleanly(*session));
}

// Arguments come to the program in full, whatever the system's ANSI code page
// can hold: a database in a folder named with letters beyond it (Greek ones,
// which code page 437 has and the western ANSI code page has not).
TEST_F(UnderWine, TheCommandLineTakesNamesBeyondTheAnsiCodePage) {
    const fs::path named = folder.path() / "Ünïcode Σα";
    fs::create_directory(named);
    buildFixture(named.string(), e2e::sampleFamily());
    std::string windowsPath = "Z:" + named.string();
    for (char& ch : windowsPath) ch = ch == '/' ? '\\' : ch;
    e2e::ProcessResult found =
        e2e::runProcess({std::getenv("KINSCRIBE_WINE_RUN"), std::getenv("KINSCRIBE_WINE_PREFIX"),
                         std::getenv("KINSCRIBE_WINDOWS_EXE"), "find", "--surname=Müller", windowsPath},
                        std::chrono::seconds(60));
    EXPECT_EQ(found.status, 0) << found.errors;
    EXPECT_EQ(found.output, "2\tAnna Katharina MÜLLER\tABT  ___ ____ 1824\n20\tGeorg MÜLLER\tABT  ___ ____ 1790\n");
}

}  // namespace
