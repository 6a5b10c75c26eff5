/*
 * Runs a terminal program inside a tmux server of its own, sends it keys, mouse reports, pastes
 * and signals, and reads back its screen, its raw output, its standard error and its exit status.
 * Each tmux command passes through tmux(), which starts it with runProcess and throws when it
 * fails. Screens come from capture-pane: parseEscapedCapture turns the text into cells, and
 * screen() also keeps the result as the last screen, which failure messages can show after a wait
 * has given up. The stored origin picks the part of the pane that is read and shifts mouse reports
 * by the same amount, so it must match the pane's size. Output is captured only from
 * startOutputCapture on.
 */
#include "tmux_session.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

// ANSI colour n (0 to 7) as a PC colour number; the mapping is its own inverse.
constexpr int pcForAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The pane's shell: an optional banner, the program, then its exit status
// into a file. The shell then stays, so the pane keeps the screen exactly as
// the program left it (a dead pane would get tmux's notice, which scrolls).
// Trapping INT keeps the shell alive through Ctrl-C; the program itself gets
// the default action back, as any child does. Paths arrive as positional
// parameters, never as part of the script.
constexpr const char* paneScript = R"(trap 'true' INT
if [ -n "$3" ]; then printf '%s\n' "$3"; fi
if [ -n "$4" ]; then "$1" 2>"$2" >"$4"; else "$1" 2>"$2"; fi
echo "$?" >"$5"
exec sleep 3600)";

// One fixed name is enough for several sessions at once, because each TmuxSession talks to a
// server on its own socket.
constexpr const char* sessionName = "kinscribe";

// Bright colours are the dark ones plus 8: ANSI 1 becomes 4, and bright ANSI 1 becomes 12. A
// number outside 0 to 7 gives notAPcColour instead of reading past the table.
int pcColour(int ansi, bool bright) {
    if (ansi < 0 || ansi > 7) return notAPcColour;
    return pcForAnsi[ansi] + (bright ? 8 : 0);
}

// Only the first 16 entries of the 256-colour palette have a PC number. Index 9 is bright ANSI 1
// and so gives 12; from 16 on the answer is notAPcColour.
int colourFrom256(int index) {
    if (index < 8) return pcColour(index, false);
    if (index < 16) return pcColour(index - 8, true);
    return notAPcColour;
}

// The attributes in force while a capture is read. The initial values are also the state after a
// reset, since SGR 0 assigns a fresh object.
struct Attributes {
    int foreground = defaultForeground;
    int background = 0;
    bool bold = false;
};

// Applies the parameters of one SGR sequence, the text between ESC [ and m, to the running
// attributes. The fields are split first and interpreted afterwards, because 38 and 48 take the
// fields behind them as arguments. Codes without a branch change nothing.
void applySgr(std::string_view parameters, Attributes& attributes) {
    std::vector<int> codes;
    std::size_t start = 0;
    // With <= an empty parameter text still yields one empty field, which counts as 0. So ESC [ m
    // resets the attributes just as ESC [ 0 m does.
    while (start <= parameters.size()) {
        std::size_t end = parameters.find_first_of(";:", start);
        if (end == std::string_view::npos) end = parameters.size();
        std::string_view field = parameters.substr(start, end - start);
        codes.push_back(field.empty() ? 0 : std::atoi(std::string(field).c_str()));
        start = end + 1;
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int code = codes[i];
        if (code == 0) {
            attributes = Attributes{};
        } else if (code == 1) {
            attributes.bold = true;
        } else if (code == 22) {
            attributes.bold = false;
        } else if (code >= 30 && code <= 37) {
            attributes.foreground = pcColour(code - 30, false);
        } else if (code >= 90 && code <= 97) {
            // Brightness from 90 to 97 goes into the colour number itself. Bold is kept apart from
            // it, and the two are brought together only in shownForeground.
            attributes.foreground = pcColour(code - 90, true);
        } else if (code >= 40 && code <= 47) {
            attributes.background = pcColour(code - 40, false);
        } else if (code >= 100 && code <= 107) {
            attributes.background = pcColour(code - 100, true);
        } else if (code == 39) {
            attributes.foreground = defaultForeground;
        } else if (code == 49) {
            attributes.background = 0;
        } else if (code == 38 || code == 48) {
            // An extended colour is 5 and a palette index, or 2 and three components. The index
            // must skip these arguments, or they would be read as codes of their own: in 38;5;1
            // the final 1 would switch bold on. A colour given by components stays notAPcColour.
            int colour = notAPcColour;
            if (i + 2 < codes.size() && codes[i + 1] == 5) {
                colour = colourFrom256(codes[i + 2]);
                i += 2;
            } else if (i + 4 < codes.size() && codes[i + 1] == 2) {
                i += 4;
            }
            (code == 38 ? attributes.foreground : attributes.background) = colour;
        }
    }
}

