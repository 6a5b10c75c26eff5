/*
 * Turns what a terminal sends into the program's key codes and mouse reports. Escape sequences are
 * first registered with curses, which then hands back a single number for each; that number is
 * translated into a key code or recognised as the start of a mouse report. For a report, curses
 * matches only the prefix, and the caller passes the rest to the decoder of that form. Both
 * decoders share one reading of the button code.
 */
#include "platform/keymap.h"

#include "platform/codepage.h"

#include <charconv>
#include <curses.h>

namespace {

// ncurses codes for keys that have no KEY_ name of their own.
constexpr int cursesCtrlLeft = 0x7001;
constexpr int cursesCtrlRight = 0x7002;
// These numbers lie above KEY_MAX, so they cannot collide with a key curses defines itself.
constexpr int cursesSgrMousePrefix = 0x7003;
constexpr int cursesX10MousePrefix = 0x7004;

// A report's button code: the low two bits the button (3: released, in the
// X10 form), 32 motion, 64 the wheel; 4, 8 and 16 are Shift, Meta and Ctrl.
MouseReport reportFromButtonCode(int code, bool released, int column, int row) {
    MouseReport report;
    // Reports count cells from 1, the result from 0: column 1, row 1 becomes 0, 0.
    report.terminalRow = row - 1;
    report.terminalColumn = column - 1;
    int button = code & 3;
    // The wheel is tested first because its low bits are a direction, not a button: 64 is up, 65
    // is down.
    if ((code & 64) != 0) {
        if (button == 0) report.action = MouseAction::wheelUp;
        if (button == 1) report.action = MouseAction::wheelDown;
        return report;
    }
    // Must come before the test for 3: motion with no button held is 35 (32 + 3) and would
    // otherwise pass for a release.
    if ((code & 32) != 0) return report;  // motion, with or without a button held
    if (button == 3) {
        report.action = MouseAction::release;  // X10 does not say which
        return report;
    }
    report.action = released ? MouseAction::release : MouseAction::press;
    report.button = button == 0 ? MouseButton::left : button == 1 ? MouseButton::middle : MouseButton::right;
    return report;
}

struct KeyString {
    const char* sequence;
    int cursesKey;
};

const KeyString extraKeys[] = {
    {"\033[1~", KEY_HOME},        {"\033OH", KEY_HOME},
    {"\033[H", KEY_HOME},         {"\033[7~", KEY_HOME},
    {"\033[4~", KEY_END},         {"\033OF", KEY_END},
    {"\033[F", KEY_END},          {"\033[8~", KEY_END},
    {"\033[A", KEY_UP},           {"\033OA", KEY_UP},
    {"\033[B", KEY_DOWN},         {"\033OB", KEY_DOWN},
    {"\033[C", KEY_RIGHT},        {"\033OC", KEY_RIGHT},
    {"\033[D", KEY_LEFT},         {"\033OD", KEY_LEFT},
    {"\033[2~", KEY_IC},          {"\033[3~", KEY_DC},
    {"\033[5~", KEY_PPAGE},       {"\033[6~", KEY_NPAGE},
    {"\033OP", KEY_F(1)},         {"\033[11~", KEY_F(1)},
    {"\033OQ", KEY_F(2)},         {"\033[12~", KEY_F(2)},
    {"\033OR", KEY_F(3)},         {"\033[13~", KEY_F(3)},
    {"\033OS", KEY_F(4)},         {"\033[14~", KEY_F(4)},
    {"\033[Z", KEY_BTAB},         {"\033[1;5D", cursesCtrlLeft},
    {"\033[5D", cursesCtrlLeft},  {"\033O5D", cursesCtrlLeft},
    {"\033Od", cursesCtrlLeft},   {"\033[1;5C", cursesCtrlRight},
    {"\033[5C", cursesCtrlRight}, {"\033O5C", cursesCtrlRight},
    {"\033Oc", cursesCtrlRight},
};

}  // namespace

void defineExtraKeys() {
    for (const KeyString& key : extraKeys) define_key(key.sequence, key.cursesKey);
}

void defineOtherMouseReportPrefix(MouseReportForm decodedByCurses) {
    // With any other value neither prefix is defined.
    if (decodedByCurses == MouseReportForm::x10) define_key("\033[<", cursesSgrMousePrefix);
    if (decodedByCurses == MouseReportForm::sgr) define_key("\033[M", cursesX10MousePrefix);
}

MouseReportForm mouseReportPrefixOf(int cursesKey) {
    if (cursesKey == cursesSgrMousePrefix) return MouseReportForm::sgr;
    if (cursesKey == cursesX10MousePrefix) return MouseReportForm::x10;
    return MouseReportForm::none;
}

std::optional<MouseReport> decodeSgrMouseReport(std::string_view parameters, char final) {
    if (final != 'M' && final != 'm') return std::nullopt;
    int values[3] = {};
    const char* at = parameters.data();
    const char* end = parameters.data() + parameters.size();
    for (int i = 0; i < 3; ++i) {
        auto [next, error] = std::from_chars(at, end, values[i]);
        // The first two numbers must each be followed by a semicolon, the third by the end of the
        // text. "0;12;5" with final M gives a left press at column 11, row 4; with m, its release.
        if (error != std::errc{} || (i < 2 && (next == end || *next != ';'))) return std::nullopt;
        at = i < 2 ? next + 1 : next;
    }
    if (at != end) return std::nullopt;
    return reportFromButtonCode(values[0], final == 'm', values[1], values[2]);
}

MouseReport decodeX10MouseReport(int buttonByte, int columnByte, int rowByte) {
    // Each byte carries its value plus 32, so 32, 33, 33 is a left press at 0, 0. Releases arrive
    // as button 3, hence the fixed false.
    return reportFromButtonCode(buttonByte - 32, false, columnByte - 32, rowByte - 32);
}

KeyCode keyCodeForCursesKey(int cursesKey) {
    // F1 gives 58 + 1 = 59, F10 gives 68; F11 and F12 do not continue the run and have their own
    // cases.
    if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(10)) return keys::extended(58 + (cursesKey - KEY_F(0)));
    switch (cursesKey) {
    case KEY_BACKSPACE: return keys::backspace;
    case KEY_ENTER: return keys::enter;
    case KEY_BTAB: return keys::shiftTab;
    // 133 x 256 is 34048, which wraps to -31488 in the 16-bit KeyCode: a valid key code can be
    // negative.
    case KEY_F(11): return keys::extended(133);
    case KEY_F(12): return keys::extended(134);
    case KEY_HOME:
    case KEY_A1: return keys::home;
    case KEY_UP: return keys::up;
    case KEY_PPAGE:
    case KEY_A3: return keys::pageUp;
    case KEY_LEFT: return keys::left;
    case KEY_RIGHT: return keys::right;
    case KEY_END:
    case KEY_C1: return keys::end;
    case KEY_DOWN: return keys::down;
    case KEY_NPAGE:
    case KEY_C3: return keys::pageDown;
    case KEY_IC: return keys::insert;
    case KEY_DC: return keys::del;
    case cursesCtrlLeft: return keys::ctrlLeft;
    case cursesCtrlRight: return keys::ctrlRight;
    // Mouse prefixes end here too, so mouseReportPrefixOf has to be asked separately.
    default: return 0;
    }
}
