#include "platform/terminal_wincon.h"

#include "platform/codepage.h"
#include "platform/drawnpage.h"
#include "platform/fatalerror.h"
#include "platform/keyboard.h"
#include "platform/mousedriver.h"
#include "platform/pendingfile.h"
#include "platform/sizenotice.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "platform/video.h"
#include "platform/wincon_input.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The cursor's height in per cent of the cell: the console's own thin
// cursor for insert, the whole cell for overwrite.
constexpr DWORD thinCursor = 25;
constexpr DWORD tallCursor = 100;

// Blank cells around the screen, where the window is larger than 80 x 25
// and the PC's screen is shown.
constexpr WORD blankAttribute = 0x07;

// The part of the screen buffer the window shows.
struct WindowArea {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;
};

struct ConsoleState {
    bool started = false;
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE savedScreen = INVALID_HANDLE_VALUE;  // the screen buffer active before the start
    HANDLE screen = INVALID_HANDLE_VALUE;       // the program's own
    DWORD savedInputMode = 0;
    DWORD savedOutputMode = 0;
    bool haveInputMode = false;
    bool haveOutputMode = false;
    bool mouse = false;
    ConsoleInputState inputState;
    WindowArea window;
    DrawnPage drawn;
    // The cursor as last set; the console is told only of changes.
    bool cursorKnown = false;
    COORD cursorPosition{};
    CONSOLE_CURSOR_INFO cursorInfo{};
};

ConsoleState console;

// Held while the console is drawn on or given back: the control handler runs
// on a thread of its own and must not give the console back halfway through
// a drawing.
SRWLOCK consoleLock = SRWLOCK_INIT;

struct LockedConsole {
    LockedConsole() { AcquireSRWLockExclusive(&consoleLock); }
    ~LockedConsole() { ReleaseSRWLockExclusive(&consoleLock); }
    LockedConsole(const LockedConsole&) = delete;
    LockedConsole& operator=(const LockedConsole&) = delete;
};

HANDLE openConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

void closeHandle(HANDLE& handle) {
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

// Called with the lock held, or from the control handler.
void giveConsoleBack() {
    if (!console.started) return;
    console.started = false;
    if (console.haveInputMode) {
        // Quick edit and insert mode are set only together with the extended flags.
        DWORD mode = console.savedInputMode;
        if ((mode & (ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE)) != 0) mode |= ENABLE_EXTENDED_FLAGS;
        SetConsoleMode(console.input, mode);
    }
    SetConsoleActiveScreenBuffer(console.savedScreen);
    if (console.haveOutputMode) SetConsoleMode(console.savedScreen, console.savedOutputMode);
    closeHandle(console.screen);
    closeHandle(console.savedScreen);
    closeHandle(console.input);
}

// Ctrl-C, Ctrl-Break, the window closed, the user logging off: the console
// is given back, the half-written output file removed, and the program ends
// as the console's own handler ends it. The main thread cannot draw on once
// the lock is taken.
BOOL WINAPI onConsoleControl(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        AcquireSRWLockExclusive(&consoleLock);
        giveConsoleBack();
        removePendingFile();
        ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    default: return FALSE;
    }
}

WindowArea windowArea() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console.screen, &info)) return console.window;
    WindowArea area;
    area.top = info.srWindow.Top;
    area.left = info.srWindow.Left;
    area.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    area.columns = info.srWindow.Right - info.srWindow.Left + 1;
    return area;
}

// The program's buffer made 80 x 25 with a window of the same size where the
// console lets the program size its window (the classic console window does,
// Windows Terminal does not, and keeps the buffer the size of its window).
void sizeScreenBuffer() {
    WindowArea area = windowArea();
    if (area.rows > screenRows || area.columns > screenColumns) {
        // A buffer is never smaller than its window: the window shrinks first.
        SMALL_RECT smaller{0, 0, static_cast<SHORT>(std::min(area.columns, screenColumns) - 1),
                           static_cast<SHORT>(std::min(area.rows, screenRows) - 1)};
        SetConsoleWindowInfo(console.screen, TRUE, &smaller);
    }
    SetConsoleScreenBufferSize(console.screen, COORD{screenColumns, screenRows});
    SMALL_RECT whole{0, 0, screenColumns - 1, screenRows - 1};
    SetConsoleWindowInfo(console.screen, TRUE, &whole);
}

