// Terminal faults in a real terminal: resizing, SIGTERM and SIGHUP, output
// that is not a terminal, keys typed ahead, pastes, characters code page 437
// lacks, and database texts full of control sequences, which must reach the
// terminal only as glyphs.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::cursorIsAt;
using e2e::identifyMenuReturns;
using e2e::Screen;
using e2e::textAppears;
using e2e::textShown;
using e2e::TmuxSession;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// Ada (RIN 1) is plain. Her husband (RIN 2) has names, a title, a place and
// notes that hold terminal controls: OSC title and clipboard strings ended
// by BEL, CSI clear-screen, colour and leave-alternate-screen sequences, a
// full reset, shift out and in, C1 bytes and the C0 bytes a terminal moves
// its cursor with.
constexpr const char* family = R"(
person 1
  surname  Plain
  given    Ada
  sex      F
  birth    5 MAY 1851 | Bremen
  note     Ada kept the family bible.
  note     It came to Boston in 1852.
person 2
  surname  "A\x1b]0;pwned\x07Z"
  given    "B\x1b[2JY", "\x1b[?1049lC", "\x1bcD"
  title    "\x07\x0e\x0f\x0bT"
  sex      M
  birth    1850 | "P\x1b[31mQ"
  note     "N\x1b]0;notetitle\x07M"
  note     "clip \x1b]52;c;aGk=\x07 end"
  note     "c1 \x9b2J \x90q\x9c end"
  note     "moves \x08\x09\x0a\x0c\x0d\x7f end"
marriage 1
  husband  2
  wife     1
)";

const std::string rangeMessage = "RINs must be between 1 and 2 .  Hit <Enter>";
constexpr char bell = '\x07';

std::string repeated(std::string_view text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

std::string padded(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// The rows of the screen from row on, joined: a line the program wrapped
// reads as one text again.
std::string textFrom(const Screen& screen, int row, int columns = e2e::screenColumns) {
    std::string text;
    for (int r = row; r <= e2e::screenRows; ++r) text += screen.text(r, 1, columns);
    return text;
}

// The first row whose text begins with prefix, 0 when none does.
int rowStartingWith(const Screen& screen, std::string_view prefix) {
    for (int row = 1; row <= e2e::screenRows; ++row) {
        if (screen.rowText(row).starts_with(prefix)) return row;
    }
    return 0;
}

// The text followed by blanks to width characters, as a field shows it.
std::string fieldShowing(const std::string& text, int width = 17) {
    int characters = static_cast<int>(e2e::utf8Characters(text).size());
    return text + std::string(static_cast<std::size_t>(std::max(0, width - characters)), ' ');
}

// Each occurrence of marker in the output, and the bells rung since the one
// before it (since the start, for the first).
std::vector<std::size_t> bellsBeforeEach(const std::string& output, std::string_view marker) {
    std::vector<std::size_t> counts;
    std::size_t from = 0;
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
        counts.push_back(static_cast<std::size_t>(std::count(output.begin() + static_cast<std::ptrdiff_t>(from),
                                                             output.begin() + static_cast<std::ptrdiff_t>(at), bell)));
        from = at;
    }
    return counts;
}

// Bytes as C would write them, so that a failure message sends no control
// byte to the terminal it is read in.
std::string visible(std::string_view bytes) {
    std::string out;
    for (char byte : bytes) {
        unsigned char value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value < 0x7F && byte != '\\') {
            out += byte;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", value);
            out += escaped;
        }
    }
    return out;
}

// Waits until the captured output holds bytes count times.
AssertionResult outputCaptured(TmuxSession& session, std::string_view bytes, std::size_t count = 1) {
    auto occurrences = [&](const std::string& output) {
        std::size_t found = 0;
        for (std::size_t at = output.find(bytes); at != std::string::npos; at = output.find(bytes, at + 1)) ++found;
        return found;
    };
    if (session.waitForCapturedOutput([&](const std::string& output) { return occurrences(output) >= count; })) {
        return AssertionSuccess();
    }
    return AssertionFailure() << "the program sent '" << visible(bytes) << "' " << occurrences(session.capturedOutput())
                              << " times, not " << count << " (" << session.capturedOutput().size()
                              << " bytes captured)";
}