// The length of a UTF-8 character, judged by its first byte alone. A stray continuation byte or an
// invalid lead counts as 1, so a loop that steps by this length moves on through malformed text
// too.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

void checkedPipe(int fds[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// Raised for each session and joined with the process id in the socket name, so that sessions of
// one test process, and test processes running side by side, do not share a server.
std::atomic<int> sessionCounter{0};

// The text in single quotes for sh, each quote in it closed, escaped and reopened.
std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The process whose parent is parent (the first found), from /proc.
std::optional<pid_t> childOf(pid_t parent) {
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Processes are the entries of /proc with purely numeric names; the others, such as
        // "self", are passed over.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;  // the process has just ended
        // "pid (command) state ppid ...": the command may hold blanks and parentheses.
        std::size_t close = line.rfind(')');
        // What follows the last parenthesis is the state and then the parent's id, so "12 (a) b) S
        // 7" yields S and 7.
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 1));
        std::string state;
        pid_t parentOfEntry = 0;
        if (fields >> state >> parentOfEntry && parentOfEntry == parent) return static_cast<pid_t>(std::stoi(name));
    }
    return std::nullopt;
}

}  // namespace

// Rows and columns count from 1, as in the terminal's own coordinates. The checked vector access
// throws for 0 as well as for a position past the edge, since 0 - 1 turns into a huge unsigned
// index.
const Cell& Screen::at(int row, int column) const {
    return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

Cell& Screen::at(int row, int column) {
    return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

// The length counts cells, not bytes, as a glyph may take several bytes. The text is cut at the
// right edge, so it can hold fewer cells than asked for.
std::string Screen::text(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length && c <= columns; ++c) out += at(row, c).glyph;
    return out;
}

std::string Screen::rowText(int row) const { return text(row, 1, columns); }

bool Screen::contains(std::string_view wanted) const {
    for (int row = 1; row <= rows; ++row) {
        if (rowText(row).find(wanted) != std::string::npos) return true;
    }
    return false;
}

std::string Screen::dump() const {
    std::ostringstream out;
    for (int row = 1; row <= rows; ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row);
        out << number << rowText(row) << "|\n";
    }
    return out.str();
}