// Cells written at a cell of the window, one row's run of them.
void writeRun(int row, int column, const CHAR_INFO* cells, int count) {
    SMALL_RECT region{static_cast<SHORT>(console.window.left + column), static_cast<SHORT>(console.window.top + row),
                      static_cast<SHORT>(console.window.left + column + count - 1),
                      static_cast<SHORT>(console.window.top + row)};
    WriteConsoleOutputW(console.screen, cells, COORD{static_cast<SHORT>(count), 1}, COORD{0, 0}, &region);
}

// The rows the window shows, whole: a buffer that the console keeps larger
// than the window (with lines to scroll back) is cleared only there.
void clearWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console.screen, &info)) return;
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(console.window.rows);
    COORD from{0, static_cast<SHORT>(console.window.top)};
    DWORD written = 0;
    FillConsoleOutputCharacterW(console.screen, L' ', cells, from, &written);
    FillConsoleOutputAttribute(console.screen, blankAttribute, cells, from, &written);
}

void showCursor(bool visible, DWORD size, COORD position) {
    if (!console.cursorKnown || console.cursorPosition.X != position.X || console.cursorPosition.Y != position.Y) {
        SetConsoleCursorPosition(console.screen, position);
        console.cursorPosition = position;
    }
    if (!console.cursorKnown || (console.cursorInfo.bVisible != 0) != visible || console.cursorInfo.dwSize != size) {
        console.cursorInfo = CONSOLE_CURSOR_INFO{size, visible ? TRUE : FALSE};
        SetConsoleCursorInfo(console.screen, &console.cursorInfo);
    }
    console.cursorKnown = true;
}

// The notice in place of the screen, which does not fit.
void drawNotice() {
    clearWindow();
    int row = 0;
    for (const std::string& line : tooSmallNoticeLines(console.window.columns, console.window.rows)) {
        std::vector<CHAR_INFO> cells;
        for (char c : line) {
            CHAR_INFO cell{};
            cell.Char.UnicodeChar = static_cast<WCHAR>(c);
            cell.Attributes = blankAttribute;
            cells.push_back(cell);
        }
        if (!cells.empty()) writeRun(row, 0, cells.data(), static_cast<int>(cells.size()));
        ++row;
    }
    showCursor(false, thinCursor,
               COORD{static_cast<SHORT>(console.window.left), static_cast<SHORT>(console.window.top)});
}

CHAR_INFO consoleCell(const Cell& cell) {
    CHAR_INFO out{};
    out.Char.UnicodeChar = static_cast<WCHAR>(cp437Glyph(cell.glyph));
    // The console's colour attributes are the PC's; the PC's blink bit would
    // be a bright background there, and a terminal shows neither.
    out.Attributes = static_cast<WORD>(cell.attribute & 0x7F);
    return out;
}

// Sends only the cells that changed, a run of them in a row at a time.
void drawShownPage(const PageCells& page) {
    if (console.drawn.redrawAll) clearWindow();
    std::vector<CHAR_INFO> run(static_cast<std::size_t>(page.columns));
    sendChangedRuns(console.drawn, page, [&](int row, int column, int count) {
        for (int at = 0; at < count; ++at) {
            run[static_cast<std::size_t>(at)] = consoleCell(page.at(row + 1, column + at + 1));
        }
        writeRun(console.drawn.origin.row + row, console.drawn.origin.column + column, run.data(), count);
    });

    const CursorState& cursor = videoMemory().cursor;
    COORD position{static_cast<SHORT>(console.window.left + console.drawn.origin.column + cursor.column - 1),
                   static_cast<SHORT>(console.window.top + console.drawn.origin.row + cursor.row - 1)};
    showCursor(cursor.visible, cursor.startLine >= 5 ? thinCursor : tallCursor, position);
}

