// The real binary in a real terminal: a tmux server of its own runs the
// program in an 80 x 25 pane; the test types keys and reads the screen back,
// cell by cell with its colours.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

constexpr int screenRows = 25;
constexpr int screenColumns = 80;
constexpr std::chrono::milliseconds defaultTimeout = 5s;

// The foreground of a cell the terminal shows in its default colour (tmux
// stores blanks that way); the default background counts as PC colour 0.
constexpr int defaultForeground = -1;
// A colour outside the 16 PC colours (a 256-colour or direct colour).
constexpr int notAPcColour = -2;

struct Cell {
    std::string glyph = " ";             // one character, UTF-8
    int foreground = defaultForeground;  // PC colour number
    int background = 0;                  // PC colour number
    bool bold = false;
    // tmux reports a row only up to its last written cell: cells erased
    // after it (the terminal fills them with the background in force) come
    // back as blanks of unknown colour.
    bool reported = false;
};

// One capture of the pane: the program's 80 x 25 screen, or as much of the
// pane as a screen that fills it (the name list, the read-back). Rows and
// columns count from 1, as the program's screen positions do.
struct Screen {
    explicit Screen(int rows = screenRows, int columns = screenColumns)
        : rows(rows), columns(columns),
          cells(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns))) {}
    int rows;
    int columns;
    std::vector<std::vector<Cell>> cells;

    const Cell& at(int row, int column) const;
    Cell& at(int row, int column);
    // length characters from (row, column), on that row only.
    std::string text(int row, int column, int length) const;
    std::string rowText(int row) const;
    bool contains(std::string_view text) const;
    // The rows with their numbers, for failure messages.
    std::string dump() const;
};

// Where a screen differs from the expected one, a line a cell (the first few),
// empty when they agree: the glyph of every cell, the foreground where there
// is a glyph to see (tmux keeps blanks in the default foreground), and the
// background where tmux reported the cell, in the expected screen too when
// that is itself a capture.
std::string screenDifferences(const Screen& actual, const Screen& expected, bool expectedIsCapture = false);

// Parses the output of `capture-pane -p -e -N`: text with SGR sequences. The
// screen, of rows x columns, is read from the pane's 0-based cell
// (originRow, originColumn) on.
Screen parseEscapedCapture(std::string_view capture, int originRow = 0, int originColumn = 0, int rows = screenRows,
                           int columns = screenColumns);
// The characters of a UTF-8 text, one string each.
std::vector<std::string> utf8Characters(std::string_view text);

struct ProcessResult {
    int status = -1;  // exit status; 128 + n when ended by signal n; -1 when it had to be killed
    std::string output;
    std::string errors;
};

// Runs argv directly (no shell) with standard input from /dev/null, and
// collects both output streams. A process still running at the timeout is
// killed.
ProcessResult runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout = 10s);

// The glyphs and colours of the cells from (row, column); blanks only need
// the background (tmux keeps them in the default foreground).
testing::AssertionResult coloured(const Screen& screen, int row, int column, std::string_view text, int foreground,
                                  int background);

// The whole of a file, byte for byte (empty when it cannot be read).
std::string fileBytes(const std::filesystem::path& path);

// A directory under the system's temporary directory, removed with its
// contents at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct SessionOptions {
    std::filesystem::path workingDirectory = {};
    std::string program = KINSCRIBE_BINARY;
    // Printed by the shell before the program starts, so that the test can
    // see what the terminal shows again after the program ends.
    std::string bannerLine = {};
    // Standard output to this file instead of the terminal.
    std::optional<std::filesystem::path> outputFile = {};
    // NAME=value entries added to the program's environment (TERM=screen
    // overrides the xterm-256color the pane starts with).
    std::vector<std::string> environment = {};
    // The pane's size.
    int columns = screenColumns;
    int rows = screenRows;
    // The PC colour a glyph in the terminal's default foreground stands for:
    // wine's console writes light grey (7) that way. None: it stays
    // defaultForeground.
    std::optional<int> defaultForegroundIs = std::nullopt;
};