std::vector<std::string> utf8Characters(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        // The length is limited to what is left, so a character cut off at the end of the text
        // comes out as its remaining bytes.
        std::size_t length = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Walks through the whole pane but stores only the cells inside the window of rows by columns that
// starts after the origin. Characters outside it still move the position, and colour sequences
// there still take effect, because the attributes may carry over into the window.
Screen parseEscapedCapture(std::string_view capture, int originRow, int originColumn, int rows, int columns) {
    Screen screen(rows, columns);
    // tmux carries the attributes from one line into the next.
    Attributes attributes;
    // Positions are relative to the window, so they begin at or below 1. For an 80 x 25 screen
    // centred in a pane of 100 x 30 the origin is row 2, column 10: the pane's first cell is row
    // -1, column -9, and its row 3, column 11 is the screen's 1, 1.
    int row = 1 - originRow;
    int column = 1 - originColumn;
    for (std::size_t i = 0; i < capture.size();) {
        char byte = capture[i];
        if (byte == '\n') {
            ++row;
            column = 1 - originColumn;
            ++i;
        } else if (byte == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
            // The sequence runs up to its final byte, from 0x40 to 0x7E. Only m is acted on and
            // the others are skipped. If the capture ends within the sequence, the index goes past
            // the end and the loop stops.
            std::size_t end = i + 2;
            while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
            if (end < capture.size() && capture[end] == 'm') applySgr(capture.substr(i + 2, end - i - 2), attributes);
            i = end + 1;
        } else {
            std::size_t length = std::min(utf8Length(static_cast<unsigned char>(byte)), capture.size() - i);
            if (row >= 1 && row <= rows && column >= 1 && column <= columns) {
                Cell& cell = screen.at(row, column);
                cell.glyph = std::string(capture.substr(i, length));
                cell.foreground = attributes.foreground;
                cell.background = attributes.background;
                cell.bold = attributes.bold;
                // Marks a cell that the capture really held, as opposed to one left at its
                // default. screenDifferences compares backgrounds only where this is set.
                cell.reported = true;
            }
            // Each character takes exactly one column, whatever width a terminal would give it.
            ++column;
            i += length;
        }
    }
    return screen;
}

// Runs a command without a shell and collects its output and errors until both streams are closed
// or the time is up. The status is the exit code, 128 plus the signal's number for a process
// killed by one, or -1 after a timeout. The end is told by the pipes, so a descendant that keeps
// one open holds the call until the deadline.
ProcessResult runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    int outputPipe[2];
    int errorPipe[2];
    checkedPipe(outputPipe);
    checkedPipe(errorPipe);
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Standard input is empty, so a command that reads it sees the end at once. The copies
        // made by dup2 survive the exec, while the original descriptors close by themselves.
        int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(outputPipe[1], STDOUT_FILENO) < 0 ||
            dup2(errorPipe[1], STDERR_FILENO) < 0) {
            _exit(127);
        }
        // A test run from inside tmux must not talk to the user's server.
        unsetenv("TMUX");
        execvp(arguments[0], arguments.data());
        // Reached only when the exec failed; 127 is also what a shell reports for a command it
        // cannot find. _exit leaves the buffers and exit handlers inherited from the test process
        // alone.
        _exit(127);
    }
    // The parent must give up its copies of the writing ends, or the reads below would never see
    // the end of the streams.
    close(outputPipe[1]);
    close(errorPipe[1]);

    ProcessResult result;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Both streams are polled together. Reading one to its end first could block for good once the
    // child had filled the other pipe.
    pollfd streams[2] = {{outputPipe[0], POLLIN, 0}, {errorPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.errors};
    int openStreams = 2;
    bool timedOut = false;
    while (openStreams > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        int ready = poll(streams, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // A poll that ran out of time goes back to the top, where the deadline check ends the
        // loop.
        if (ready <= 0) continue;
        for (int s = 0; s < 2; ++s) {
            if (streams[s].fd < 0 || streams[s].revents == 0) continue;
            char buffer[4096];
            ssize_t got = read(streams[s].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[s]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(streams[s].fd);
                // poll ignores a negative descriptor, and the closing loop further down skips it
                // too, so no stream is closed twice.
                streams[s].fd = -1;
                --openStreams;
            }
        }
    }
    // Killing comes before waitpid, which would otherwise wait for a child that may never end. The
    // wait is still needed so that no zombie stays behind.
    if (timedOut) kill(child, SIGKILL);
    for (pollfd& stream : streams) {
        if (stream.fd >= 0) close(stream.fd);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        result.status = -1;
    } else if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.status = 128 + WTERMSIG(status);
    }
    return result;
}

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kinscribe-e2e-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in place, so the pattern holds the real
    // path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error code a failed removal is ignored instead of being thrown out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TmuxSession::TmuxSession(SessionOptions options)
    : socketName_("kinscribe-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessionCounter)),
      defaultForegroundIs_(options.defaultForegroundIs) {
    std::string outputFile = options.outputFile ? options.outputFile->string() : std::string();
    // One tmux call carries several commands, separated by ";" arguments. The options are set
    // before new-session, so they already hold for the first pane; with the status line off, the
    // pane has all the rows asked for.
    std::vector<std::string> command = {"start-server", ";", "set-option", "-g", "status", "off", ";",
                                        // Should the shell itself end, its last screen can still be read.
                                        "set-option", "-g", "remain-on-exit", "on", ";", "new-session", "-d", "-s",
                                        sessionName, "-x", std::to_string(options.columns), "-y",
                                        std::to_string(options.rows), "-c", options.workingDirectory.string(),
                                        // The user's own printer choice must not reach the program either.
                                        "env", "-u", "LC_ALL", "-u", "ESCDELAY", "-u", "LINES", "-u", "COLUMNS", "-u",
                                        "TMUX", "-u", "LPDEST", "-u", "PRINTER", "TERM=xterm-256color", "LANG=C.UTF-8"};
    // These follow the fixed settings, and env lets a later assignment win, so a test can replace
    // TERM or LANG.
    command.insert(command.end(), options.environment.begin(), options.environment.end());
    // The second "sh" becomes $0 of the script. The program is then $1, its error file $2, the
    // banner $3, the output file $4 and the status file $5; an empty banner or output file makes
    // the script leave that part out.
    command.insert(command.end(), {"sh", "-c", paneScript, "sh", options.program, (scratch_.path() / "stderr").string(),
                                   options.bannerLine, outputFile, (scratch_.path() / "status").string()});
    tmux(command);
    // Asked for while the server is alive, because the destructor removes the socket file after
    // the server has gone.
    socketPath_ = paneFormat("#{socket_path}");
}

TmuxSession::~TmuxSession() {
    try {
        runProcess({"tmux", "-L", socketName_, "kill-server"});
    } catch (...) {
        // Nothing more can be done here; the pane's shell ends within the hour.
    }
    // tmux leaves its socket file behind.
    std::error_code ignored;
    if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ignored);
}

