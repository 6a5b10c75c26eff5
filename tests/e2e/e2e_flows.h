// The steps every end-to-end test takes on its way to what it checks: the
// program started on a database and taken to the identify menu, the waits
// for a screen (each failing with the screen's dump, and at once when the
// program ends while it waits), the common walks through the menus and
// questions, and how the terminal must look once the program has ended.
#pragma once

#include "tmux_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// What the shell prints before the program starts, to be seen again after it ends.
inline const std::string bannerLine = "-- the shell before kinscribe --";
inline const std::string locationMenuTitle = " Where is the PAF database located? ";
inline const std::string identifyMenuTitle = "Identify Starting Individual";
// Row 25 of the identify menu's page, in 14 on 4.
inline const std::string nameListKey = "F3 - Name list";

// --- The screens as they should look ---------------------------------------------

// A pick menu's place and texts.
struct MenuLayout {
    int top;
    int left;
    std::string title;
    int titleColumn;
    int captionColumn;
    std::vector<std::string> choices;
};

extern const MenuLayout locationMenu;
extern const MenuLayout identifyMenu;

// Every cell a blank on the background, of the 80 x 25 screen or of a pane.
Screen blankScreen(int background, int rows = screenRows, int columns = screenColumns);
// The text's characters from (row, column) in the colours.
void paint(Screen& screen, int row, int column, std::string_view text, int foreground, int background);
// The menu framed, its bar on choice bar.
void paintMenu(Screen& screen, const MenuLayout& menu, int bar);
// The title screen with the location menu, its bar on choice bar.
Screen titleScreen(int bar);
// A cleared screen in 7 on 1 with the identify menu on it.
Screen identifyScreen(int bar);

// --- Files --------------------------------------------------------------------

// The description the sample family in sample/ is built from.
std::string sampleFamily();
// The text split at each CR LF; the last piece is what follows the last one.
std::vector<std::string> crLfLines(const std::string& text);

// --- Waiting for the screen ----------------------------------------------------

// Waits until condition holds on the screen; fails with the dump, or at once
// with the exit status and standard error when the program ends meanwhile.
testing::AssertionResult screenShows(TmuxSession& session, const std::function<bool(const Screen&)>& condition,
                                     std::string_view what);
// The text at (row, column).
testing::AssertionResult textAppears(TmuxSession& session, int row, int column, std::string_view text);
// The text anywhere on the screen.
testing::AssertionResult textShown(TmuxSession& session, std::string_view text);
// The text anywhere on the row (a report's title on row 1: the report at its first line).
testing::AssertionResult textOnRow(TmuxSession& session, int row, std::string_view text);
// The screen cell for cell as expected (see screenDifferences).
testing::AssertionResult screenBecomes(TmuxSession& session, const Screen& expected, bool expectedIsCapture = false);
// Whether the terminal's cursor stands at (row, column), counted from 1.
bool cursorIsAt(TmuxSession& session, int row, int column);
// Waits for the terminal's cursor at (row, column).
testing::AssertionResult cursorMovesTo(TmuxSession& session, int row, int column);

// --- The identify menu -----------------------------------------------------------

// The identify menu, its bar on choice 1, alone on a screen cleared in 7 on 1:
// nothing of a form, a message or a worksheet left outside its window.
bool identifyMenuAlone(const Screen& screen);
// Waits for the identify menu alone on the screen.
testing::AssertionResult identifyMenuReturns(TmuxSession& session);
// Waits for the location menu over the title screen.
testing::AssertionResult locationMenuShown(TmuxSession& session);
// From the start: the location menu, "1.  A:", the identify menu.
testing::AssertionResult startAtIdentifyMenu(TmuxSession& session);

// A folder of the test's own and the program run in it; a test's member or a
// fixture's base. The session ends before the folder goes.
class ProgramRun {
public:
    // The program started (again) in the folder, or where options say.
    void start(SessionOptions options = {});
    // Started as start() does and taken to the identify menu.
    testing::AssertionResult startAtIdentifyMenu(SessionOptions options = {});
    // Started in a pane of columns x rows, the 80 x 25 screen read where it
    // stands centred in it, and taken to the identify menu.
    testing::AssertionResult startAtIdentifyMenuIn(int columns, int rows);

    TemporaryDirectory folder;
    std::optional<TmuxSession> session;
};

// The 80 x 25 screen read where it stands centred in a pane of columns x
// rows, or the whole pane read, as the screens that fill it (the name list,
// the read-back) stand there.
void readCentredScreen(TmuxSession& session, int columns, int rows);
void readWholePane(TmuxSession& session, int columns, int rows);

// --- From the identify menu --------------------------------------------------------

// "1.  Know RIN", the question in 7 on 1, the reply typed and Enter.
testing::AssertionResult knowRin(TmuxSession& session, std::string_view reply);
// Know RIN and Y at "Is this the individual?".
testing::AssertionResult confirmRin(TmuxSession& session, int rin);
// The RIN confirmed, up to the output menu.
testing::AssertionResult toOutputMenu(TmuxSession& session, int rin);
// From the output menu: "3.  File", the question in 7 on 1, the name typed (Enter alone for none).
testing::AssertionResult nameFile(TmuxSession& session, std::string_view typed);
// The notes question in its colours, answered with key.
testing::AssertionResult answerNotes(TmuxSession& session, const std::string& key, int foreground, int background);
// The closing prompt in 14 on 4 with the file's absolute path (folder/writtenAs)
// after "Writing to file: ", then closingKey and the identify menu.
testing::AssertionResult fileWritten(TmuxSession& session, const std::filesystem::path& folder,
                                     const std::string& writtenAs, const std::string& closingKey = "Enter");
// From the identify menu back to it: the RIN's worksheet into the file typed,
// landing in folder/writtenAs.
testing::AssertionResult worksheetToFile(TmuxSession& session, const std::filesystem::path& folder, int rin,
                                         const std::string& typed, const std::string& notesKey,
                                         const std::string& writtenAs, const std::string& closingKey = "Enter");
// After Y on a deleted individual, taken by RIN or from a search: the refusal
// "Individual record is deleted.  Hit <Enter>" in 14 on 4 alone on row 23, the
// form's sex "D" above it in 7 on 1 and no output menu; then key and the
// identify menu.
testing::AssertionResult deletedIndividualRefused(TmuxSession& session, const std::string& key);
// "2.  Do not know RIN": the empty form with its legend, the cursor in Surname.
testing::AssertionResult openSearchForm(TmuxSession& session);
// F2 and yesKey (Y in either case): the search form left, back at the identify menu.
testing::AssertionResult leaveSearchForm(TmuxSession& session, const std::string& yesKey = "y");

// --- The end ------------------------------------------------------------------------

// "4.  Return to System": status 0 and nothing on standard error.
testing::AssertionResult leavesCleanly(TmuxSession& session);
// The banner back on row 1 and the terminal's modes as they were: the main
// screen, no mouse reports, no keypad modes, the cursor shown.
testing::AssertionResult terminalRestored(TmuxSession& session);

}  // namespace e2e