// The family built into a folder of its own, for the program to start there.
class TerminalRun : public testing::Test, public e2e::ProgramRun {
protected:
    void SetUp() override { buildFixture(folder.path().string(), family); }

    // The worksheet with its notes on the screen, waiting at its last prompt.
    AssertionResult screenWorksheet(int rin) {
        if (auto menu = e2e::toOutputMenu(*session, rin); !menu) return menu;
        session->pressKeys({"1"});
        if (auto answered = e2e::answerNotes(*session, "Enter", 15, 0); !answered) return answered;
        return textAppears(*session, 24, 30, "Hit <Enter>");
    }
};

// --- Resizing --------------------------------------------------------------------

struct PaneSize {
    int columns;
    int rows;
    bool tooSmall() const { return columns < e2e::screenColumns || rows < e2e::screenRows; }
};

// Each step resizes through its sizes without waiting, as a dragged edge
// does; after it the screen must be what it was before the first resize
// (centred in a larger pane), or the notice while the pane is too
// small. The last step leaves the pane at 80 x 25.
const std::vector<std::vector<PaneSize>> resizeSteps = {
    {{100, 30}}, {{80, 25}},  {{79, 25}},
    {{80, 25}},  {{80, 24}},  {{80, 25}},
    {{60, 20}},  {{132, 43}}, {{60, 20}, {120, 40}, {70, 30}, {80, 25}},
};

// The size notice names the size the program needs, whole, on a pane of
// columns (it may wrap).
bool noticeShown(const Screen& screen, int columns) {
    return textFrom(screen, 1, columns).find("80 x 25") != std::string::npos;
}

// A screen that fills a larger pane (the read-back, the name list) is checked
// there by fills, with the pane read whole; at 80 x 25 it is as before.
AssertionResult redrawnAfterResizes(TmuxSession& session,
                                    const std::function<AssertionResult(const PaneSize&)>& fills = nullptr) {
    const Screen before = session.screen();
    const int cursorColumn = std::stoi(session.paneFormat("#{cursor_x}"));
    const int cursorRow = std::stoi(session.paneFormat("#{cursor_y}"));
    const std::string cursorShown = session.paneFormat("#{cursor_flag}");
    const std::string cursorFormat = "#{cursor_x},#{cursor_y},#{cursor_flag}";
    for (const std::vector<PaneSize>& step : resizeSteps) {
        const PaneSize size = step.back();
        const std::string shown = std::to_string(size.columns) + " x " + std::to_string(size.rows) +
                                  (step.size() > 1 ? " after quick resizes" : "");
        for (const PaneSize& each : step) session.resize(each.columns, each.rows);
        if (size.tooSmall()) {
            auto notice = e2e::screenShows(
                session, [&](const Screen& screen) { return noticeShown(screen, size.columns); },
                shown + ": the notice with the size needed");
            if (!notice) return notice;
            continue;
        }
        if (fills && (size.columns > e2e::screenColumns || size.rows > e2e::screenRows)) {
            e2e::readWholePane(session, size.columns, size.rows);
            if (auto filled = fills(size); !filled) return filled << shown;
            e2e::readCentredScreen(session, e2e::screenColumns, e2e::screenRows);
            continue;
        }
        // The screen and the cursor, relative to the screen's corner in the pane.
        const int originRow = std::max(0, (size.rows - e2e::screenRows) / 2);
        const int originColumn = std::max(0, (size.columns - e2e::screenColumns) / 2);
        session.setScreenOrigin(originRow, originColumn);
        const std::string cursorBefore = std::to_string(cursorColumn + originColumn) + "," +
                                         std::to_string(cursorRow + originRow) + "," + cursorShown;
        if (!session.waitUntil([&](const Screen& screen) {
                return e2e::screenDifferences(screen, before, true).empty() &&
                       session.paneFormat(cursorFormat) == cursorBefore;
            })) {
            return AssertionFailure() << shown << ": the screen did not come back whole:\n"
                                      << e2e::screenDifferences(session.lastScreen(), before, true) << "  cursor "
                                      << session.paneFormat(cursorFormat) << ", before " << cursorBefore << "\n"
                                      << session.lastScreen().dump();
        }
    }
    return AssertionSuccess();
}

using Resizing = TerminalRun;

