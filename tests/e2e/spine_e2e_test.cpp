// The start-up screens, the two pick menus, the RIN entry, the help screen and
// every way the program ends, run in a real terminal.
#include "e2e_flows.h"
#include "help_screen_lines.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using e2e::coloured;
using e2e::Screen;
using e2e::screenBecomes;
using e2e::textAppears;
using e2e::TmuxSession;

constexpr const char* darkShade = "\u2593";
constexpr int individualsInDatabase = 1234;

// A header record: the count as ASCII digits, right-aligned in bytes 1 to 10.
void writeHeaderFile(const fs::path& file, std::size_t recordSize, int count) {
    std::string record(recordSize, '\0');
    std::string digits = std::to_string(count);
    record.replace(1, 10, std::string(10 - digits.size(), ' ') + digits);
    std::ofstream(file, std::ios::binary) << record;
}

void writeDatabase(const fs::path& directory, bool lowerCaseNames = false) {
    fs::create_directories(directory);
    writeHeaderFile(directory / (lowerCaseNames ? "indiv2.dat" : "INDIV2.DAT"), 92, individualsInDatabase);
    writeHeaderFile(directory / (lowerCaseNames ? "marr2.dat" : "MARR2.DAT"), 28, 56);
}

// --- The screens as they should look -------------------------------------

using e2e::blankScreen;
using e2e::identifyMenu;
using e2e::identifyScreen;
using e2e::locationMenu;
using e2e::MenuLayout;
using e2e::paint;
using e2e::titleScreen;

Screen helpScreen() {
    Screen screen = blankScreen(1);
    for (std::size_t i = 0; i < helpScreenLines.size(); ++i) {
        paint(screen, static_cast<int>(i) + 1, 1, helpScreenLines[i], 7, 1);
    }
    paint(screen, 24, 33, "Hit <Enter>", 14, 4);
    return screen;
}

// --- Comparing ------------------------------------------------------------

// The choice whose text shows in the bar's background, or 0 when not exactly one does.
int barChoice(const Screen& screen, const MenuLayout& menu) {
    int bar = 0;
    for (int i = 1; i <= static_cast<int>(menu.choices.size()); ++i) {
        if (screen.at(menu.top + i, menu.left + 2).background != 0) continue;
        if (bar != 0) return 0;
        bar = i;
    }
    return bar;
}

testing::AssertionResult barMovesTo(TmuxSession& session, const MenuLayout& menu, int choice) {
    auto moved = e2e::screenShows(
        session, [&](const Screen& screen) { return barChoice(screen, menu) == choice; },
        "the bar on choice " + std::to_string(choice));
    if (!moved) moved << "the bar is on choice " << barChoice(session.lastScreen(), menu) << "\n";
    return moved;
}

bool showsAnyOf(const Screen& screen, std::initializer_list<std::string_view> glyphs) {
    for (std::string_view glyph : glyphs) {
        if (screen.contains(glyph)) return true;
    }
    return false;
}

// The program started in a folder of its own that holds a database of 1234
// individuals.
struct RunningProgram : e2e::ProgramRun {
    explicit RunningProgram(e2e::SessionOptions options = {}) {
        writeDatabase(folder.path());
        start(std::move(options));
    }

    // Past the location menu with "A:", to the identify menu drawn cell for cell.
    testing::AssertionResult atIdentifyMenu() {
        if (auto menu = e2e::locationMenuShown(*session); !menu) return menu;
        session->pressKeys({"1"});
        return screenBecomes(*session, identifyScreen(1));
    }
};

// With TERM set to the terminal type, in a pane of the given size.
e2e::SessionOptions inTerminal(const std::string& terminalType, int columns = e2e::screenColumns,
                               int rows = e2e::screenRows) {
    return {.environment = {"TERM=" + terminalType}, .columns = columns, .rows = rows};
}

// --- Start-up ------------------------------------------------------------

TEST(StartUp, TitleScreenWithTheLocationMenu) {
    RunningProgram program;
    EXPECT_TRUE(screenBecomes(*program.session, titleScreen(1)));
}