void soundRequestedBeeps() {
    for (int beeps = takeRequestedBeeps(); beeps > 0; --beeps) MessageBeep(0xFFFFFFFF);
}

[[noreturn]] void consoleClosed() { throw FatalError("kinscribe: the console was closed"); }

}  // namespace

void startTerminal() {
    LockedConsole lock;
    console = ConsoleState{};
    console.input = openConsole(L"CONIN$");
    console.savedScreen = openConsole(L"CONOUT$");
    if (console.input == INVALID_HANDLE_VALUE || console.savedScreen == INVALID_HANDLE_VALUE) {
        closeHandle(console.input);
        closeHandle(console.savedScreen);
        throw FatalError("kinscribe: cannot use this console", 2);
    }
    console.haveInputMode = GetConsoleMode(console.input, &console.savedInputMode) != 0;
    console.haveOutputMode = GetConsoleMode(console.savedScreen, &console.savedOutputMode) != 0;
    console.screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (console.screen == INVALID_HANDLE_VALUE || !SetConsoleActiveScreenBuffer(console.screen)) {
        closeHandle(console.screen);
        closeHandle(console.input);
        closeHandle(console.savedScreen);
        throw FatalError("kinscribe: cannot use this console (no screen buffer of its own)", 2);
    }
    console.started = true;
    sizeScreenBuffer();
    console.window = windowArea();
    sizeTerminalPage(console.window.rows, console.window.columns);

    // Keys, the mouse and window sizes come as input records; quick edit
    // (which would take the mouse to select text) is off. Ctrl-C stays with
    // the console, which hands it to the control handler.
    DWORD inputMode = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;
    bool mouseInput = SetConsoleMode(console.input, inputMode) != 0;
    if (!mouseInput) SetConsoleMode(console.input, inputMode & ~static_cast<DWORD>(ENABLE_MOUSE_INPUT));
    console.mouse = mouseInput && GetSystemMetrics(SM_MOUSEPRESENT) != 0;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void stopTerminal() {
    {
        LockedConsole lock;
        giveConsoleBack();
    }
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
}

void updateDisplay() {
    LockedConsole lock;
    if (!console.started) return;
    soundRequestedBeeps();
    WindowArea area = windowArea();
    if (area.top != console.window.top || area.left != console.window.left || area.rows != console.window.rows ||
        area.columns != console.window.columns) {
        console.window = area;
        console.drawn.redrawAll = true;
    }
    console.inputState.windowTop = area.top;
    console.inputState.windowLeft = area.left;
    sizeTerminalPage(area.rows, area.columns);
    const PageCells shown = shownCells();
    if (placeScreen(console.drawn, area.rows, area.columns, shown)) {
        drawShownPage(shown);
    } else {
        drawNotice();
    }
}

bool takeInputEvent(bool wait) {
    if (!console.started) return false;
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(console.input, &waiting)) consoleClosed();
        if (waiting == 0) {
            if (!wait) return false;
            if (WaitForSingleObject(console.input, INFINITE) != WAIT_OBJECT_0) consoleClosed();
            continue;
        }
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(console.input, &record, 1, &read)) consoleClosed();
        bool taken = false;
        for (const ConsoleEvent& event : translateInputRecord(record, console.inputState)) {
            if (event.kind == ConsoleEvent::Kind::resize) {
                console.drawn.redrawAll = true;
                updateDisplay();
                taken = true;
            } else if (!console.drawn.tooSmall) {
                // Keys and the mouse while the screen cannot be seen are not taken.
                takeConsoleEvent(event, console.drawn.origin);
                taken = true;
            }
        }
        soundRequestedBeeps();
        // Key releases, focus changes and the like are read past.
        if (taken) return true;
    }
}

bool terminalHasMouse() { return console.mouse; }