// A pane too narrow for the notice's lines must still show it whole,
// wrapped, with the size needed.
TEST_F(Resizing, APaneNarrowerThanTheNoticeStillNamesTheSizeNeeded) {
    ASSERT_TRUE(startAtIdentifyMenu());
    for (PaneSize size : {PaneSize{40, 10}, PaneSize{24, 6}}) {
        SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
        session->resize(size.columns, size.rows);
        EXPECT_TRUE(e2e::screenShows(
            *session, [&](const Screen& screen) { return noticeShown(screen, size.columns); },
            "the notice with the size needed"));
        session->resize(e2e::screenColumns, e2e::screenRows);
        ASSERT_TRUE(identifyMenuReturns(*session));
    }
}

TEST_F(Resizing, AtAMenu) {
    ASSERT_TRUE(startAtIdentifyMenu());
    // The bar on choice 2: a menu drawn afresh would have it on 1.
    session->pressKeys({"Down"});
    ASSERT_TRUE(e2e::screenShows(
        *session, [](const Screen& screen) { return screen.at(12, 26).background == 0; }, "the bar on choice 2"));
    ASSERT_TRUE(redrawnAfterResizes(*session));
    session->pressKeys({"Down", "Enter"});
    EXPECT_TRUE(textAppears(*session, 1, 34, "Help Screen"));
}

TEST_F(Resizing, InTheSearchForm) {
    ASSERT_TRUE(startAtIdentifyMenu());
    ASSERT_TRUE(e2e::openSearchForm(*session));
    session->typeText("Pla");
    ASSERT_TRUE(textAppears(*session, 3, 10, "Pla "));
    ASSERT_TRUE(redrawnAfterResizes(*session));
    session->typeText("in");
    EXPECT_TRUE(textAppears(*session, 3, 10, "Plain "));
    session->pressKeys({"Tab"});
    EXPECT_TRUE(e2e::cursorMovesTo(*session, 3, 36)) << "Tab did not reach Given1";
    EXPECT_FALSE(session->lastScreen().contains("Name not found"));
}

// The read-back fills a larger pane: at its stop, the last row written
// stands above the prompt, which is on the second row from the bottom.
TEST_F(Resizing, OverAWorksheetOnTheScreen) {
    ASSERT_TRUE(startAtIdentifyMenu());
    ASSERT_TRUE(screenWorksheet(1));
    ASSERT_TRUE(textShown(*session, "It came to Boston in 1852."));
    const std::string lastRow = session->lastScreen().rowText(23);
    ASSERT_TRUE(redrawnAfterResizes(*session, [&](const PaneSize& size) {
        if (auto prompt = textAppears(*session, size.rows - 1, 30, "Hit <Enter>"); !prompt) return prompt;
        if (session->lastScreen().text(size.rows - 2, 1, 80) != lastRow) {
            return AssertionFailure() << "the stop is not above the prompt\n" << session->lastScreen().dump();
        }
        return AssertionSuccess();
    }));
    session->pressKeys({"Enter"});
    EXPECT_TRUE(identifyMenuReturns(*session));
}

// --- Signals and output that is not a terminal -------------------------------------

// The shell's screen is back and the terminal's modes are as they were:
// the screen modes tmux tracks and the line modes of the pane's tty.
void expectTerminalRestored(TmuxSession& session) {
    EXPECT_TRUE(e2e::terminalRestored(session));

    e2e::ProcessResult modes = e2e::runProcess({"stty", "-F", session.paneFormat("#{pane_tty}"), "-a"});
    ASSERT_EQ(modes.status, 0) << modes.errors;
    std::istringstream words(modes.output);
    std::set<std::string> settings;
    for (std::string word; words >> word;) settings.insert(word);
    for (const char* mode : {"icanon", "echo", "isig", "ixon", "icrnl", "opost", "onlcr"}) {
        EXPECT_TRUE(settings.contains(mode)) << mode << " is off:\n" << modes.output;
    }
}

using Signals = TerminalRun;

TEST_F(Signals, TermAndHangUpAtAMenuRestoreTheTerminal) {
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        ASSERT_TRUE(startAtIdentifyMenu({.bannerLine = e2e::bannerLine}));
        ASSERT_EQ(session->paneFormat("#{alternate_on}#{mouse_any_flag}"), "11") << "nothing to restore";
        session->signalProgram(signalNumber);
        EXPECT_EQ(session->waitForExit(), 128 + signalNumber);
        expectTerminalRestored(*session);
    }
}