std::string TmuxSession::tmux(std::vector<std::string> arguments) {
    // Five arguments go in front, so the tmux command itself is at index 5, where the error
    // message takes its name from. The list passed in must not be empty. The empty configuration
    // keeps the user's own tmux settings out.
    arguments.insert(arguments.begin(), {"tmux", "-L", socketName_, "-f", "/dev/null"});
    ProcessResult result = runProcess(arguments);
    if (result.status != 0) {
        throw std::runtime_error("tmux " + arguments.at(5) + " failed (" + std::to_string(result.status) +
                                 "): " + result.errors);
    }
    return result.output;
}

void TmuxSession::pressKeys(const std::vector<std::string>& keyNames) {
    std::vector<std::string> arguments = {"send-keys", "-t", sessionName};
    arguments.insert(arguments.end(), keyNames.begin(), keyNames.end());
    tmux(arguments);
}

void TmuxSession::typeText(std::string_view text) {
    // With -l the text is typed literally, so "Enter" gives five letters here but one key in
    // pressKeys. The "--" lets the text begin with a dash.
    tmux({"send-keys", "-t", sessionName, "-l", "--", std::string(text)});
}

// Sends each byte as two hex digits, which lets control bytes and bytes that are not valid UTF-8
// through unchanged. The cast matters where char is signed: 0x9b would print as ffffff9b and be
// cut to "ff".
void TmuxSession::sendBytes(std::string_view bytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", sessionName, "-H"};
    for (char byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
        arguments.emplace_back(hex);
    }
    tmux(arguments);
}

void TmuxSession::setScreenOrigin(int row, int column) {
    originRow_ = row;
    originColumn_ = column;
}

void TmuxSession::setScreenSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
}

// SGR: ESC [ < button ; column ; row, then M, or m for a release. X10: ESC [ M
// and three bytes of 32 + the button (3 for a release), column and row.
std::string TmuxSession::mouseReport(int button, int row, int column, bool release) {
    // Callers give positions on the program's screen, while the terminal reports positions in the
    // pane. With an origin of 2, 10 a click at 1, 1 is reported at row 3, column 11.
    row += originRow_;
    column += originColumn_;
    bool sgr =
        mouseForm_ == MouseForm::sgr || (mouseForm_ == MouseForm::asAsked && paneFormat("#{mouse_sgr_flag}") == "1");
    if (sgr) {
        return "\033[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) +
               (release ? 'm' : 'M');
    }
    // In this form each value is a single byte, so row and column can be 223 at most. Button 0 at
    // row 5, column 10 sends the bytes 32, 42 and 37.
    return std::string("\033[M") + static_cast<char>(32 + (release ? 3 : button)) + static_cast<char>(32 + column) +
           static_cast<char>(32 + row);
}

