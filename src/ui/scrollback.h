// Reading a long screen output back at its closing prompt: the rows that
// scrolled off the top and the rows still on the screen, shown again on the
// whole terminal (rows 1 to 23 of 80 x 25, more on a larger one) with the
// keys and the mouse wheel, while the row below them keeps the prompt.
// The names on a screen worksheet lead to the worksheets of those they name:
// a walk from one to the next, and back, in the same read-back; keys switch
// the person shown to the charts of the person and back, and send the report
// shown to an output.
#pragma once

#include "report/reportlist.h"
#include "ui/console.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The rows a wheel notch moves the view; Page Up and Page Down move it a
// view less one row kept.
constexpr int readBackWheelRows = 3;

// A name on the rows read back: its first cell (row an index into the rows,
// the scrolled-off ones first; column 1 to 80) and the cells it takes, on
// into the next row past column 80; the RIN it names, and why it leads to no
// worksheet (empty for a link).
struct ReadBackName {
    std::int64_t row = 0;
    int column = 1;
    int length = 0;
    std::int32_t rin = 0;
    std::string refusal;
};

// A report to show: its view (one of the list of reports), whose it is, and
// for a relationship the other.
struct ReadBackReport {
    ReportKind view{};
    std::int32_t rin = 0;
    std::int32_t otherRin = 0;
};

// A screen report as it is read back: the rows that scrolled off its top
// (the screen's rows 1 to 23 follow them), the names on all of them in the
// report's order, whose report it is and which.
struct ReadBackPage {
    std::deque<ScreenRow> rows;
    std::vector<ReadBackName> names;
    std::int32_t rin = 0;
    ReportKind view{};
    std::int32_t otherRin = 0;  // a relationship's other person
};

// The report written on the screen anew, its closing prompt on row 24, as
// the page to read back.
using PageComposer = std::function<ReadBackPage(const ReadBackReport& report)>;

// Sends the report shown to an output the user picks (the screen, the
// printer, a file) and leaves the screen to be written anew.
using ReportSender = std::function<void(const ReadBackReport& report)>;

// Waits at the prompt already written on row 24. Up, Down, Page Up, Page
// Down, Home, End and the wheel move through the rows that scrolled off the
// top, followed by rows 1 to 23 as they stand, stopping at either end; End is
// the view of the stop. Any other key ends the wait; clicks do nothing.
void readBackScreen(std::deque<ScreenRow> rows);

// Where the first report read back opens: at the stop, its last rows as they
// were written (the screen output's worksheet), or at its first line.
enum class ReadBackOpening { atStop, atFirstLine };

// The same over a report whose names are links. Tab and Shift-Tab move a
// highlight from link to link (scrolling to show it), and so does the
// pointer; Enter on the highlight, or a click on a link, shows that person in
// the report its names lead to (composed by compose: the same view, or for a
// relationship the worksheet) in its place, and Backspace the report before
// it, as it was left. A click on a name that is no link says why on row 24.
// The read-back keys of the list of reports (P, D and W: the pedigree chart,
// the descendant chart and the worksheet) show that report of the person
// shown (a relationship's first person), and O sends the report shown to
// send, then shows it again as it was. A report shown anew opens at its first
// line. Row 24 names the keys from the start: the views' and the output's
// before "Hit <Enter>", the walk's after it (Esc, the way out, once Enter
// opens the name highlighted); neither Backspace nor Tab ends the read-back.
void readBackScreen(ReadBackPage page, const PageComposer& compose, const ReportSender& send = nullptr,
                    ReadBackOpening opening = ReadBackOpening::atStop);