using NotATerminal = TerminalRun;

// Standard output into a named pipe, standard input from the terminal.
TEST_F(NotATerminal, OutputToAPipeIsRefused) {
    fs::path pipePath = folder.path() / "output.pipe";
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    // Opened for reading first, so that the shell's open for writing does not block.
    int reader = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    start({.bannerLine = e2e::bannerLine, .outputFile = pipePath});
    EXPECT_EQ(session->waitForExit(), 2);
    std::string errors = session->errorOutput();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
    char buffer[256];
    ssize_t got = read(reader, buffer, sizeof buffer);
    close(reader);
    EXPECT_LE(got, 0) << "the program wrote to the pipe: "
                      << visible(std::string_view(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))));
    EXPECT_TRUE(textAppears(*session, 1, 1, e2e::bannerLine));
    EXPECT_EQ(session->paneFormat("#{alternate_on}"), "0");
}

// --- Keys typed ahead and pastes ---------------------------------------------------

using TypedAhead = TerminalRun;

// 1,000 keys in one write, from the identify menu: "1" (Know RIN), then for
// each of 199 digits a wrong digit, Backspace, the digit, another wrong
// digit and Backspace (127 and 8 in turn), then Enter ("Redo from start":
// the number is too long) and "123" at the next question. A key lost or out
// of order leaves a wrong digit, takes a right one away or moves one.
TEST_F(TypedAhead, AThousandKeysArriveInOrder) {
    ASSERT_TRUE(startAtIdentifyMenu());
    std::string keys = "1";
    std::string digits;
    for (int i = 0; i < 199; ++i) {
        int digit = (i * 7 + i / 10) % 10;
        digits += static_cast<char>('0' + digit);
        keys += static_cast<char>('0' + (digit + 3) % 10);
        keys += i % 2 == 0 ? '\x7f' : '\x08';
        keys += static_cast<char>('0' + digit);
        keys += static_cast<char>('0' + (digit + 5) % 10);
        keys += i % 2 == 0 ? '\x08' : '\x7f';
    }
    keys += "\r123";
    ASSERT_EQ(keys.size(), 1000u);
    session->sendBytes(keys);

    ASSERT_TRUE(e2e::screenShows(
        *session, [](const Screen& screen) { return rowStartingWith(screen, "? 123") > 0; }, "a row '? 123'"));
    const Screen screen = session->lastScreen();
    int question = rowStartingWith(screen, "Which RIN? ");
    ASSERT_GT(question, 0) << screen.dump();
    const std::string line = "Which RIN? " + digits;  // 210 characters: three rows
    EXPECT_EQ(textFrom(screen, question).substr(0, 240), padded(line, 240)) << screen.dump();
    EXPECT_EQ(screen.rowText(question + 3), padded("Redo from start", 80)) << screen.dump();
    EXPECT_EQ(screen.rowText(question + 4), padded("? 123", 80)) << screen.dump();
}

using Pasting = TerminalRun;

TEST_F(Pasting, TwoThousandCharactersIntoASearchField) {
    ASSERT_TRUE(startAtIdentifyMenu());
    ASSERT_TRUE(e2e::openSearchForm(*session));
    const Screen before = session->screen();
    session->startOutputCapture();
    const std::string pasted = repeated("abcdefghijklmnopqrstuvwxyz", 77).substr(0, 2000);
    session->paste(pasted);
    ASSERT_TRUE(textAppears(*session, 3, 10, fieldShowing("abcdefghijklmnopq")));
    ASSERT_TRUE(e2e::cursorMovesTo(*session, 3, 27));

    // Then: empty the field, type a name of the database, go on to Given1.
    session->pressKeys({"C-y"});
    session->typeText("Plain");
    session->pressKeys({"Tab"});
    ASSERT_TRUE(e2e::screenShows(
        *session,
        [&](const Screen& screen) {
            return screen.text(3, 10, 17) == fieldShowing("Plain") && cursorIsAt(*session, 3, 36);
        },
        "Plain in Surname and the cursor in Given1"));
    // Nothing else on the form changed.
    for (int row = 1; row <= e2e::screenRows; ++row) {
        std::string expected = before.rowText(row);
        if (row == 3) expected = before.text(3, 1, 9) + fieldShowing("Plain") + before.text(3, 27, 54);
        EXPECT_EQ(session->lastScreen().rowText(row), expected) << "row " << row;
    }
    ASSERT_TRUE(e2e::leaveSearchForm(*session, "Y"));
    ASSERT_TRUE(outputCaptured(*session, "Are you sure"));
    // One bell for each character past the field's 17.
    EXPECT_EQ(bellsBeforeEach(session->capturedOutput(), "Are you sure").at(0), pasted.size() - 17);
}