// The form mouse reports are sent in: the one the program asked for (as tmux
// itself sends them), or one forced, to see a report in the other form read.
enum class MouseForm { asAsked, sgr, x10 };

class TmuxSession {
public:
    explicit TmuxSession(SessionOptions options);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names: Enter, Escape, Up, Down, Left, F1, C-c ...
    void pressKeys(const std::vector<std::string>& keyNames);
    // Each character typed as it stands.
    void typeText(std::string_view text);
    // Bytes written to the program's input unchanged.
    void sendBytes(std::string_view bytes);

    // The program's 80 x 25 screen stands at this 0-based cell of a larger
    // pane: screen(), the waits and the mouse reports count from there.
    void setScreenOrigin(int row, int column);
    // The screen read is rows x columns from its origin: the whole pane for
    // a screen that fills it.
    void setScreenSize(int rows, int columns);
    void sendMouseReportsAs(MouseForm form) { mouseForm_ = form; }

    // Mouse reports at a screen position, in the form mouseForm says.
    void mouseMove(int row, int column);
    void mousePress(int row, int column);  // the left button
    void mouseRelease(int row, int column);
    // Press and release in one write, as a quick tap can arrive.
    void mouseClick(int row, int column);
    void mouseWheel(int row, int column, bool down);

    // The screen now, as text (trailing blanks of each row trimmed) and cell by cell.
    std::vector<std::string> screenText();
    // Every row of the pane, whatever its size (trailing blanks trimmed).
    std::vector<std::string> paneRows();
    Screen screen();

    // Captures the screen until condition holds or the timeout passes; the
    // last capture stays in lastScreen() for failure messages.
    bool waitUntil(const std::function<bool(const Screen&)>& condition,
                   std::chrono::milliseconds timeout = defaultTimeout);
    bool waitForText(std::string_view text, std::chrono::milliseconds timeout = defaultTimeout);
    bool waitForTextAt(int row, int column, std::string_view text, std::chrono::milliseconds timeout = defaultTimeout);
    const Screen& lastScreen() const { return lastScreen_; }

    // The program's exit status once it has ended (128 + n when signal n
    // ended it), or nothing when it still runs at the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = defaultTimeout);
    // What the program wrote to standard error so far.
    std::string errorOutput() const;
    // A tmux format evaluated for the pane, such as "#{alternate_on}".
    std::string paneFormat(std::string_view format);

    // The pane resized to columns x rows, as when the user drags the
    // terminal's edge.
    void resize(int columns, int rows);
    // Text arriving at once, as a terminal pastes a selection (line ends
    // become CR).
    void paste(std::string_view text);
    // Sends the signal to the program (not to the pane's shell); throws when
    // the program is not running.
    void signalProgram(int signalNumber);

    // From now on every byte the program sends to the terminal is also kept;
    // capturedOutput() holds what has arrived so far.
    void startOutputCapture();
    std::string capturedOutput() const;
    // Reads the captured output until condition holds or the timeout passes.
    bool waitForCapturedOutput(const std::function<bool(const std::string&)>& condition,
                               std::chrono::milliseconds timeout = defaultTimeout);

private:
    // Runs a tmux command on this session's server; a failing command throws.
    std::string tmux(std::vector<std::string> arguments);

    void sendMouseReport(int button, int row, int column, bool release);
    std::string mouseReport(int button, int row, int column, bool release);

    std::string socketName_;
    int originRow_ = 0;
    int originColumn_ = 0;
    int rows_ = screenRows;
    int columns_ = screenColumns;
    std::optional<int> defaultForegroundIs_;
    MouseForm mouseForm_ = MouseForm::asAsked;
    std::string socketPath_;
    TemporaryDirectory scratch_;  // the program's standard error goes here
    Screen lastScreen_;
};

}  // namespace e2e
