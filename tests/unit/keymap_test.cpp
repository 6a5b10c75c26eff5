// Terminal input through the real ncurses backend: a pseudo-terminal plays
// the terminal, the test types the bytes that xterm and tmux send, and the
// key codes (and mouse driver state) that come out are checked.
#include "platform/keyboard.h"
#include "platform/mousedriver.h"
#include "platform/terminal.h"
#include "platform/terminal_curses.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

// A blocking read that never gets a key must fail the test, not hang it. The
// timer's signal interrupts the read (no SA_RESTART) and goes on ticking, in
// case a tick falls just before a read; should the read be restarted anyway,
// the run is ended after a second of ticks.
volatile std::sig_atomic_t guardTicks = 0;

extern "C" void onGuardTick(int) {
    guardTicks = guardTicks + 1;
    if (guardTicks > 20) {
        static const char message[] = "keymap_test: takeInputEvent blocked with no input; giving up\n";
        ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
        (void)ignored;
        _exit(1);
    }
}

class ReadGuard {
public:
    ReadGuard() {
        guardTicks = 0;
        struct sigaction action {};
        action.sa_handler = onGuardTick;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previousAction);
        itimerval timer{};
        timer.it_value.tv_sec = 2;
        timer.it_interval.tv_usec = 50'000;
        setitimer(ITIMER_REAL, &timer, nullptr);
    }
    ~ReadGuard() {
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &previousAction, nullptr);
    }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

    bool expired() const { return guardTicks > 0; }

private:
    struct sigaction previousAction {};
};

class CursesTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment must not change the terminal's size or the Esc delay.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        unsetenv("ESCDELAY");

        int slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
        // ncurses writes to the slave; the test reads that away without
        // blocking, so a full pty buffer can never stop the backend.
        ASSERT_EQ(fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK), 0);
        input = fdopen(slave, "r");
        output = fdopen(dup(slave), "w");
        ASSERT_NE(input, nullptr);
        ASSERT_NE(output, nullptr);

        startTerminalOn(input, output, terminalType());
        started = true;
        clearKeyQueue();
        resetMouseDriver(true);
        drainOutput();
    }

    void TearDown() override {
        drainOutput();
        if (started) stopTerminal();
        drainOutput();
        if (input != nullptr) std::fclose(input);
        if (output != nullptr) std::fclose(output);
        if (master >= 0) close(master);
    }

    // Bytes as the terminal sends them when keys are typed. The tests type
    // far less than the pty's input buffer holds, so it all goes in at once.
    void type(const std::string& bytes) {
        ssize_t written = write(master, bytes.data(), bytes.size());
        ASSERT_EQ(written, static_cast<ssize_t>(bytes.size())) << std::strerror(errno);
    }

    void drainOutput() {
        char buffer[4096];
        for (;;) {
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return;
            terminalOutput.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // The next key code, taking input events until one is queued; 0 when
    // none comes within the guard's time.
    KeyCode nextKey() {
        ReadGuard guard;
        while (keyQueueEmpty() && !guard.expired()) {
            takeInputEvent(true);
            drainOutput();
        }
        return takeQueuedKey();
    }

    // One input event, waited for; false when none came in time.
    bool nextEvent() {
        ReadGuard guard;
        bool taken = takeInputEvent(true);
        drainOutput();
        return taken && !guard.expired();
    }

    // Every key still to be had from what was typed.
    std::vector<KeyCode> remainingKeys() {
        while (takeInputEvent(false)) drainOutput();
        std::vector<KeyCode> remaining;
        while (!keyQueueEmpty()) remaining.push_back(takeQueuedKey());
        return remaining;
    }

    virtual const char* terminalType() const { return "xterm-256color"; }

    int master = -1;
    std::FILE* input = nullptr;
    std::FILE* output = nullptr;
    bool started = false;
    std::string terminalOutput;  // all that ncurses sent to the terminal
};

struct KeyCase {
    const char* name;
    std::string bytes;
    KeyCode expected;
};

// Failure messages name the case rather than dump its bytes.
void PrintTo(const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name << " -> " << keyCase.expected; }

const KeyCase keyCases[] = {
    {"BackspaceDel", "\x7f", keys::backspace},
    {"BackspaceCtrlH", "\x08", keys::backspace},
    {"Tab", "\t", keys::tab},
    {"EnterCarriageReturn", "\r", keys::enter},
    // XON unless flow control is off.
    {"CtrlQ", "\x11", keys::ctrlQ},
    {"CtrlY", "\x19", keys::ctrlY},
    {"LetterA", "a", 97},
    {"LetterUpperY", "Y", 89},
    {"LetterN", "n", 110},
    {"ShiftTab", "\033[Z", keys::shiftTab},
    {"F1Ss3", "\033OP", keys::f1},
    {"F1Vt220", "\033[11~", keys::f1},
    {"F2Ss3", "\033OQ", keys::f2},
    {"F2Vt220", "\033[12~", keys::f2},
    {"HomeCsi1Tilde", "\033[1~", keys::home},
    {"HomeSs3", "\033OH", keys::home},
    {"HomeCsi", "\033[H", keys::home},
    {"HomeCsi7Tilde", "\033[7~", keys::home},
    {"EndCsi4Tilde", "\033[4~", keys::end},
    {"EndSs3", "\033OF", keys::end},
    {"EndCsi", "\033[F", keys::end},
    {"EndCsi8Tilde", "\033[8~", keys::end},
    {"UpCsi", "\033[A", keys::up},
    {"UpSs3", "\033OA", keys::up},
    {"DownCsi", "\033[B", keys::down},
    {"DownSs3", "\033OB", keys::down},
    {"LeftCsi", "\033[D", keys::left},
    {"LeftSs3", "\033OD", keys::left},
    {"RightCsi", "\033[C", keys::right},
    {"RightSs3", "\033OC", keys::right},
    {"Insert", "\033[2~", keys::insert},
    {"Delete", "\033[3~", keys::del},
    {"CtrlLeft", "\033[1;5D", keys::ctrlLeft},
    {"CtrlRight", "\033[1;5C", keys::ctrlRight},
    // Typed UTF-8 becomes the code page 437 byte.
    {"UUmlaut", "\xc3\xbc", 129},
    {"EAcute", "\xc3\xa9", 130},
    {"ARing", "\xc3\x85", 143},
};

class KeyFromTerminal : public CursesTerminal, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFromTerminal, GivesItsKeyCodeAndNothingElse) {
    type(GetParam().bytes);
    EXPECT_EQ(nextKey(), GetParam().expected);
    EXPECT_TRUE(remainingKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(KeyTable, KeyFromTerminal, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(CursesTerminal, LoneEscapeArrivesPromptly) {
    auto typedAt = std::chrono::steady_clock::now();
    type("\033");
    EXPECT_EQ(nextKey(), keys::escape);
    EXPECT_LT(std::chrono::steady_clock::now() - typedAt, std::chrono::milliseconds(200));
    EXPECT_TRUE(remainingKeys().empty());
}

TEST_F(CursesTerminal, CharacterOutsideCodePageGivesNoKeyAndRingsTheBell) {
    drainOutput();
    std::size_t outputBefore = terminalOutput.size();
    type("\xe2\x82\xac"
         "a");  // the euro sign, then "a"
    EXPECT_EQ(nextKey(), 97);
    EXPECT_TRUE(remainingKeys().empty());
    EXPECT_NE(terminalOutput.find('\a', outputBefore), std::string::npos);
}

TEST_F(CursesTerminal, KeysTypedAheadArriveInOrder) {
    // A lone Esc can only be told from the start of a sequence by the pause
    // after it, so it comes last.
    const std::string burst = "a\033[A\r\033[1;5C\xc3\xbc\033OP\x7f\t\033[4~Y\033[Z\x11";
    const std::vector<KeyCode> burstKeys = {97,        keys::up, keys::enter,     keys::ctrlRight,
                                            129,       keys::f1, keys::backspace, keys::tab,
                                            keys::end, 89,       keys::shiftTab,  keys::ctrlQ};
    constexpr int repeats = 40;
    std::string typed;
    std::vector<KeyCode> expected;
    for (int i = 0; i < repeats; ++i) {
        typed += burst;
        expected.insert(expected.end(), burstKeys.begin(), burstKeys.end());
    }
    typed += "\033";
    expected.push_back(keys::escape);

    type(typed);
    std::vector<KeyCode> received;
    while (received.size() < expected.size()) {
        KeyCode key = nextKey();
        if (key == 0) break;
        received.push_back(key);
    }
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(remainingKeys().empty());
}

// Terminals whose descriptions name either report form: ncurses decodes the
// SGR form for xterm, the X10 form for tmux and screen. Each is asked for the
// form its description names, and a report in either form is taken whole.
class CursesMouse : public CursesTerminal, public ::testing::WithParamInterface<const char*> {
protected:
    const char* terminalType() const override { return GetParam(); }
};

std::string sgrReport(int button, int row, int column, char final = 'M') {
    return "\033[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + final;
}

std::string x10Report(int button, int row, int column) {
    return std::string("\033[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
           static_cast<char>(32 + row);
}

TEST_P(CursesMouse, ReportsInEitherFormReachTheMouseDriverAndNeverBecomeKeys) {
    EXPECT_TRUE(terminalHasMouse());
    EXPECT_NE(terminalOutput.find("\033[?1003h"), std::string::npos) << "pointer-motion reports not asked for";
    bool sgrNamed = std::string(GetParam()).rfind("xterm", 0) == 0;
    EXPECT_EQ(terminalOutput.find("\033[?1006h") != std::string::npos, sgrNamed) << "the form the description names";

    // Button codes: 35 motion, 65 wheel down, 0 the left button; its
    // release is 0 with m in the SGR form and 3 in the X10 form.
    struct Form {
        const char* name;
        std::string (*report)(int button, int row, int column);
        std::string (*release)(int row, int column);
    };
    const Form forms[] = {
        {"SGR", [](int b, int r, int c) { return sgrReport(b, r, c); },
         [](int r, int c) { return sgrReport(0, r, c, 'm'); }},
        {"X10", x10Report, [](int r, int c) { return x10Report(3, r, c); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        resetMouseDriver(true);
        type(form.report(35, 5, 10));
        ASSERT_TRUE(nextEvent());
        EXPECT_EQ(mouseDriver().pointerRow, 5);
        EXPECT_EQ(mouseDriver().pointerColumn, 10);
        type(form.report(35, 7, 12));
        ASSERT_TRUE(nextEvent());
        EXPECT_EQ(mouseDriver().pointerRow, 7);
        EXPECT_EQ(mouseDriver().verticalCount, 0) << "pointer motion adds no counts";

        type(form.report(65, 7, 12));
        ASSERT_TRUE(nextEvent());
        EXPECT_EQ(mouseDriver().verticalCount, 18);

        type(form.report(0, 9, 30));
        ASSERT_TRUE(nextEvent());
        EXPECT_TRUE(mouseDriver().leftDown);
        EXPECT_EQ(mouseDriver().leftPresses, 1);
        EXPECT_EQ(mouseDriver().leftPressRow, 9);
        EXPECT_EQ(mouseDriver().leftPressColumn, 30);
        type(form.release(9, 30));
        ASSERT_TRUE(nextEvent());
        EXPECT_FALSE(mouseDriver().leftDown);

        // A report and a key typed right behind it.
        type(form.report(35, 3, 3) + "x");
        EXPECT_EQ(nextKey(), 'x');
        EXPECT_EQ(mouseDriver().pointerRow, 3);
        EXPECT_TRUE(remainingKeys().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, CursesMouse,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "screen-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