void TmuxSession::sendMouseReport(int button, int row, int column, bool release) {
    sendBytes(mouseReport(button, row, column, release));
}

void TmuxSession::mouseMove(int row, int column) { sendMouseReport(35, row, column, false); }

void TmuxSession::mousePress(int row, int column) { sendMouseReport(0, row, column, false); }

void TmuxSession::mouseRelease(int row, int column) { sendMouseReport(0, row, column, true); }

void TmuxSession::mouseClick(int row, int column) {
    // Press and release travel in one call, so no other input sent by the test can come between
    // them.
    sendBytes(mouseReport(0, row, column, false) + mouseReport(0, row, column, true));
}

void TmuxSession::mouseWheel(int row, int column, bool down) { sendMouseReport(down ? 65 : 64, row, column, false); }

std::vector<std::string> TmuxSession::screenText() {
    std::istringstream capture(tmux({"capture-pane", "-p", "-t", sessionName}));
    std::vector<std::string> rows;
    std::string line;
    while (static_cast<int>(rows.size()) < screenRows && std::getline(capture, line)) rows.push_back(line);
    // The list has screenRows entries even when the pane has fewer lines; the missing ones are
    // empty.
    rows.resize(screenRows);
    return rows;
}

std::vector<std::string> TmuxSession::paneRows() {
    std::istringstream capture(tmux({"capture-pane", "-p", "-t", sessionName}));
    std::vector<std::string> rows;
    for (std::string line; std::getline(capture, line);) rows.push_back(line);
    return rows;
}

// Captures with colours (-e) and trailing blanks (-N), so that blank cells with a background are
// seen too. If the session was given a colour for the default foreground, glyphs drawn in the
// default get it; blanks are left out, as their foreground does not show.
Screen TmuxSession::screen() {
    lastScreen_ = parseEscapedCapture(tmux({"capture-pane", "-p", "-e", "-N", "-t", sessionName}), originRow_,
                                      originColumn_, rows_, columns_);
    if (defaultForegroundIs_) {
        for (auto& row : lastScreen_.cells) {
            for (Cell& cell : row) {
                if (cell.foreground == defaultForeground && cell.glyph != " ") cell.foreground = *defaultForegroundIs_;
            }
        }
    }
    return lastScreen_;
}

// Tries the condition on a fresh capture about every 10 ms and at least once, even with no time
// allowed. The deadline is looked at only after a failed try, so a slow capture can make the wait
// somewhat longer than the timeout.
bool TmuxSession::waitUntil(const std::function<bool(const Screen&)>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition(screen())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
}

bool TmuxSession::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
    return waitUntil([&](const Screen& screen) { return screen.contains(text); }, timeout);
}

bool TmuxSession::waitForTextAt(int row, int column, std::string_view text, std::chrono::milliseconds timeout) {
    // Counted in characters, since Screen::text measures in cells: an arrow of three bytes is one
    // cell.
    int length = static_cast<int>(utf8Characters(text).size());
    return waitUntil([&](const Screen& screen) { return screen.text(row, column, length) == text; }, timeout);
}

// Opens the status file anew on each try, as it appears only once the program has ended. The line
// must be complete: "14" without its line end could be the start of "143", the shell's status
// after SIGTERM. Returns nothing when the time runs out.
std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::ifstream file(scratch_.path() / "status");
        std::string status;
        // The shell writes the number and a line end; until then it may be partial.
        if (std::getline(file, status) && !file.eof()) return std::atoi(status.c_str());
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

std::string TmuxSession::errorOutput() const { return fileBytes(scratch_.path() / "stderr"); }