TEST(StartUp, ArrowKeysMoveTheBarAndStopAtTheEnds) {
    RunningProgram program;
    TmuxSession& session = *program.session;
    ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
    // Each step ends on a choice that a wrapping or stuck bar would not reach.
    struct Step {
        std::vector<std::string> keys;
        int bar;
    };
    const Step steps[] = {
        {{"Down", "Down"}, 3}, {{"Down"}, 4},       {{"Down", "Up"}, 3},
        {{"Up", "Up"}, 1},     {{"Up", "Down"}, 2}, {{"Left", "F1", "Right", "x"}, 2},
    };
    for (const Step& step : steps) {
        session.pressKeys(step.keys);
        ASSERT_TRUE(barMovesTo(session, locationMenu, step.bar));
    }
    // Keys without a choice changed nothing: the next Down still counts from 2.
    session.pressKeys({"Down"});
    EXPECT_TRUE(screenBecomes(session, titleScreen(3)));
}

TEST(StartUp, OtherAndEscapeAskForTheLocationInTheBarColours) {
    const struct {
        const char* key;
        int bar;  // a choice key moves the bar to its choice; Esc leaves it
    } cases[] = {{"4", 4}, {"Escape", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        RunningProgram program;
        TmuxSession& session = *program.session;
        ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
        session.pressKeys({c.key});
        ASSERT_TRUE(textAppears(session, 18, 25, "Location of PAF database: "));
        Screen screen = session.screen();
        EXPECT_TRUE(coloured(screen, 18, 25, "Location of PAF database: ", 15, 0));
        EXPECT_EQ(barChoice(screen, locationMenu), c.bar) << screen.dump();
        EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "1") << "the cursor shows while the line is typed";
    }
}

TEST(StartUp, DatabaseLocationsThatOpenTheDatabase) {
    const struct {
        const char* name;
        const char* key;
        const char* typed;   // "" for none; "@" stands for the working directory's absolute path
        const char* folder;  // where the files are, under the working directory
        bool lowerCaseNames;
    } cases[] = {
        {"A: is the working directory", "1", "", "", false},
        {"B: is the working directory", "2", "", "", false},
        {"file names in lower case", "1", "", "", true},
        {"typed absolute path", "4", "@/gen", "gen", false},
        {"typed after Escape", "Escape", "@/gen", "gen", false},
        {"typed relative path with a backslash", "4", "gen\\", "gen", false},
        {"folder name in another case", "4", "@/GEN", "gen", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::ProgramRun run;
        writeDatabase(run.folder.path() / c.folder, c.lowerCaseNames);
        run.start();
        TmuxSession& session = *run.session;
        ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
        session.pressKeys({c.key});
        std::string typed = c.typed;
        if (!typed.empty()) {
            if (typed.front() == '@') typed.replace(0, 1, run.folder.path().string());
            ASSERT_TRUE(textAppears(session, 18, 25, "Location of PAF database: "));
            session.typeText(typed);
            ASSERT_TRUE(textAppears(session, 18, 51, typed));
            session.pressKeys({"Enter"});
        }
        EXPECT_TRUE(screenBecomes(session, identifyScreen(1)));
        EXPECT_EQ(session.errorOutput(), "");
    }
}

// --- The mouse -----------------------------------------------------------

// The identify menu's choices are on rows 11 to 14, inside its frame at
// columns 25 to 61; the location menu's on rows 12 to 15, columns 21 to 57.
// Reports go in the form the program asked for, as tmux sends them: SGR for
// xterm, X10 for tmux and screen, whose descriptions name that form.
class MouseInEveryTerminal : public testing::TestWithParam<const char*> {};

TEST_P(MouseInEveryTerminal, PointerWheelAndClicksActOnTheChoiceUnderThem) {
    RunningProgram program(inTerminal(GetParam()));
    TmuxSession& session = *program.session;
    ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
    EXPECT_EQ(session.paneFormat("#{mouse_any_flag}"), "1") << "motion reports";

    // The location menu: the pointer over the third choice, a notch down, a
    // notch up, then a click beside the menu, which does nothing.
    session.mouseMove(14, 40);
    ASSERT_TRUE(screenBecomes(session, titleScreen(3)));
    session.mouseWheel(14, 40, true);
    ASSERT_TRUE(barMovesTo(session, locationMenu, 4));
    session.mouseWheel(14, 40, false);
    ASSERT_TRUE(barMovesTo(session, locationMenu, 3));
    session.mouseClick(14, 70);
    session.mouseMove(20, 40);  // off the menu: the bar stays
    session.pressKeys({"1"});
    ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));

    // The identify menu: motion, wheel and a click on the third choice.
    session.mouseMove(12, 40);
    ASSERT_TRUE(screenBecomes(session, identifyScreen(2)));
    session.mouseWheel(12, 40, true);
    ASSERT_TRUE(barMovesTo(session, identifyMenu, 3));
    session.mouseWheel(12, 40, true);
    ASSERT_TRUE(barMovesTo(session, identifyMenu, 4));
    session.mouseClick(13, 30);
    ASSERT_TRUE(screenBecomes(session, helpScreen()));
    EXPECT_FALSE(session.waitForExit(std::chrono::milliseconds(0)).has_value()) << "the program ended";
    session.pressKeys({"Enter"});
    EXPECT_TRUE(screenBecomes(session, identifyScreen(1)));
}

