#include "platform/terminal_curses.h"

#include "platform/drawnpage.h"

#include "platform/codepage.h"
#include "platform/fatalerror.h"
#include "platform/keyboard.h"
#include "platform/keymap.h"
#include "platform/mousedriver.h"
#include "platform/pendingfile.h"
#include "platform/sizenotice.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "platform/video.h"

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// PC colour numbers 0 to 7 as ANSI colour numbers.
constexpr int ansiForPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pointer-motion reports (any motion), and the SGR encoding where ncurses
// decodes that one: ncurses has no call for them.
constexpr const char* motionReportsOn = "\033[?1003h";
constexpr const char* sgrReportsOn = "\033[?1006h";
constexpr const char* motionReportsOff = "\033[?1003l\033[?1006l";

// DECSCUSR shapes: blinking block, blinking underline.
constexpr int blockCursor = 1;
constexpr int underlineCursor = 3;

struct TerminalState {
    bool started = false;
    SCREEN* screen = nullptr;
    int inputFd = -1;
    int outputFd = -1;
    termios savedModes{};
    bool haveSavedModes = false;
    bool brightColours = false;  // 16 colours; otherwise bold for 8 to 15
    bool colours = false;
    bool mouse = false;
    // The report form ncurses decodes, as the terminal's description says.
    MouseReportForm reportForm = MouseReportForm::none;
    std::string cursorShapeFormat;  // terminfo Ss, or the xterm sequence
    std::string cursorShapeReset;   // terminfo Se
    int shapeShown = -1;
    DrawnPage drawn;
    // Written by the signal handler, so fixed in size and prepared beforehand.
    char emergencyReset[512] = {};
    std::size_t emergencyResetLength = 0;
};

TerminalState terminal;