std::string TmuxSession::paneFormat(std::string_view format) {
    std::string value = tmux({"display-message", "-p", "-t", sessionName, std::string(format)});
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

// Takes columns first, unlike setScreenSize and setScreenOrigin. It changes only the tmux window;
// the part of the pane that screen() reads stays as it was until those two are called.
void TmuxSession::resize(int columns, int rows) {
    tmux({"resize-window", "-t", sessionName, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// The text goes through a named buffer that -d deletes after pasting. Without -p no
// bracketed-paste markers are sent, so the program receives the text like fast typing.
void TmuxSession::paste(std::string_view text) {
    tmux({"set-buffer", "-b", "kinscribe-paste", "--", std::string(text)});
    tmux({"paste-buffer", "-d", "-b", "kinscribe-paste", "-t", sessionName});
}

void TmuxSession::signalProgram(int signalNumber) {
    // The pane's own process is the shell, so the program has to be found as its child. Once the
    // program has ended, the shell has become sleep and has no child, and the call throws.
    pid_t shell = static_cast<pid_t>(std::atoi(paneFormat("#{pane_pid}").c_str()));
    std::optional<pid_t> program = childOf(shell);
    if (!program || kill(*program, signalNumber) != 0) throw std::runtime_error("the program is not running");
}

void TmuxSession::startOutputCapture() {
    // tmux runs the command through the shell: the path goes in quoted.
    tmux({"pipe-pane", "-O", "-t", sessionName, "cat >" + shellQuoted((scratch_.path() / "output").string())});
}

std::string TmuxSession::capturedOutput() const { return fileBytes(scratch_.path() / "output"); }

// The file is written by a separate cat process and may lag behind the screen. A test should
// therefore wait here for the bytes it needs before it examines the captured output.
bool TmuxSession::waitForCapturedOutput(const std::function<bool(const std::string&)>& condition,
                                        std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition(capturedOutput())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
}

// A terminal of 8 colours shows a bright foreground as its dark twin in bold.
static int shownForeground(const Cell& cell) {
    return cell.bold && cell.foreground >= 0 && cell.foreground < 8 ? cell.foreground + 8 : cell.foreground;
}

// Lists the cells that differ, or returns an empty string when the screens match. The first 12 are
// described and the rest only counted: 15 differences give 12 lines and "3 more".
std::string screenDifferences(const Screen& actual, const Screen& expected, bool expectedIsCapture) {
    constexpr int cellsShown = 12;
    std::ostringstream out;
    int differing = 0;
    // Screens of different sizes are settled first, because the loops use one size for both and
    // the checked access would throw.
    if (actual.rows != expected.rows || actual.columns != expected.columns) {
        return "  the screen is " + std::to_string(actual.columns) + " x " + std::to_string(actual.rows) +
               ", expected " + std::to_string(expected.columns) + " x " + std::to_string(expected.rows) + "\n";
    }
    for (int row = 1; row <= actual.rows; ++row) {
        for (int column = 1; column <= actual.columns; ++column) {
            const Cell& is = actual.at(row, column);
            const Cell& want = expected.at(row, column);
            // A cell that a capture did not report has only a default background, which proves
            // nothing, so it is compared by glyph and, unless it is blank, by foreground.
            bool backgroundKnown = is.reported && (!expectedIsCapture || want.reported);
            bool same = is.glyph == want.glyph && (!backgroundKnown || is.background == want.background) &&
                        (want.glyph == " " || shownForeground(is) == want.foreground);
            if (same) continue;
            if (++differing <= cellsShown) {
                out << "  row " << row << " column " << column << ": '" << is.glyph << "' " << shownForeground(is)
                    << " on " << is.background << ", expected '" << want.glyph << "' " << want.foreground << " on "
                    << want.background << "\n";
            }
        }
    }
    if (differing > cellsShown) out << "  ... " << differing - cellsShown << " more cells differ\n";
    return out.str();
}

// A file that cannot be opened gives an empty string, so output asked for before there is any
// reads as empty.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Checks one cell for each character of the text and stops at the first that is wrong. Blanks must
// match in glyph and background only.
testing::AssertionResult coloured(const Screen& screen, int row, int column, std::string_view text, int foreground,
                                  int background) {
    std::vector<std::string> glyphs = utf8Characters(text);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        int at = column + static_cast<int>(i);
        const Cell& cell = screen.at(row, at);
        if (cell.glyph != glyphs[i] || cell.background != background ||
            (glyphs[i] != " " && shownForeground(cell) != foreground)) {
            return testing::AssertionFailure() << "row " << row << " column " << at << ": '" << cell.glyph << "' "
                                               << shownForeground(cell) << " on " << cell.background << ", expected '"
                                               << glyphs[i] << "' " << foreground << " on " << background << "\n"
                                               << screen.dump();
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace e2e
