/*
 * Builds the screens the tests expect and walks the program through its menus, checking each stop
 * on the way. The waits funnel into screenShows, which polls the session until a condition holds,
 * the time runs out or the program ends. The walks are chained from smaller ones: each waits for
 * its prompt before sending the key that answers it, and hands a failed result straight back to
 * its caller. Many end by waiting for the identify menu alone on a cleared screen, which is where
 * the next walk can begin. Rows and columns count from 1, except where tmux or the screen's origin
 * is addressed.
 */
#include "e2e_flows.h"

#include <algorithm>
#include <utility>

namespace e2e {

// --- The screens as they should look -----------------------------------------------

namespace {

constexpr const char* darkShade = "\u2593";
const std::string menuCaption = " <Character> \u2191 \u2193 \u25C4\u2500\u2518 or use mouse ";
// Text columns of a choice. With a blank and a frame line on either side a menu is 39 columns
// wide.
constexpr int choiceWidth = 35;

// Counts glyphs, not bytes, so a three-byte frame character repeated 37 times fills 37 cells.
std::string repeated(std::string_view glyph, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += glyph;
    return out;
}

// Both pads and cuts, and counts bytes: a choice must be plain ASCII and at most width characters
// long to come out whole.
std::string padded(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

}  // namespace

const MenuLayout locationMenu{11, 20, " Where is the PAF database located? ",
                              21, 22, {"1.  A:", "2.  B:", "3.  C:\\PAF\\DATA", "4.  Other"}};
const MenuLayout identifyMenu{
    10, 24, "Identify Starting Individual",
    29, 26, {"1.  Know RIN", "2.  Do not know RIN", "3.  Help screen", "4.  Return to System"}};

Screen blankScreen(int background, int rows, int columns) {
    Screen screen(rows, columns);
    for (auto& row : screen.cells) {
        for (e2e::Cell& cell : row) cell.background = background;
    }
    return screen;
}

// Each character takes one cell and replaces what was painted there before, so later calls lie on
// top of earlier ones. Nothing wraps: the text must fit between column and the end of the row.
void paint(Screen& screen, int row, int column, std::string_view text, int foreground, int background) {
    for (const std::string& glyph : e2e::utf8Characters(text)) {
        e2e::Cell& cell = screen.at(row, column++);
        cell.glyph = glyph;
        cell.foreground = foreground;
        cell.background = background;
    }
}

// The double frame in 14 on 7, choices in 0 on 7, the bar in 15 on 0 over the
// text columns only, title and caption set into the frame lines in 14 on 7.
void paintMenu(Screen& screen, const MenuLayout& menu, int bar) {
    // For the identify menu at row 10, column 24 with four choices, right is 24 + 35 + 3 = 62 and
    // bottom is 10 + 4 + 1 = 15, the window that identifyMenuAlone leaves out of its check.
    int right = menu.left + choiceWidth + 3;
    int bottom = menu.top + static_cast<int>(menu.choices.size()) + 1;
    std::string horizontal = repeated("\u2550", choiceWidth + 2);
    paint(screen, menu.top, menu.left, "\u2554" + horizontal + "\u2557", 14, 7);
    // Counts from 1 as bar does, so a bar of 0 highlights no choice.
    for (int i = 1; i <= static_cast<int>(menu.choices.size()); ++i) {
        int row = menu.top + i;
        paint(screen, row, menu.left, "\u2551", 14, 7);
        // The blanks beside the text keep 0 on 7 even on the bar's row, so the bar covers 35
        // columns and not the full inside of the frame.
        paint(screen, row, menu.left + 1, " ", 0, 7);
        paint(screen, row, menu.left + 2, padded(menu.choices[static_cast<std::size_t>(i - 1)], choiceWidth),
              i == bar ? 15 : 0, i == bar ? 0 : 7);
        paint(screen, row, right - 1, " ", 0, 7);
        paint(screen, row, right, "\u2551", 14, 7);
    }
    paint(screen, bottom, menu.left, "\u255A" + horizontal + "\u255D", 14, 7);
    // Title and caption come after the frame because they overwrite part of its top and bottom
    // lines.
    paint(screen, menu.top, menu.titleColumn, menu.title, 14, 7);
    paint(screen, bottom, menu.captionColumn, menuCaption, 14, 7);
}

// Rows 1 to 23 dark shade in 7 on 0, the yellow texts over it, row 24 blank.
Screen titleScreen(int bar) {
    Screen screen = blankScreen(0);
    for (int row = 1; row <= 23; ++row) paint(screen, row, 1, repeated(darkShade, 80), 7, 0);
    paint(screen, 6, 33, " * Kinscribe * ", 14, 0);
    paint(screen, 7, 31, " *     for     * ", 14, 0);
    paint(screen, 8, 25, " Personal Ancestral File (tm) ", 14, 0);
    paint(screen, 20, 12, "Personal Ancestral File and PAF are registered trademarks", 14, 0);
    paint(screen, 21, 21, "of the Corporation of the President of", 14, 0);
    paint(screen, 22, 16, "The Church of Jesus Christ of Latter-Day Saints", 14, 0);
    // Painted last so that its window, rows 11 to 16, covers the shade.
    paintMenu(screen, locationMenu, bar);
    return screen;
}

// A cleared screen in 7 on 1 with the identify menu on it.
Screen identifyScreen(int bar) {
    Screen screen = blankScreen(1);
    paint(screen, 25, 1, nameListKey, 14, 4);
    paintMenu(screen, identifyMenu, bar);
    return screen;
}

using namespace std::chrono_literals;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

std::string sampleFamily() { return fileBytes(KINSCRIBE_SAMPLE_DESCRIPTION); }

// "a\r\nb\r\n" gives "a", "b" and an empty last piece, and an empty text gives one empty piece. A
// CR or LF on its own stays inside its piece.
std::vector<std::string> crLfLines(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        pieces.push_back(text.substr(start, end - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The wait stops for either of two reasons, the condition or the program's end, so a met wait
// alone is not yet success; ended tells the two apart.
AssertionResult screenShows(TmuxSession& session, const std::function<bool(const Screen&)>& condition,
                            std::string_view what) {
    // A wait begun after the end reads the shell's screen: only an end
    // meanwhile cuts it short.
    const bool endedBefore = session.waitForExit(0ms).has_value();
    std::optional<int> ended;
    bool met = session.waitUntil([&](const Screen& screen) {
        // Tested before the exit status, so a screen that already satisfies the condition counts
        // even if the program has just ended.
        if (condition(screen)) return true;
        if (!endedBefore) ended = session.waitForExit(0ms);
        return ended.has_value();
    });
    if (met && !ended) return AssertionSuccess();
    AssertionResult failure = AssertionFailure();
    failure << "waiting for " << what << ": ";
    if (ended) {
        failure << "the program ended with status " << *ended << "; standard error: " << session.errorOutput() << "\n";
    } else {
        failure << "not there in time\n";
    }
    return failure << session.lastScreen().dump();
}

// The length is in characters because the screen is read by cells; the byte count would read too
// many columns for accented text.
AssertionResult textAppears(TmuxSession& session, int row, int column, std::string_view text) {
    const int length = static_cast<int>(utf8Characters(text).size());
    return screenShows(
        session, [&](const Screen& screen) { return screen.text(row, column, length) == text; },
        "'" + std::string(text) + "' at row " + std::to_string(row) + " column " + std::to_string(column));
}

AssertionResult textShown(TmuxSession& session, std::string_view text) {
    return screenShows(
        session, [&](const Screen& screen) { return screen.contains(text); },
        "'" + std::string(text) + "' on the screen");
}

AssertionResult textOnRow(TmuxSession& session, int row, std::string_view text) {
    return screenShows(
        session, [&](const Screen& screen) { return screen.rowText(row).find(text) != std::string::npos; },
        "'" + std::string(text) + "' on row " + std::to_string(row));
}

// On failure the differences are worked out again from the last screen and added after the dump,
// so the message names the cells that were wrong.
AssertionResult screenBecomes(TmuxSession& session, const Screen& expected, bool expectedIsCapture) {
    AssertionResult result = screenShows(
        session, [&](const Screen& screen) { return screenDifferences(screen, expected, expectedIsCapture).empty(); },
        "the expected screen");
    if (!result) result << screenDifferences(session.lastScreen(), expected, expectedIsCapture);
    return result;
}

// tmux counts from 0 and is asked for y first: row 3, column 10 must read "2,9".
bool cursorIsAt(TmuxSession& session, int row, int column) {
    return session.paneFormat("#{cursor_y},#{cursor_x}") == std::to_string(row - 1) + "," + std::to_string(column - 1);
}

// The condition ignores the screen it is given and asks tmux for the cursor at each poll, since
// the cursor is not part of the cells.
AssertionResult cursorMovesTo(TmuxSession& session, int row, int column) {
    AssertionResult result = screenShows(
        session, [&](const Screen&) { return cursorIsAt(session, row, column); },
        "the cursor at row " + std::to_string(row) + " column " + std::to_string(column));
    if (!result) result << "the cursor is at (x,y from 0) " << session.paneFormat("#{cursor_x},#{cursor_y}") << "\n";
    return result;
}

bool identifyMenuAlone(const Screen& screen) {
    constexpr int top = 10, left = 24, bottom = 15, right = 62;
    // Background 0 at row 11 and 7 at row 12 show the bar on choice 1 and not on choice 2. These
    // few cells stand for the window's content; the loop below checks what lies around it.
    if (screen.text(10, 29, 28) != identifyMenuTitle || screen.text(11, 26, 12) != "1.  Know RIN" ||
        screen.at(11, 26).background != 0 || screen.at(12, 26).background != 7 ||
        screen.text(25, 1, static_cast<int>(nameListKey.size())) != nameListKey) {
        return false;
    }
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (row >= top && row <= bottom && column >= left && column <= right) continue;
            // Only the legend's own cells are excused; the rest of row 25 must be blank like the
            // other rows.
            if (row == 25 && column <= static_cast<int>(nameListKey.size())) continue;
            const Cell& cell = screen.at(row, column);
            // The background is compared only where the cell's colour was reported; a blank
            // without one passes. The glyph must be a blank in either case.
            if (cell.glyph != " " || (cell.reported && cell.background != 1)) return false;
        }
    }
    return true;
}

AssertionResult identifyMenuReturns(TmuxSession& session) {
    return screenShows(session, identifyMenuAlone, "the identify menu alone on a cleared screen");
}

AssertionResult locationMenuShown(TmuxSession& session) { return textAppears(session, 11, 21, locationMenuTitle); }

// The key is sent only once the location menu is up, and "1" picks the choice without Enter.
AssertionResult startAtIdentifyMenu(TmuxSession& session) {
    if (auto menu = locationMenuShown(session); !menu) return menu;
    session.pressKeys({"1"});
    return identifyMenuReturns(session);
}

// On a second start emplace destroys the earlier session before it builds the new one. The folder
// stays, so the new run finds the files the earlier one left.
void ProgramRun::start(SessionOptions options) {
    if (options.workingDirectory.empty()) options.workingDirectory = folder.path();
    session.emplace(std::move(options));
}

AssertionResult ProgramRun::startAtIdentifyMenu(SessionOptions options) {
    start(std::move(options));
    // The qualifier is needed: inside the class the plain name finds the member functions, not the
    // free one that takes a session.
    return e2e::startAtIdentifyMenu(*session);
}

AssertionResult ProgramRun::startAtIdentifyMenuIn(int columns, int rows) {
    start({.columns = columns, .rows = rows});
    // Must come before the first wait, or the menus would be looked for at the pane's corner
    // instead of in the centred screen.
    readCentredScreen(*session, columns, rows);
    return e2e::startAtIdentifyMenu(*session);
}

// Half the spare rows and columns lie before the screen, rounded down: a pane of 100 x 30 gives
// the origin row 2, column 10, counted from 0. A pane smaller than 80 x 25 gives 0 rather than a
// negative origin. The setters take rows first, unlike this function.
void readCentredScreen(TmuxSession& session, int columns, int rows) {
    session.setScreenSize(screenRows, screenColumns);
    session.setScreenOrigin(std::max(rows - screenRows, 0) / 2, std::max(columns - screenColumns, 0) / 2);
}

void readWholePane(TmuxSession& session, int columns, int rows) {
    session.setScreenOrigin(0, 0);
    session.setScreenSize(rows, columns);
}

// Returns as soon as Enter is sent. Success means the question appeared in its colours, not that
// the reply was accepted; the caller waits for what should follow.
AssertionResult knowRin(TmuxSession& session, std::string_view reply) {
    session.pressKeys({"1"});
    if (auto asked = textAppears(session, 20, 1, "Which RIN? "); !asked) return asked;
    if (auto colours = coloured(session.lastScreen(), 20, 1, "Which RIN? ", 7, 1); !colours) return colours;
    session.typeText(reply);
    session.pressKeys({"Enter"});
    return AssertionSuccess();
}

AssertionResult confirmRin(TmuxSession& session, int rin) {
    if (auto typed = knowRin(session, std::to_string(rin)); !typed) return typed;
    const std::string question = "RIN = " + std::to_string(rin) + "  Is this the individual? (Y/N)";
    if (auto asked = textAppears(session, 23, 1, question); !asked) return asked;
    session.pressKeys({"Y"});
    return AssertionSuccess();
}

AssertionResult deletedIndividualRefused(TmuxSession& session, const std::string& key) {
    const std::string message = "Individual record is deleted.  Hit <Enter>";
    if (auto shown = textAppears(session, 23, 1, message); !shown) return shown;
    // The remaining checks share this copy, taken before key is sent and the message goes away.
    const Screen screen = session.lastScreen();
    if (auto colours = coloured(screen, 23, 1, message, 14, 4); !colours) return colours;
    // Compares the whole row: the message's 42 characters and then 38 blanks, so leftovers of the
    // longer-lived "Is this the individual?" question would fail here.
    if (screen.rowText(23) != message + std::string(screenColumns - message.size(), ' ')) {
        return AssertionFailure() << "more than the message on row 23:\n" << screen.dump();
    }
    if (auto sex = coloured(screen, 3, 59, "D", 7, 1); !sex) return sex;
    if (screen.contains("What is the location of the output?")) {
        return AssertionFailure() << "the output menu after the refusal:\n" << screen.dump();
    }
    session.pressKeys({key});
    return identifyMenuReturns(session);
}

AssertionResult toOutputMenu(TmuxSession& session, int rin) {
    if (auto confirmed = confirmRin(session, rin); !confirmed) return confirmed;
    return textAppears(session, 10, 21, " What is the location of the output?");
}

AssertionResult nameFile(TmuxSession& session, std::string_view typed) {
    session.pressKeys({"3"});
    const std::string question = "Location and name of file: ";
    if (auto asked = textAppears(session, 18, 15, question); !asked) return asked;
    if (auto colours = coloured(session.lastScreen(), 18, 15, question, 7, 1); !colours) return colours;
    // An empty name sends Enter alone, which is how a test tries the question with no answer.
    if (!typed.empty()) session.typeText(typed);
    session.pressKeys({"Enter"});
    return AssertionSuccess();
}

AssertionResult answerNotes(TmuxSession& session, const std::string& key, int foreground, int background) {
    const std::string question = "Print Notes? (Y/N) <Y> ";
    if (auto asked = textAppears(session, 21, 15, question); !asked) return asked;
    if (auto colours = coloured(session.lastScreen(), 21, 15, question, foreground, background); !colours) {
        return colours;
    }
    session.pressKeys({key});
    return AssertionSuccess();
}

// Judges by the screen alone; the file's bytes are left to the caller to read. The folder must
// exist, as canonical throws otherwise.
AssertionResult fileWritten(TmuxSession& session, const std::filesystem::path& folder, const std::string& writtenAs,
                            const std::string& closingKey) {
    // The prompt comes once the file is complete and closed.
    if (auto closing = textAppears(session, 24, 30, "Hit <Enter>"); !closing) return closing;
    const Screen screen = session.lastScreen();
    if (auto prompt = coloured(screen, 24, 30, "Hit <Enter>", 14, 4); !prompt) return prompt;
    // Columns 37 to 80 hold the path; a longer one keeps its end.
    std::string path = std::filesystem::canonical(folder).string() + "/" + writtenAs;
    // Three dots and the last 41 bytes make 44 again: a path of 50 bytes loses its first 9.
    // "Writing to file: " takes the 17 columns from 20 to 36.
    if (path.size() > 44) path = "..." + path.substr(path.size() - 41);
    if (auto writing = coloured(screen, 12, 20, "Writing to file: " + path, 14, 4); !writing) return writing;
    session.pressKeys({closingKey});
    return identifyMenuReturns(session);
}

// Each step relies on the screen the one before it left, so the order is fixed and the first
// failure ends the walk.
AssertionResult worksheetToFile(TmuxSession& session, const std::filesystem::path& folder, int rin,
                                const std::string& typed, const std::string& notesKey, const std::string& writtenAs,
                                const std::string& closingKey) {
    if (auto menu = toOutputMenu(session, rin); !menu) return menu;
    if (auto named = nameFile(session, typed); !named) return named;
    if (auto answered = answerNotes(session, notesKey, 7, 1); !answered) return answered;
    return fileWritten(session, folder, writtenAs, closingKey);
}

AssertionResult openSearchForm(TmuxSession& session) {
    session.pressKeys({"2"});
    auto form = screenShows(
        session,
        [](const Screen& screen) {
            return screen.text(1, 31, 17) == "Individual Search" && screen.text(25, 1, 23) == "F1 - Search   F2 - Quit";
        },
        "the search form with its legend");
    if (!form) return form;
    // The form may be drawn before the cursor is placed, so typing must wait for this too.
    return cursorMovesTo(session, 3, 10);
}

AssertionResult leaveSearchForm(TmuxSession& session, const std::string& yesKey) {
    session.pressKeys({"F2"});
    if (auto asked = textAppears(session, 23, 1, "Are you sure? (Y/N)"); !asked) return asked;
    session.pressKeys({yesKey});
    return identifyMenuReturns(session);
}

AssertionResult leavesCleanly(TmuxSession& session) {
    session.pressKeys({"4"});
    std::optional<int> status = session.waitForExit();
    // This step waits for the exit and not for a screen, so the dump uses screen() instead of the
    // last screen a wait saw.
    if (!status) return AssertionFailure() << "the program did not end:\n" << session.screen().dump();
    if (*status != 0 || !session.errorOutput().empty()) {
        return AssertionFailure() << "ended with status " << *status << "; standard error: " << session.errorOutput();
    }
    return AssertionSuccess();
}

// Meant for after the program has ended. The banner is waited for first because the modes are read
// only once, and reading them before the shell's screen is back could catch the terminal halfway.
AssertionResult terminalRestored(TmuxSession& session) {
    if (auto banner = textAppears(session, 1, 1, bannerLine); !banner) return banner;
    const std::string modes =
        session.paneFormat("#{alternate_on} #{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}"
                           "#{mouse_sgr_flag} #{keypad_cursor_flag}#{keypad_flag} #{cursor_flag}");
    // In order: main screen, four mouse flags off, two keypad flags off, cursor shown.
    if (modes != "0 0000 00 1") {
        return AssertionFailure() << "terminal modes (alternate screen, mouse, keypad, cursor) left: " << modes;
    }
    return AssertionSuccess();
}

}  // namespace e2e