TEST_F(Pasting, TwoThousandCharactersIntoTheRinQuestion) {
    const struct {
        char character;
        std::string answer;  // what Enter then brings
    } cases[] = {{'9', "Redo from start"}, {'0', rangeMessage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("2000 x ") + c.character);
        ASSERT_TRUE(startAtIdentifyMenu());
        session->startOutputCapture();
        session->pressKeys({"1"});
        ASSERT_TRUE(textAppears(*session, 20, 1, "Which RIN? "));
        session->paste(std::string(2000, c.character));
        session->pressKeys({"Enter"});
        ASSERT_TRUE(textShown(*session, c.answer));

        // The line took 255 characters and rang the bell for each of the others.
        const Screen screen = session->lastScreen();
        int question = rowStartingWith(screen, "Which RIN? ");
        ASSERT_GT(question, 0) << screen.dump();
        EXPECT_EQ(textFrom(screen, question).substr(0, 4 * 80),
                  padded("Which RIN? " + std::string(255, c.character), 4 * 80))
            << screen.dump();
        ASSERT_TRUE(outputCaptured(*session, c.answer));
        EXPECT_EQ(bellsBeforeEach(session->capturedOutput(), c.answer).at(0), 2000u - 255u);

        if (c.answer != rangeMessage) {
            session->typeText("0");
            session->pressKeys({"Enter"});
            ASSERT_TRUE(textShown(*session, rangeMessage));
        }
        session->pressKeys({"Enter"});
        ASSERT_TRUE(identifyMenuReturns(*session));
        // The program goes on as before.
        ASSERT_TRUE(e2e::toOutputMenu(*session, 1));
    }
}

// --- Characters code page 437 lacks -----------------------------------------------------

using CodePage437 = TerminalRun;

// In the search form a letter it lacks is typed as the nearest it holds (ő
// as o); any other character is dropped with a bell.
TEST_F(CodePage437, CharactersItLacksAreFoldedOrDroppedWithABell) {
    const struct {
        const char* typed;
        const char* kept;
        std::size_t bells;
    } cases[] = {
        {"Wa\u20ACld", "Wald", 1},                                                          // euro sign
        {"Erd\u0151s", "Erdos", 0},                                                         // o with double acute
        {"X\u4E2DY", "XY", 1},                                                              // a CJK ideograph
        {"A\U0001F600B", "AB", 1},                                                          // four bytes in UTF-8
        {"e\u0301t", "et", 1},                                                              // a combining accent
        {"\u20AC\u0151", "o", 1},   {"Caf\u00E9 Stra\u00DFe", "Caf\u00E9 Stra\u00DFe", 0},  // both in code page 437
    };
    ASSERT_TRUE(startAtIdentifyMenu());
    ASSERT_TRUE(e2e::openSearchForm(*session));
    session->startOutputCapture();
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        session->pressKeys({"C-y"});
        session->typeText(c.typed);
        EXPECT_TRUE(textAppears(*session, 3, 10, fieldShowing(c.kept)));
        // F2 and N mark the end of the case in the output and return to the field.
        session->pressKeys({"F2"});
        ASSERT_TRUE(outputCaptured(*session, "Are you sure", ++asked));
        EXPECT_EQ(bellsBeforeEach(session->capturedOutput(), "Are you sure").back(), c.bells);
        session->pressKeys({"N"});
        ASSERT_TRUE(e2e::screenShows(
            *session, [](const Screen& screen) { return !screen.contains("Are you sure"); }, "the question gone"));
    }
    ASSERT_TRUE(e2e::leaveSearchForm(*session, "Y"));
}