// A report in the form the program did not ask for (a terminal that sends
// SGR reports although its description names X10, or the other way round)
// is still one report: it is never typed into a prompt, and its Esc never
// ends the program at the identify menu.
TEST_P(MouseInEveryTerminal, AReportInEitherFormIsNeverTakenAsKeys) {
    RunningProgram program(inTerminal(GetParam()));
    TmuxSession& session = *program.session;
    ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
    // At the typed-location prompt: reports of both forms, then the location.
    session.pressKeys({"4"});
    ASSERT_TRUE(textAppears(session, 18, 25, "Location of PAF database: "));
    for (e2e::MouseForm form : {e2e::MouseForm::sgr, e2e::MouseForm::x10}) {
        session.sendMouseReportsAs(form);
        session.mouseMove(18, 40);
        session.mouseWheel(18, 40, true);
        session.mouseClick(18, 40);
    }
    session.typeText(".");
    ASSERT_TRUE(textAppears(session, 18, 25, std::string("Location of PAF database: .") + darkShade));
    session.pressKeys({"Enter"});
    ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));

    // At the identify menu: motion reports of both forms move the bar, and
    // the program goes on.
    session.sendMouseReportsAs(e2e::MouseForm::x10);
    session.mouseMove(13, 40);
    ASSERT_TRUE(screenBecomes(session, identifyScreen(3)));
    session.sendMouseReportsAs(e2e::MouseForm::sgr);
    session.mouseMove(14, 40);
    ASSERT_TRUE(screenBecomes(session, identifyScreen(4)));
    EXPECT_FALSE(session.waitForExit(std::chrono::milliseconds(0)).has_value()) << "the program ended";
    session.pressKeys({"Up", "Up", "Up"});
    EXPECT_TRUE(screenBecomes(session, identifyScreen(1)));
}

