// The console: the 80 x 25 colour text screen with its pages, the cursor, the
// keyboard and the speaker, as every part of the program writes and reads it;
// the any-key wait and the typed line. All writes act on the written page in
// the current colours.
#pragma once

#include "platform/keyboard.h"
#include "platform/video.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

struct ColourPair {
    int foreground = 7;
    int background = 0;
};

constexpr ColourPair normalColours{7, 1};
constexpr ColourPair highlightColours{14, 4};

// Rows 1 to 24 scroll; row 25 is written only by placing the cursor on it
// (on the terminal page, every row but its last scrolls).
constexpr int scrollingRows = 24;

// Colour text mode, 80 x 25, page 0 written and shown, colours 7 on 0.
void initScreen();
// The program's own screens (the name list, the read-back) are written on
// the terminal page (platform/video.h), as large as the terminal, in place
// of the PC's 80 x 25 pages: the functions below act on it while it is in
// use, and the wait after a resize finds it at the terminal's new size.
void useWholeTerminal(bool use);
// The rows and columns of the page written.
int pageRows();
int pageColumns();
void clearScreen();
// Omitted items (-1) keep their values.
void locate(int row, int column, int visible = -1, int startLine = -1, int stopLine = -1);
void setColours(int foreground, int background = -1);
inline void setColours(ColourPair pair) { setColours(pair.foreground, pair.background); }
ColourPair currentColours();

void writeText(std::string_view text);
// Moves the cursor to the row and column and writes the text there.
void writeAt(int row, int column, std::string_view text);
void writeLine(std::string_view text);
void writeLineEnd();
void writeNumber(std::int32_t number);
void padToColumn(int column);

int cursorRow();
int cursorColumn();

// One row of the screen, cell by cell.
using ScreenRow = std::array<Cell, screenColumns>;

// Keeping the rows that scroll off the top of the written page, so that a
// long output can be shown again: from the start of a recording to its stop,
// which hands them over, oldest first. Only the newest scrollRecordLimit rows
// are kept (a damaged database can make a worksheet without end).
constexpr std::size_t scrollRecordLimit = 16384;
void startScrollRecording();
std::deque<ScreenRow> stopScrollRecording();
// The rows scrolled off since the recording started, those no longer kept
// included: with the cell below, where a text stands among the kept rows.
std::int64_t scrolledRowCount();

// The cell the next byte written lands in: the cursor's, or the first of the
// next row while the cursor waits at a row's end (row 25 when that row comes
// by scrolling the screen up).
struct TextCell {
    int row = 1;
    int column = 1;
};
TextCell nextTextCell();

void copyPage(int sourcePage, int targetPage);
void setPages(int writtenPage, int shownPage);

// A key when one is ready (queued, or the event the terminal has ready is
// one), 0 otherwise; never waits.
KeyCode pollKey();
// The any-key wait, a screen of the screen loop: the next key, extended keys
// included; mouse reports and resizes are passed over.
KeyCode waitKey();
// The wait for the next key that accepts takes; other keys are passed over.
KeyCode waitKeyWhere(bool (*accepts)(KeyCode));
// The typed line, a screen of the screen loop: the prompt, then characters
// echoed at the cursor, Backspace, and Enter, which ends the line.
std::string readLine(std::string_view prompt);
// readLine where Esc gives up the line: nothing is returned, and the text
// typed so far stays on the screen without a line end.
std::optional<std::string> readLineOrEscape(std::string_view prompt);
std::int32_t readNumber(std::string_view prompt);
void beep();

// The letter a yes/no answer gives: a key's character with a to z
// upper-cased, 0 for a key without one (an extended key).
char answerLetter(KeyCode key);

// The reply to a number question as a whole number in the 32-bit range:
// blanks around it and a sign are allowed, an empty reply is 0. False when
// the reply is anything else.
bool parseWholeNumber(std::string_view reply, std::int32_t& number);

// The longest line readLine takes; further characters are refused with a beep.
constexpr std::size_t longestTypedLine = 255;
