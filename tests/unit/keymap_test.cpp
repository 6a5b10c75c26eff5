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

        startTerminalOn(input, output, "xterm-256color");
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
    type("\xe2\x82\xac" "a");  // the euro sign, then "a"
    EXPECT_EQ(nextKey(), 97);
    EXPECT_TRUE(remainingKeys().empty());
    EXPECT_NE(terminalOutput.find('\a', outputBefore), std::string::npos);
}

TEST_F(CursesTerminal, KeysTypedAheadArriveInOrder) {
    // A lone Esc can only be told from the start of a sequence by the pause
    // after it, so it comes last.
    const std::string burst = "a\033[A\r\033[1;5C\xc3\xbc\033OP\x7f\t\033[4~Y\033[Z\x11";
    const std::vector<KeyCode> burstKeys = {97,           keys::up,        keys::enter, keys::ctrlRight,
                                            129,          keys::f1,        keys::backspace, keys::tab,
                                            keys::end,    89,              keys::shiftTab,  keys::ctrlQ};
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

TEST_F(CursesTerminal, MouseReportsReachTheMouseDriver) {
    EXPECT_TRUE(terminalHasMouse());
    EXPECT_NE(terminalOutput.find("\033[?1003h"), std::string::npos) << "pointer-motion reports not asked for";

    // Motion with no button from row 5 to row 7: two rows.
    type("\033[<35;10;5M");
    ASSERT_TRUE(nextEvent());
    type("\033[<35;10;7M");
    ASSERT_TRUE(nextEvent());
    // 16 counts a row, 18 a wheel notch: the PC driver's ratios.
    EXPECT_EQ(mouseDriver().verticalCount, 32);

    type("\033[<65;10;7M");  // wheel down one notch
    ASSERT_TRUE(nextEvent());
    EXPECT_EQ(mouseDriver().verticalCount, 32 + 18);

    type("\033[<0;10;7M");
    ASSERT_TRUE(nextEvent());
    EXPECT_TRUE(mouseDriver().leftDown);
    type("\033[<0;10;7m");
    ASSERT_TRUE(nextEvent());
    EXPECT_FALSE(mouseDriver().leftDown);
    EXPECT_TRUE(mouseDriver().leftPressedSinceRead);

    EXPECT_TRUE(remainingKeys().empty());
}

} // namespace