INSTANTIATE_TEST_SUITE_P(Terminals, MouseInEveryTerminal,
                         testing::Values("xterm-256color", "tmux-256color", "screen-256color", "screen"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

// The way a user inside tmux meets the program: the outer pane plays the
// user's terminal (it is sent SGR reports, as xterm sends them), a tmux
// client runs in it, and the program runs in that tmux, which passes the
// pointer on in the form the program asked for.
TEST(Mouse, InsideTmuxThePointerAndAClickReachTheProgram) {
    e2e::ProgramRun run;
    writeDatabase(run.folder.path());
    const std::string innerServer = "kinscribe-inner-" + std::to_string(getpid());
    const fs::path script = run.folder.path() / "inner-tmux.sh";
    std::ofstream(script) << "#!/bin/sh\nexec tmux -L " << innerServer
                          << " -f /dev/null new-session \"$KINSCRIBE\" \\; set-option status off\n";
    fs::permissions(script, fs::perms::owner_all);
    struct InnerServer {
        std::string name;
        ~InnerServer() {
            std::string socket =
                e2e::runProcess({"tmux", "-L", name, "display-message", "-p", "#{socket_path}"}).output;
            e2e::runProcess({"tmux", "-L", name, "kill-server"});
            std::error_code ignored;
            if (!socket.empty()) std::filesystem::remove(socket.substr(0, socket.find('\n')), ignored);
        }
    } inner{innerServer};

    run.start({.program = script.string(), .environment = {std::string("KINSCRIBE=") + KINSCRIBE_BINARY}});
    TmuxSession& session = *run.session;
    ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
    session.pressKeys({"1"});
    ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));
    session.sendMouseReportsAs(e2e::MouseForm::sgr);
    session.mouseMove(13, 40);
    ASSERT_TRUE(screenBecomes(session, identifyScreen(3)));
    session.mouseClick(12, 40);
    EXPECT_TRUE(e2e::textShown(session, "Surname"));
}

TEST(Mouse, AClickWithTheReleaseInTheSameReadAndAPressBothPick) {
    RunningProgram program;
    TmuxSession& session = *program.session;
    ASSERT_TRUE(program.atIdentifyMenu());
    session.mouseClick(11, 30);
    EXPECT_TRUE(textAppears(session, 20, 1, "Which RIN? "));
    session.typeText("0");
    session.pressKeys({"Enter", "Enter"});
    ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));

    session.mousePress(13, 60);
    ASSERT_TRUE(screenBecomes(session, helpScreen()));
    // The release is not taken as a second click by the next menu.
    session.mouseRelease(13, 60);
    session.pressKeys({"Enter"});
    EXPECT_TRUE(screenBecomes(session, identifyScreen(1)));
    session.pressKeys({"Down"});
    EXPECT_TRUE(screenBecomes(session, identifyScreen(2)));
}

// In a pane larger than 80 x 25 the screen stands in the middle, the rest
// blank, and the pointer counts from the screen's corner.
TEST(LargerTerminal, TheScreenIsCentredAndAClickLandsOnTheChoiceUnderIt) {
    RunningProgram program(inTerminal("xterm-256color", 100, 30));
    TmuxSession& session = *program.session;
    session.setScreenOrigin(2, 10);
    ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
    // Around the screen: two blank rows above, three below, ten blank
    // columns to the left and ten to the right.
    std::vector<std::string> rows = session.paneRows();
    ASSERT_EQ(rows.size(), 30u);
    for (int row = 1; row <= 30; ++row) {
        std::vector<std::string> glyphs = e2e::utf8Characters(rows[static_cast<std::size_t>(row - 1)]);
        bool screenRow = row >= 3 && row <= 27;
        for (int column = 1; column <= static_cast<int>(glyphs.size()); ++column) {
            bool onScreen = screenRow && column >= 11 && column <= 90;
            if (!onScreen) {
                EXPECT_EQ(glyphs[static_cast<std::size_t>(column - 1)], " ") << row << "," << column;
            }
        }
    }
    session.pressKeys({"1"});
    ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));
    session.mouseMove(13, 40);
    ASSERT_TRUE(screenBecomes(session, identifyScreen(3)));
    session.mouseClick(13, 40);
    ASSERT_TRUE(screenBecomes(session, helpScreen()));
}