// --- Control bytes in the database -------------------------------------------------------

// Control bytes of the data that the program itself never sends: every C0
// byte but ESC and the four ncurses moves the cursor with (BS, HT, LF, CR),
// DEL, and the C1 controls as UTF-8.
std::string foreignControls(const std::string& output) {
    std::ostringstream found;
    for (std::size_t i = 0; i < output.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(output[i]);
        bool c0 = byte < 0x20 && byte != 0x1B && byte != '\b' && byte != '\t' && byte != '\n' && byte != '\r';
        bool c1 = byte == 0xC2 && i + 1 < output.size() && static_cast<unsigned char>(output[i + 1]) >= 0x80 &&
                  static_cast<unsigned char>(output[i + 1]) <= 0x9F;
        if (c0 || c1 || byte == 0x7F) found << " byte " << static_cast<int>(byte) << " at " << i;
    }
    return found.str();
}

// The data's own sequences, a byte of the data next to each where the
// program's output could hold the sequence alone.
const std::vector<std::string> dataSequences = {
    "\x1b]",        // no OSC at all
    "\x1b[2JY",     // clear screen
    "\x1b[?1049l",  // leave the alternate screen
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): split to end the escape
    "\x1b"
    "c",          // full reset
    "\x1b[31mQ",  // red
    "\x9b"
    "2J",  // C1 CSI
};

using TerminalSafety = TerminalRun;

TEST_F(TerminalSafety, ControlBytesInTheDatabaseReachTheTerminalAsGlyphs) {
    ASSERT_TRUE(startAtIdentifyMenu());
    const std::string title = session->paneFormat("#{pane_title}");
    session->startOutputCapture();

    // On the form: surname, Given1, Given2, Given3, title, birth place.
    ASSERT_TRUE(e2e::knowRin(*session, "2"));
    ASSERT_TRUE(textAppears(*session, 23, 1, "RIN = 2  Is this the individual? (Y/N)"));
    const struct {
        int row;
        int column;
        const char* glyphs;
    } formFields[] = {
        {3, 10, "A\u2190]0;pwned\u2022Z "},    {3, 36, "B\u2190[2JY "}, {4, 9, "\u2190[?1049lC "}, {4, 36, "\u2190cD "},
        {4, 61, "\u2022\u266B\u263C\u2642T "}, {7, 9, "P\u2190[31mQ "},
    };
    for (const auto& field : formFields) {
        EXPECT_TRUE(textAppears(*session, field.row, field.column, field.glyphs));
    }
    EXPECT_TRUE(outputCaptured(*session, "A\u2190]0;pwned\u2022Z"));

    // On the worksheet with the notes.
    session->pressKeys({"Y"});
    ASSERT_TRUE(textShown(*session, " What is the location of the output?"));
    session->pressKeys({"1"});
    ASSERT_TRUE(textAppears(*session, 21, 15, "Print Notes? (Y/N) <Y> "));
    session->pressKeys({"Enter"});
    ASSERT_TRUE(textAppears(*session, 24, 30, "Hit <Enter>"));
    for (const char* glyphs : {
             "Worksheet for B\u2190[2JY \u2190[?1049lC \u2190cD A\u2190]0;PWNED\u2022Z",
             "N\u2190]0;notetitle\u2022M",
             "clip \u2190]52;c;aGk=\u2022 end",
             "c1 \u00A22J \u00C9q\u00A3 end",
             "moves \u25D8\u25CB\u25D9\u2640\u266A\u2302 end",
         }) {
        EXPECT_TRUE(textShown(*session, glyphs));
    }
    ASSERT_TRUE(outputCaptured(*session, "Hit <Enter>"));

    const std::string output = session->capturedOutput();
    EXPECT_EQ(foreignControls(output), "");
    for (const std::string& sequence : dataSequences) {
        EXPECT_EQ(output.find(sequence), std::string::npos) << "the data's " << visible(sequence) << " went out raw";
    }
    EXPECT_EQ(session->paneFormat("#{pane_title}"), title);
    EXPECT_EQ(session->paneFormat("#{alternate_on}"), "1");

    session->pressKeys({"Enter"});
    EXPECT_TRUE(identifyMenuReturns(*session));
}

}  // namespace