void writeRaw(const std::string& bytes) {
    if (terminal.outputFd < 0 || bytes.empty()) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(terminal.outputFd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string terminfoString(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

std::string cursorShapeSequence(int shape) {
    if (terminal.cursorShapeFormat.empty()) return {};
    char* text = tiparm(terminal.cursorShapeFormat.c_str(), shape);
    return text == nullptr ? std::string{} : std::string(text);
}

void prepareEmergencyReset() {
    std::string reset = terminal.mouse ? std::string(motionReportsOff) + "\033[?1000l\033[?1002l" : std::string();
    reset += terminal.cursorShapeReset;
    reset += terminfoString("sgr0");
    reset += terminfoString("cnorm");
    reset += terminfoString("rmkx");
    reset += terminfoString("rmcup");
    std::size_t length = std::min(reset.size(), sizeof terminal.emergencyReset);
    std::memcpy(terminal.emergencyReset, reset.data(), length);
    terminal.emergencyResetLength = length;
}

// Only async-signal-safe calls: the half-written output file is removed, the
// terminal is put back and the signal's own action ends the program.
extern "C" void restoreOnSignal(int signalNumber) {
    removePendingFile();
    if (terminal.outputFd >= 0 && terminal.emergencyResetLength > 0) {
        ssize_t ignored = write(terminal.outputFd, terminal.emergencyReset, terminal.emergencyResetLength);
        (void)ignored;
    }
    if (terminal.haveSavedModes) tcsetattr(terminal.inputFd, TCSANOW, &terminal.savedModes);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = restoreOnSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signalNumber, &action, nullptr);
    // Past a file-size limit an output's write fails with EFBIG, and the
    // user reads why, instead of the program ending with the terminal as it
    // was left.
    signal(SIGXFSZ, SIG_IGN);
}

void useUtf8Locale() {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    // The glyphs go out as UTF-8; a terminal started without a locale is
    // taken to be a UTF-8 one, as every current terminal emulator is.
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The colour pair of a PC foreground and background. With 16 colours every
// foreground has pairs of its own; with 8, a bright one shares the pairs of
// its dark twin and is drawn bold, so that 64 pairs do (screen has no more).
short colourPair(int foreground, int background) {
    int colour = terminal.brightColours ? foreground : (foreground & 7);
    int pair = 1 + colour * 8 + background;
    // Past the terminal's pairs (light grey on light grey where there are
    // only 64): the same background with black text.
    if (pair >= COLOR_PAIRS) pair = 1 + background;
    return static_cast<short>(pair);
}

void setUpColours() {
    terminal.colours = has_colors();
    if (!terminal.colours) return;
    start_color();
    terminal.brightColours = COLORS >= 16;
    for (int foreground = 0; foreground < (terminal.brightColours ? 16 : 8); ++foreground) {
        for (int background = 0; background < 8; ++background) {
            int ansiForeground = ansiForPc[foreground & 7] + (foreground >= 8 ? 8 : 0);
            int pair = 1 + foreground * 8 + background;
            if (pair < COLOR_PAIRS) {
                init_pair(static_cast<short>(pair), static_cast<short>(ansiForeground),
                          static_cast<short>(ansiForPc[background]));
            }
        }
    }
}

// ncurses decodes the SGR form when the description's XM string asks for
// it (mode 1006), the X10 form otherwise; kmous is the prefix it reads.
MouseReportForm reportFormOfTerminal() {
    std::string prefix = terminfoString("kmous");
    if (prefix.empty()) return MouseReportForm::none;
    return terminfoString("XM").find("1006") != std::string::npos ? MouseReportForm::sgr : MouseReportForm::x10;
}

void setUpMouse() {
    mouseinterval(0);
    // Clicks too: a press and its release read together come as one click.
    mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED |
                     BUTTON1_TRIPLE_CLICKED | BUTTON3_PRESSED | BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED |
                     REPORT_MOUSE_POSITION;
    mousemask(wanted, nullptr);
    terminal.mouse = has_mouse();
    terminal.reportForm = terminal.mouse ? reportFormOfTerminal() : MouseReportForm::none;
    if (terminal.mouse) {
        // Reports are asked for in the form ncurses decodes; one in the other
        // form is still read whole.
        defineOtherMouseReportPrefix(terminal.reportForm);
        refresh();
        writeRaw(std::string(motionReportsOn) + (terminal.reportForm == MouseReportForm::sgr ? sgrReportsOn : ""));
    }
}

void startCurses(std::FILE* input, std::FILE* output, const char* terminalType) {
    terminal = TerminalState{};
    terminal.inputFd = fileno(input);
    terminal.outputFd = fileno(output);
    terminal.haveSavedModes = tcgetattr(terminal.inputFd, &terminal.savedModes) == 0;
    useUtf8Locale();
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);

    terminal.screen = newterm(terminalType, output, input);
    if (terminal.screen == nullptr) {
        throw FatalError(
            std::string("kinscribe: cannot use this terminal (TERM=") + (terminalType ? terminalType : "") + ")", 2);
    }
    set_term(terminal.screen);
    terminal.started = true;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    // Ctrl-Q and Ctrl-S are keys of the program, not flow control.
    termios modes{};
    if (tcgetattr(terminal.inputFd, &modes) == 0) {
        modes.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
        tcsetattr(terminal.inputFd, TCSANOW, &modes);
        def_prog_mode();
    }
    defineExtraKeys();
    setUpColours();

    terminal.cursorShapeFormat = terminfoString("Ss");
    terminal.cursorShapeReset = terminfoString("Se");
    if (terminal.cursorShapeFormat.empty() && terminalType != nullptr && std::strncmp(terminalType, "xterm", 5) == 0) {
        terminal.cursorShapeFormat = "\033[%p1%d q";
        terminal.cursorShapeReset = "\033[0 q";
    }
    setUpMouse();
    prepareEmergencyReset();
    sizeTerminalPage(LINES, COLS);
}

// The notice in place of the screen, which does not fit.
void drawNotice() {
    erase();
    attrset(A_NORMAL);
    int row = 0;
    for (const std::string& line : tooSmallNoticeLines(COLS, LINES)) mvaddstr(row++, 0, line.c_str());
    curs_set(0);
    refresh();
}

void drawCell(int row, int column, const Cell& cell) {
    wchar_t glyph[2] = {static_cast<wchar_t>(cp437Glyph(cell.glyph)), 0};
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (terminal.colours) {
        int foreground = attributeForeground(cell.attribute);
        pair = colourPair(foreground, attributeBackground(cell.attribute));
        if (!terminal.brightColours && foreground >= 8) attributes |= A_BOLD;
    } else if (attributeBackground(cell.attribute) != 0 && attributeForeground(cell.attribute) == 0) {
        attributes |= A_REVERSE;
    }
    cchar_t character;
    setcchar(&character, glyph, attributes, pair, nullptr);
    mvadd_wch(terminal.drawn.origin.row + row, terminal.drawn.origin.column + column, &character);
}

void drawShownPage(const PageCells& page) {
    if (terminal.drawn.redrawAll) {
        clearok(curscr, TRUE);
        erase();
    }
    sendChangedRuns(terminal.drawn, page, [&page](int row, int column, int count) {
        for (int at = column; at < column + count; ++at) drawCell(row, at, page.at(row + 1, at + 1));
    });

    const CursorState& cursor = videoMemory().cursor;
    move(terminal.drawn.origin.row + cursor.row - 1, terminal.drawn.origin.column + cursor.column - 1);
    curs_set(cursor.visible ? 1 : 0);
    refresh();
    if (cursor.visible) {
        int shape = cursor.startLine >= 5 ? underlineCursor : blockCursor;
        if (shape != terminal.shapeShown) {
            writeRaw(cursorShapeSequence(shape));
            terminal.shapeShown = shape;
        }
    }
}

void takeCursesMouseEvent() {
    MEVENT event{};
    if (getmouse(&event) != OK) return;
    MouseReport report{MouseAction::move, MouseButton::none, event.y, event.x};
    const mmask_t state = event.bstate;
    if (state & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) {
        report.action = MouseAction::click;
        report.button = MouseButton::left;
    } else if (state & (BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED)) {
        report.action = (state & (BUTTON1_PRESSED | BUTTON3_PRESSED)) ? MouseAction::press : MouseAction::release;
        report.button = (state & (BUTTON1_PRESSED | BUTTON1_RELEASED)) ? MouseButton::left : MouseButton::right;
    } else if (state & BUTTON4_PRESSED) {
        report.action = MouseAction::wheelUp;
    } else if (state & BUTTON5_PRESSED) {
        report.action = MouseAction::wheelDown;
    }
    takeMouseReport(report, terminal.drawn.origin);
}

// The next byte of a report already under way; -1 when none comes soon.
int reportByte() {
    wtimeout(stdscr, 50);
    int byte = wgetch(stdscr);
    return byte == ERR ? -1 : byte;
}

// A report in the form ncurses does not decode, after its prefix: read to
// its end, and taken like any other.
void takeOtherMouseReport(MouseReportForm form) {
    std::optional<MouseReport> report;
    if (form == MouseReportForm::x10) {
        int button = reportByte();
        int column = reportByte();
        int row = reportByte();
        if (button >= 32 && column >= 33 && row >= 33) report = decodeX10MouseReport(button, column, row);
    } else {
        std::string parameters;
        int byte = reportByte();
        while (byte >= 0 && ((byte >= '0' && byte <= '9') || byte == ';') && parameters.size() < 16) {
            parameters += static_cast<char>(byte);
            byte = reportByte();
        }
        if (byte >= 0) report = decodeSgrMouseReport(parameters, static_cast<char>(byte));
    }
    if (report && terminal.mouse && !terminal.drawn.tooSmall) takeMouseReport(*report, terminal.drawn.origin);
}

void soundRequestedBeeps() {
    for (int beeps = takeRequestedBeeps(); beeps > 0; --beeps) ::beep();
}

// The terminal is gone (hung up, closed): nothing more can be read.
bool inputClosed() {
    pollfd probe{terminal.inputFd, POLLIN, 0};
    if (poll(&probe, 1, 0) < 0) return false;
    if ((probe.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
    // Readable with nothing to read is the end of the input.
    int waiting = 0;
    return (probe.revents & POLLIN) != 0 && ioctl(terminal.inputFd, FIONREAD, &waiting) == 0 && waiting == 0;
}

}  // namespace

std::string terminalUnusableReason(const char* terminalType, int outputFd) {
    if (terminalType == nullptr || *terminalType == '\0') {
        return "TERM is not set; set it to the terminal's type (for example TERM=xterm-256color)";
    }
    std::string type = terminalType;
    int error = 0;
    if (setupterm(terminalType, outputFd, &error) != OK) {
        return "the terminal type " + type + " (TERM) is not known here; set TERM to the terminal's type " +
               "(for example TERM=xterm-256color)";
    }
    bool addressable = !terminfoString("cup").empty();
    del_curterm(cur_term);
    if (!addressable) {
        return "the terminal type " + type + " (TERM) cannot place the cursor; Kinscribe needs a full-screen " +
               "terminal (for example TERM=xterm-256color)";
    }
    return {};
}

void startTerminal() {
    startCurses(stdin, stdout, std::getenv("TERM"));
    installSignalHandlers();
}

void startTerminalOn(std::FILE* input, std::FILE* output, const char* terminalType) {
    startCurses(input, output, terminalType);
}

void stopTerminal() {
    if (!terminal.started) return;
    refresh();
    std::string reset = terminal.mouse ? std::string(motionReportsOff) : std::string();
    reset += terminal.cursorShapeReset;
    writeRaw(reset);
    endwin();
    delscreen(terminal.screen);
    terminal.started = false;
}

void updateDisplay() {
    if (!terminal.started) return;
    soundRequestedBeeps();
    sizeTerminalPage(LINES, COLS);
    const PageCells shown = shownCells();
    if (placeScreen(terminal.drawn, LINES, COLS, shown)) {
        drawShownPage(shown);
    } else {
        drawNotice();
    }
}

bool takeInputEvent(bool wait) {
    if (!terminal.started) return false;
    wtimeout(stdscr, wait ? -1 : 0);
    wint_t character = 0;
    int kind = wget_wch(stdscr, &character);
    if (kind == ERR) {
        if (wait && inputClosed()) throw FatalError("kinscribe: the terminal was closed");
        return false;
    }
    if (kind == KEY_CODE_YES) {
        MEVENT ignoredEvent{};
        if (character == KEY_RESIZE) {
            terminal.drawn.redrawAll = true;
            updateDisplay();
        } else if (character == KEY_MOUSE) {
            // Reports made while the screen cannot be seen are not taken.
            if (!terminal.drawn.tooSmall) {
                takeCursesMouseEvent();
            } else {
                getmouse(&ignoredEvent);
            }
        } else if (MouseReportForm form = mouseReportPrefixOf(static_cast<int>(character));
                   form != MouseReportForm::none) {
            takeOtherMouseReport(form);
        } else if (!terminal.drawn.tooSmall) {
            queueKey(keyCodeForCursesKey(static_cast<int>(character)));
        }
        return true;
    }
    // Keys typed while the screen cannot be seen are not taken.
    if (terminal.drawn.tooSmall) return true;
    typeCharacter(static_cast<char32_t>(character));
    soundRequestedBeeps();
    return true;
}

bool terminalHasMouse() { return terminal.mouse; }