// A terminal that cannot place the cursor, or one terminfo does not know:
// a message naming TERM, status 2, and nothing drawn.
TEST(UnusableTerminal, IsRefusedBeforeAnythingIsDrawn) {
    for (const char* terminalType : {"dumb", "no-such-terminal-type"}) {
        SCOPED_TRACE(terminalType);
        RunningProgram program({.bannerLine = "-- before --", .environment = {std::string("TERM=") + terminalType}});
        TmuxSession& session = *program.session;
        EXPECT_EQ(session.waitForExit(), 2);
        std::string errors = session.errorOutput();
        EXPECT_NE(errors.find(std::string("TERM")), std::string::npos) << errors;
        EXPECT_NE(errors.find(terminalType), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
        std::vector<std::string> rows = session.screenText();
        EXPECT_EQ(rows[0], "-- before --");
        for (std::size_t row = 1; row < rows.size(); ++row) EXPECT_EQ(rows[row], "") << "row " << row + 1;
        EXPECT_EQ(session.paneFormat("#{alternate_on}#{mouse_any_flag}"), "00");
    }
}

// --- Know RIN ------------------------------------------------------------

const std::string rangeMessage = "RINs must be between 1 and 1234 .  Hit <Enter>";

TEST(KnowRin, RinsOutsideTheCountAreRefusedAndAnyKeyReturns) {
    RunningProgram program;
    TmuxSession& session = *program.session;
    ASSERT_TRUE(program.atIdentifyMenu());
    const struct {
        const char* reply;
        const char* dismissKey;
    } cases[] = {{"0", "Enter"}, {"-5", "Left"}, {"1235", "F1"}, {"99999", "q"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ASSERT_TRUE(e2e::knowRin(session, c.reply));
        ASSERT_TRUE(textAppears(session, 18, 1, rangeMessage));
        EXPECT_TRUE(coloured(session.lastScreen(), 18, 1, rangeMessage, 14, 4));
        session.pressKeys({c.dismissKey});
        ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));
    }
}

TEST(KnowRin, RepliesThatAreNotWholeNumbersAreAskedAgain) {
    RunningProgram program;
    TmuxSession& session = *program.session;
    ASSERT_TRUE(program.atIdentifyMenu());
    for (const char* reply : {"abc", "1.5", "99999999999", "12x"}) {
        SCOPED_TRACE(reply);
        ASSERT_TRUE(e2e::knowRin(session, reply));
        ASSERT_TRUE(textAppears(session, 21, 1, "Redo from start"));
        ASSERT_TRUE(textAppears(session, 22, 1, "? "));
        EXPECT_EQ(session.lastScreen().text(20, 1, 11 + static_cast<int>(std::string(reply).size())),
                  std::string("Which RIN? ") + reply);
        // The question is still open: an answer out of range leads back to the menu.
        session.typeText("0");
        session.pressKeys({"Enter"});
        ASSERT_TRUE(textAppears(session, 18, 1, rangeMessage));
        session.pressKeys({"Enter"});
        ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));
    }
}

TEST(KnowRin, RinsInRangeAskForConfirmationAndNReturns) {
    RunningProgram program;
    TmuxSession& session = *program.session;
    ASSERT_TRUE(program.atIdentifyMenu());
    const struct {
        const char* reply;
        const char* question;
        const char* no;
    } cases[] = {
        {"57", "RIN = 57  Is this the individual? (Y/N)", "N"},
        {"1", "RIN = 1  Is this the individual? (Y/N)", "n"},
        {"1234", "RIN = 1234  Is this the individual? (Y/N)", "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ASSERT_TRUE(e2e::knowRin(session, c.reply));
        ASSERT_TRUE(textAppears(session, 23, 1, c.question));
        EXPECT_TRUE(coloured(session.lastScreen(), 23, 1, c.question, 14, 4));
        session.pressKeys({c.no});
        ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));
    }
}

TEST(KnowRin, OtherKeysAtTheQuestionAreIgnored) {
    RunningProgram program;
    TmuxSession& session = *program.session;
    ASSERT_TRUE(program.atIdentifyMenu());
    ASSERT_TRUE(e2e::knowRin(session, "57"));
    ASSERT_TRUE(textAppears(session, 23, 1, "RIN = 57  Is this the individual? (Y/N)"));
    // Down, x and Down at the question, then N, then Down, Down, Enter in the
    // menu: the help screen. Had the first Down or the x ended the question,
    // the Downs would have reached "Return to System" and ended the program.
    session.pressKeys({"Down", "x", "Down", "N", "Down", "Down", "Enter"});
    EXPECT_TRUE(screenBecomes(session, helpScreen()));
}

