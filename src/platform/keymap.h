// From what ncurses reads off the terminal to the PC's key codes.
#pragma once

#include "platform/keyboard.h"
#include "platform/mousedriver.h"

#include <optional>
#include <string_view>

// Teaches ncurses the key strings that terminals send besides the ones their
// terminfo entry names: every form of Home and End, both forms of the arrows,
// the xterm and rxvt forms of Ctrl with Left and Right.
void defineExtraKeys();

// The key code for an ncurses function-key code; 0 for a key the program has
// no code for.
KeyCode keyCodeForCursesKey(int cursesKey);

// Mouse reports come in two forms: xterm's SGR form (ESC [ < b ; x ; y M or
// m) and the older X10 form (ESC [ M and three bytes). ncurses decodes the
// form the terminal's description names; the other one is taught to ncurses
// as a key of its own, so that a report in it is read whole and never as
// typed keys.
enum class MouseReportForm { none, sgr, x10 };
void defineOtherMouseReportPrefix(MouseReportForm decodedByCurses);
// Which form's prefix an ncurses key code stands for (none for other keys).
MouseReportForm mouseReportPrefixOf(int cursesKey);

// The report after its prefix: "b;x;y" and the final M (press, motion, wheel)
// or m (release). Nothing when it is not a well-formed report.
std::optional<MouseReport> decodeSgrMouseReport(std::string_view parameters, char final);
// The three bytes of an X10 report after its prefix, each 32 more than its value.
MouseReport decodeX10MouseReport(int buttonByte, int columnByte, int rowByte);