// --- Help screen -------------------------------------------------------------

TEST(HelpScreen, TheHelpTextAndAnyKeyReturns) {
    RunningProgram program;
    TmuxSession& session = *program.session;
    ASSERT_TRUE(program.atIdentifyMenu());
    for (const char* dismissKey : {"F1", "Enter"}) {
        SCOPED_TRACE(dismissKey);
        session.pressKeys({"3"});
        ASSERT_TRUE(screenBecomes(session, helpScreen()));
        session.pressKeys({dismissKey});
        ASSERT_TRUE(screenBecomes(session, identifyScreen(1)));
    }
}

// --- Ending ------------------------------------------------------------------

// The shell's screen is back: the banner, none of the program's glyphs, and
// the terminal's modes as they were.
void expectTerminalRestored(TmuxSession& session) {
    EXPECT_TRUE(e2e::terminalRestored(session));
    Screen screen = session.screen();
    EXPECT_FALSE(showsAnyOf(screen, {darkShade, "\u2550", "\u2551", "Kinscribe", "Identify"})) << screen.dump();
}

TEST(Ending, ReturnToSystemAndEscapeEndCleanly) {
    for (const char* key : {"4", "Escape"}) {
        SCOPED_TRACE(key);
        RunningProgram program({.bannerLine = e2e::bannerLine});
        TmuxSession& session = *program.session;
        ASSERT_TRUE(program.atIdentifyMenu());
        session.pressKeys({key});
        EXPECT_EQ(session.waitForExit(), 0);
        expectTerminalRestored(session);
        EXPECT_EQ(session.errorOutput(), "");
    }
}

TEST(Ending, InterruptRestoresTheTerminal) {
    RunningProgram program({.bannerLine = e2e::bannerLine});
    TmuxSession& session = *program.session;
    ASSERT_TRUE(e2e::locationMenuShown(session));
    session.pressKeys({"C-c"});
    EXPECT_EQ(session.waitForExit(), 128 + 2);
    expectTerminalRestored(session);
}

TEST(Ending, MissingDatabaseIsAMessageThenTheMenuAgainAndCreatesNothing) {
    e2e::ProgramRun run;
    run.start({.bannerLine = e2e::bannerLine});
    TmuxSession& session = *run.session;
    ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
    session.pressKeys({"1"});
    Screen withMessage = titleScreen(1);
    paint(withMessage, 24, 1, "No INDIV2.DAT in A:.  Hit <Enter>", 14, 4);
    ASSERT_TRUE(screenBecomes(session, withMessage));
    session.pressKeys({"Enter"});
    ASSERT_TRUE(screenBecomes(session, titleScreen(1)));
    session.pressKeys({"C-c"});
    EXPECT_EQ(session.waitForExit(), 128 + 2);
    EXPECT_EQ(session.errorOutput(), "");
    EXPECT_TRUE(fs::is_empty(run.folder.path()));
    expectTerminalRestored(session);
}

TEST(Ending, WithoutATerminalTheProgramRefusesToStart) {
    // Standard input not a terminal.
    e2e::ProcessResult result = e2e::runProcess({KINSCRIBE_BINARY});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    ASSERT_FALSE(result.errors.empty());
    EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << "one line: " << result.errors;

    // Standard output not a terminal, input from the terminal.
    e2e::ProgramRun run;
    const fs::path outputFile = run.folder.path() / "out.txt";
    run.start({.bannerLine = e2e::bannerLine, .outputFile = outputFile});
    TmuxSession& session = *run.session;
    EXPECT_EQ(session.waitForExit(), 2);
    std::string errors = session.errorOutput();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
    EXPECT_EQ(fs::file_size(outputFile), 0u);
    EXPECT_FALSE(showsAnyOf(session.screen(), {darkShade})) << session.lastScreen().dump();
}

}  // namespace
