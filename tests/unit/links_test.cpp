// The names of a screen worksheet as links: where the renderer finds them,
// which of them lead to a worksheet, and the walk in the read-back from one
// worksheet to the next and back.
#include "driver/channel.h"
#include "fixture_builder.h"
#include "headless.h"
#include "render/screentext.h"
#include "report/worksheet.h"
#include "test_database.h"
#include "test_files.h"
#include "ui/console.h"
#include "ui/scrollback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hans (RIN 1) with his father Karl and no mother known, his wife Lena and
// their children Paul, Olof (deleted) and Eva, who is past the header's
// count of 5; and notes long enough to scroll the top rows off the screen.
std::string family() {
    std::string text = "individual-count 5\n"
                       "person 1\n surname Weber\n given Hans\n sex M\n";
    for (int line = 1; line <= 20; ++line) text += " note Line " + std::to_string(line) + " of the notes.\n";
    // Marriage 1 names a husband and no wife, so Hans has a blank where his mother's name would
    // stand. The children are given as 6, 5, 4 because the worksheet lists a chain from its last
    // child to its first: Paul (4), Olof (5) and Eva (6) come out in that order.
    text += "person 2\n surname Weber\n given Karl\n sex M\n"
            "person 3\n surname Roth\n given Lena\n sex F\n"
            "person 4\n surname Weber\n given Paul\n sex M\n"
            "person 5\n surname Weber\n given Olof\n sex D\n"
            "person 6\n surname Weber\n given Eva\n sex F\n"
            "marriage 1\n husband 2\n children 1\n"
            "marriage 2\n husband 1\n wife 3\n children 6, 5, 4\n";
    return text;
}

// The text of a name's cells in the rows read back: the scrolled-off rows,
// then rows 1 to 23 of the screen.
std::string cellsOf(const ReadBackPage& page, const ReadBackName& name) {
    // Works from the name's position alone, so comparing the result with the expected text checks
    // row, column and length together.
    std::string text;
    for (int at = 0; at < name.length; ++at) {
        // Cells are counted on through the rows, 80 to a row, so a name may run over the right
        // edge. With row 50, column 75 and length 10 the cells are 4074 to 4083: the first six are
        // columns 75 to 80 of row 50, the last four columns 1 to 4 of row 51.
        const std::int64_t cell = name.row * 80 + name.column - 1 + at;
        const auto row = static_cast<std::size_t>(cell / 80);
        const int column = static_cast<int>(cell % 80) + 1;
        // Rows below page.rows.size() are read from the page, later ones from the live screen,
        // where row page.rows.size() is screen row 1. The screen must therefore still show what
        // was composed along with this page.
        text += row < page.rows.size() ? static_cast<char>(page.rows[row][static_cast<std::size_t>(column - 1)].glyph)
                                       : static_cast<char>(headless::shownText(
                                             static_cast<int>(row - page.rows.size()) + 1, column, column)[0]);
    }
    return text;
}

// Composes a real worksheet from a fixture on disk and checks the links found in it. Hans himself
// is in the title and so is not among the expected names; the size check would catch him.
TEST(WorksheetLinksTest, EveryNameButTheTitlesWithItsCellsAndWhetherItLeadsOn) {
    headless::reset();
    // Declared before the database, so it is destroyed after it: the folder outlives the object
    // opened on its files.
    TempDir folder;
    buildFixture(folder.path, family());
    OpenedDatabase database = OpenedDatabase::forTheProgram(folder.prefix());
    const WorksheetRequest request{database, 1, true};
    clearScreen();
    ScreenTextRenderer screen;
    composeWorksheetIn(folder.prefix(), 1, true, screen);
    screen.finish();
    const ReadBackPage page = screenWorksheetPage(screen, request);
    // With nothing scrolled off, cellsOf would read from the screen alone and the rows below would
    // not count from the scrolled part.
    ASSERT_FALSE(page.rows.empty()) << "the worksheet does not scroll";
    EXPECT_EQ(page.rin, 1);

    // Rows count from 0 at the first scrolled-off row, columns from 1. An empty refusal means the
    // name leads to a worksheet. A refused name may still carry its RIN, as Olof's 5 and Eva's 6
    // do; the blank for the missing mother carries 0.
    const struct {
        std::int64_t row;
        int column;
        std::string text;
        std::int32_t rin;
        std::string refusal;
    } expected[] = {
        // The lines of the events, the marriage and the children are longer
        // than 80 and take two rows.
        {4, 9, "Karl WEBER", 2, ""},
        {6, 9, std::string(27, '_'), 0, "No one is named here"},
        {13, 9, "Lena ROTH", 3, ""},
        {15, 14, "Paul WEBER", 4, ""},
        {18, 14, "Olof WEBER", 5, "RIN 5 is deleted"},
        {21, 14, "Eva WEBER", 6, "RIN 6 is not in the database"},
    };
    // Must stop the test on a mismatch, as the loop indexes expected by the position in
    // page.names.
    ASSERT_EQ(page.names.size(), std::size(expected));
    for (std::size_t at = 0; at < page.names.size(); ++at) {
        SCOPED_TRACE(expected[at].text);
        const ReadBackName& name = page.names[at];
        EXPECT_EQ(name.row, expected[at].row);
        EXPECT_EQ(name.column, expected[at].column);
        EXPECT_EQ(name.rin, expected[at].rin);
        EXPECT_EQ(name.refusal, expected[at].refusal);
        EXPECT_EQ(cellsOf(page, name), expected[at].text);
    }
}

// Composes more lines than the record of scrolled rows can hold and checks that the names of the
// dropped rows are dropped too, and that the rows of the remaining names count from the first row
// kept.
TEST(WorksheetLinksTest, TheNamesOfRowsNoLongerKeptGoWithThem) {
    headless::reset();
    clearScreen();
    ScreenTextRenderer screen;
    // A name a line, far more lines than are kept; the last line end leaves
    // the cursor on an empty row 24.
    const int lines = static_cast<int>(scrollRecordLimit) + 3000;
    // One name to a line makes the RIN the line's number, so a name paired with the wrong row
    // shows at once.
    for (int rin = 1; rin <= lines; ++rin) screen.label("line ").name("N" + std::to_string(rin), rin).lineEnd();
    screen.finish();
    ASSERT_EQ(screen.scrolledOff.size(), scrollRecordLimit);
    const ReadBackPage page{screen.scrolledOff, screen.names, 0};
    const std::size_t shown = 23;
    ASSERT_EQ(page.names.size(), scrollRecordLimit + shown);
    // Of limit + 3000 lines, the last limit + 23 have their names kept, so the first one kept is
    // 3000 - 23 + 1 = 2978, whatever the limit is.
    const std::int32_t firstKept = lines - static_cast<std::int32_t>(page.names.size()) + 1;
    // The two ends and both sides of the seam: the first and last scrolled-off rows, then the
    // first and last rows on the screen. An offset wrong in either half fails at one of them.
    for (std::size_t at : {std::size_t{0}, scrollRecordLimit - 1, scrollRecordLimit, page.names.size() - 1}) {
        const ReadBackName& name = page.names[at];
        EXPECT_EQ(name.rin, firstKept + static_cast<std::int32_t>(at));
        EXPECT_EQ(name.row, static_cast<std::int64_t>(at));
        EXPECT_EQ(cellsOf(page, name), "N" + std::to_string(name.rin));
    }
}

// --- The walk ------------------------------------------------------------------

constexpr int scrolled = 30;  // rows above the screen's 23: the stop's top is row 30

// A made-up worksheet of RIN rin: row k reads "<rin>/k"; links to rin * 10 +
// 1 (row 2), + 2 (row 35) and + 3 (row 50 from column 75 on into row 51),
// and a name that is none on row 20. Every page composed is logged.
std::vector<std::int32_t> composed;

// Does two things that belong together: returns the 30 scrolled-off rows and draws rows 30 to 52
// on the screen, 53 rows in all. The call overwrites the screen, so it has to come right before
// the read-back that uses its result. The view is left at its default; pageOf sets it afterwards.
ReadBackPage page(std::int32_t rin) {
    composed.push_back(rin);
    auto label = [rin](int row) { return std::to_string(rin) + "/" + std::to_string(row); };
    ReadBackPage made;
    made.rin = rin;
    for (int row = 0; row < scrolled; ++row) {
        const std::string text = label(row);
        ScreenRow& cells = made.rows.emplace_back();
        cells.fill(Cell{' ', 0x07});
        // The labels stay short of column 10, where the names begin: the longest RIN walked to,
        // 121, gives at most "121/52".
        for (std::size_t at = 0; at < text.size(); ++at) cells[at] = Cell{static_cast<std::uint8_t>(text[at]), 0x07};
    }
    setColours(7, 0);
    clearScreen();
    for (int row = 1; row <= 23; ++row) writeAt(row, 1, label(scrolled + row - 1));
    // The prompt takes columns 30 to 40, which leaves columns 1 to 29 and those from 43 on for the
    // keys the read-back names.
    writeAt(24, 30, "Hit <Enter>");
    // In order: row, column, length, RIN and refusal. The ten-fold RINs tell the path walked: 121
    // is the first link of 12, which is the second link of 1.
    made.names = {{2, 10, 4, rin * 10 + 1, ""},
                  {20, 10, 4, 0, "No one is named here"},
                  {35, 10, 4, rin * 10 + 2, ""},
                  {50, 75, 10, rin * 10 + 3, ""}};
    return made;
}

// The row of the worksheet shown on screen row 1, read from its label.
int topRow() {
    // The number after the slash is the row; stoi stops at the blanks that follow it.
    const std::string text = headless::shownText(1, 1, 10);
    return std::stoi(text.substr(text.find('/') + 1));
}

// The screen cells in the highlight colours, as "row:column" of the first
// and the count.
std::string highlighted() {
    // Scans row by row, so the first cell found is the start of the name even where it wraps. The
    // count takes in both parts: the link on row 50 reads "21:75 x10" when row 30 is on top.
    std::string first;
    int count = 0;
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (headless::shownCell(row, column).attribute != makeAttribute(14, 4)) continue;
            if (count++ == 0) first = std::to_string(row) + ":" + std::to_string(column);
        }
    }
    return count == 0 ? "none" : first + " x" + std::to_string(count);
}

// A key of 0 marks a mouse report, and only then are action, row and column used. Rows and columns
// are those of the screen, from 1.
struct Input {
    KeyCode key = 0;
    MouseAction action = MouseAction::move;
    int row = 0;
    int column = 0;
};
Input key(KeyCode code) { return {code}; }
Input pointer(int row, int column) { return {0, MouseAction::move, row, column}; }
Input click(int row, int column) { return {0, MouseAction::click, row, column}; }

// Each case queues its inputs, runs the read-back until it returns or the queue is empty, and then
// compares the screen and the log of composed pages.
TEST(ReadBackWalkTest, TabEnterBackspaceThePointerAndClicks) {
    // The walk's keys, each named where it does something: Tab where there
    // are links, Backspace once there is a report to go back to, Esc once
    // Enter opens the highlight; all three only shortened.
    const std::string tabOnly = "Tab - next name";
    const std::string tabBack = "Tab - next name  Backspace - back";
    const std::string tabEsc = "Tab - next name  Esc - leave";
    const std::string allThree = "Tab - next  Bksp - back  Esc - leave";
    const Input tab = key(keys::tab), shiftTab = key(keys::shiftTab), enter = key(keys::enter),
                backspace = key(keys::backspace);
    // A worksheet row r shows on screen row r - top + 1. Two Tabs go to the link on row 35 with
    // top 13, which is screen row 23, the lowest of the view; Down then makes top 14 and the link
    // moves to screen row 22. Coming back must restore just that, 14 and "22:10 x4".
    const struct {
        const char* what;
        std::vector<Input> inputs;
        // True where the read-back returned, false where it was still waiting when the inputs ran
        // out.
        bool ends;
        // Going back composes the earlier page anew, so its RIN appears a second time, as 12 does
        // in 1, 12, 121, 12. A Backspace with nowhere to go adds no entry.
        std::vector<std::int32_t> composed;  // after the first page, 1
        int top;
        std::string highlight;
        std::string note;  // row 24 from column 43
    } cases[] = {
        {"nothing yet: the stop, the walk's keys named", {}, false, {1}, 30, "none", tabOnly},
        {"Tab: the first link, scrolled up to its row, Esc named", {tab}, false, {1}, 2, "1:10 x4", tabEsc},
        {"Shift-Tab: the last, on into the next row", {shiftTab}, false, {1}, 30, "21:75 x10", tabEsc},
        {"Tab passes the name that is no link, down to show the next", {tab, tab}, false, {1}, 13, "23:10 x4", tabEsc},
        {"Tab after the last: round to the first", {shiftTab, tab}, false, {1}, 2, "1:10 x4", tabEsc},
        {"Enter: the link's worksheet at its first line", {tab, enter}, false, {1, 11}, 0, "none", tabBack},
        {"Backspace: back to the one before at its view and highlight, the keys shortened",
         {tab, tab, key(keys::down), enter, tab, enter, backspace},
         false,
         {1, 12, 121, 12},
         0,
         "3:10 x4",
         allThree},
        {"... and to the first",
         {tab, tab, key(keys::down), enter, tab, enter, backspace, backspace},
         false,
         {1, 12, 121, 12, 1},
         14,
         "22:10 x4",
         tabEsc},
        {"Backspace at the first once walking: nothing",
         {tab, enter, backspace, backspace},
         false,
         {1, 11, 1},
         2,
         "1:10 x4",
         tabEsc},
        {"Backspace before any walk: nothing", {backspace}, false, {1}, 30, "none", tabOnly},
        {"Enter without a highlight: the end", {key(keys::up), enter}, true, {1}, 29, "none", tabOnly},
        {"Esc with a highlight: the end", {tab, key(keys::escape)}, true, {1}, 2, "1:10 x4", tabEsc},
        {"the pointer over a link", {pointer(6, 11)}, false, {1}, 30, "6:10 x4", tabEsc},
        {"off it again", {pointer(6, 11), pointer(6, 20)}, false, {1}, 30, "none", tabOnly},
        {"a Tab highlight stays as the pointer moves", {tab, pointer(9, 30)}, false, {1}, 2, "1:10 x4", tabEsc},
        {"a click on a link follows it", {click(21, 80)}, false, {1, 13}, 0, "none", tabBack},
        {"a click on a name that is none says why",
         {key(keys::home), click(21, 12)},
         false,
         {1},
         0,
         "none",
         "No one is named here"},
        {"... until the next key", {key(keys::home), click(21, 12), key(keys::down)}, false, {1}, 1, "none", tabOnly},
        {"a click elsewhere does nothing", {click(21, 40)}, false, {1}, 30, "none", tabOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset(true);
        // The log is a global of this file and would otherwise carry the pages of the case before.
        composed.clear();
        for (const Input& input : c.inputs) {
            if (input.key != 0) {
                headless::pushKey(input.key);
            } else {
                headless::pushMouseReport(input.action, input.row, input.column);
            }
        }
        bool ended = true;
        try {
            // The first page is drawn while the argument is evaluated, after the reset and the
            // clearing, and so is logged as the leading 1 of each case.
            readBackScreen(page(1), [](const ReadBackReport& report) { return page(report.rin); });
        } catch (const InputExhausted&) {
            // Running out of input is the normal way out here: it shows that none of the inputs
            // ended the read-back.
            ended = false;
        }
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(composed, c.composed);
        EXPECT_EQ(topRow(), c.top);
        EXPECT_EQ(highlighted(), c.highlight);
        EXPECT_EQ(headless::shownText(24, 30, 40), "Hit <Enter>");
        std::string note = headless::shownText(24, 43, 80);
        // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased and compares as empty.
        note.erase(note.find_last_not_of(' ') + 1);
        EXPECT_EQ(note, c.note);
    }
}

// The exception expected below is the proof that Tab did not end the read-back, and top row 29
// that Up was taken and Tab moved nothing.
TEST(ReadBackWalkTest, WithoutLinksTabIsNeitherNamedNorTheEnd) {
    headless::reset(true);
    composed.clear();
    ReadBackPage first = page(1);
    // A refusal on each name leaves the page with names but no links, which is a different case
    // from a page without names.
    for (ReadBackName& name : first.names) name.refusal = "RIN 9 is deleted";
    headless::pushKeys({keys::up, keys::tab});
    EXPECT_THROW(readBackScreen(std::move(first), [](const ReadBackReport& report) { return page(report.rin); }),
                 InputExhausted);
    EXPECT_EQ(topRow(), 29);
    EXPECT_EQ(highlighted(), "none");
    EXPECT_EQ(headless::shownText(24, 1, 40), "P/D/W - view  O - output     Hit <Enter>");
    EXPECT_EQ(headless::shownText(24, 41, 80), std::string(40, ' '));
}

TEST(ReadBackWalkTest, TheFirstReportOpensAtItsStopOrAtItsFirstLine) {
    for (const auto& [opening, top] : {std::pair{ReadBackOpening::atStop, 30}, {ReadBackOpening::atFirstLine, 0}}) {
        headless::reset(true);
        composed.clear();
        // No input is queued, so nothing asks for another page and the composer and output can be
        // null.
        EXPECT_THROW(readBackScreen(page(1), nullptr, nullptr, opening), InputExhausted);
        EXPECT_EQ(topRow(), top);
    }
}

// On a larger terminal the read-back fills it: the rows from row 1 to the
// third from the bottom, the prompt row below them and the last row, the
// rows' 80 columns followed by blanks in the page's colours; the pointer
// counts over all of it, and a resize fits the rows to the new size: the
// view at the stop stays there, any other keeps its top row.
TEST(ReadBackWalkTest, ALargerTerminalIsFilledAndAResizeFitsTheRows) {
    // The view has two rows fewer than the terminal, and the stop's top is 53 less that: 40 rows
    // show 38 from row 15, 30 show 28 from row 25, 25 show 23 from row 30. The click on screen row
    // 36 meets row 15 + 35 = 50, the link to 13. After Up from 15 the top is 14, and 23 rows then
    // end at row 36.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> sizes;  // the terminal, then each resize: rows, columns
        std::vector<Input> inputs;
        int rows, columns;
        int top;                // the row shown on row 1
        std::string lastShown;  // on the last row of the view
        std::vector<std::int32_t> composed;
    } cases[] = {
        {"120 x 40: the stop shows 38 rows", {{40, 120}}, {}, 40, 120, 15, "1/52", {1}},
        {"a click on row 36, a link beyond row 23", {{40, 120}}, {click(36, 80)}, 40, 120, 0, "13/37", {1, 13}},
        {"resized to 80 x 25 at the stop: still at the stop", {{40, 120}, {25, 80}}, {}, 25, 80, 30, "1/52", {1}},
        {"resized to 100 x 30 at the stop", {{25, 80}, {30, 100}}, {}, 30, 100, 25, "1/52", {1}},
        {"resized elsewhere: the top row stays", {{40, 120}, {25, 80}}, {key(keys::up)}, 25, 80, 14, "1/36", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset(true);
        composed.clear();
        // Comes before page(1) is called, so the page is composed on a terminal that already has
        // its size.
        sizeTerminalPage(c.sizes.front().first, c.sizes.front().second);
        for (const Input& input : c.inputs) {
            if (input.key != 0) {
                headless::pushKey(input.key);
            } else {
                headless::pushMouseReport(input.action, input.row, input.column);
            }
        }
        // Queued behind the inputs, so the Up of the last case has left the stop before the resize
        // arrives.
        for (std::size_t resize = 1; resize < c.sizes.size(); ++resize) {
            headless::pushResize(c.sizes[resize].first, c.sizes[resize].second);
        }
        EXPECT_THROW(readBackScreen(page(1), [](const ReadBackReport& report) { return page(report.rin); }),
                     InputExhausted);
        EXPECT_EQ(composed, c.composed);
        EXPECT_EQ(topRow(), c.top);
        EXPECT_EQ(headless::shownText(c.rows - 2, 1, 5).substr(0, c.lastShown.size()), c.lastShown);
        // The page wrote its prompt on row 24; on a taller terminal it must have moved to the row
        // above the last, and row 24 shows the worksheet.
        EXPECT_EQ(headless::shownText(c.rows - 1, 30, 40), "Hit <Enter>");
        EXPECT_EQ(headless::shownText(c.rows - 1, 43, 57), "Tab - next name");
        EXPECT_EQ(headless::shownText(c.rows, 1, c.columns), std::string(static_cast<std::size_t>(c.columns), ' '));
        for (int row = 1; row <= c.rows; ++row) {
            // Runs only on terminals wider than 80 columns. The assertion ends the test at the
            // first wrong cell instead of reporting thousands.
            for (int column = 81; column <= c.columns; ++column) {
                const Cell cell = headless::shownCell(row, column);
                ASSERT_TRUE(cell.glyph == ' ' && cell.attribute == 0x07) << row << "," << column;
            }
        }
        EXPECT_EQ(videoMemory().cursor.row, c.rows - 1);
        // Just past the prompt, which starts at column 30 and is 11 characters long.
        EXPECT_EQ(videoMemory().cursor.column, 41);
    }
}

// --- The views -----------------------------------------------------------------

// The reports composed and sent, as "w1" (the worksheet of RIN 1), "p11",
// "d2", "r1-2"; each page is the made-up worksheet of its RIN.
std::vector<std::string> reportsComposed;
std::vector<std::string> reportsSent;

std::string reportName(const ReadBackReport& report) {
    // Indexed by the value of ReportKind, so the letters must keep the order of its enumerators.
    const char* letters = "wpdr";
    std::string name = letters[static_cast<int>(report.view)] + std::to_string(report.rin);
    if (report.view == ReportKind::relationship) name += "-" + std::to_string(report.otherRin);
    return name;
}

// Serves as the composer for the view tests: the page is the same made-up one for each view, and
// only the view and the second RIN tell the read-back which report it shows. A link keeps its RIN
// across views, so the first link of "p1" leads to "p11".
ReadBackPage pageOf(const ReadBackReport& report) {
    reportsComposed.push_back(reportName(report));
    ReadBackPage made = page(report.rin);
    made.view = report.view;
    made.otherRin = report.otherRin;
    return made;
}

// The first report is a worksheet or a relationship, and the cases follow how the view is kept,
// changed and restored by the keys.
TEST(ReadBackViewsTest, KeysSwitchTheViewOfThePersonShownAndSendIt) {
    // The bar at the end is the separator put between the two halves of the row when they are
    // compared below.
    const std::string viewKeys = "P/D/W - view  O - output|";
    const std::string tabOnly = viewKeys + "Tab - next name";
    const std::string tabBack = viewKeys + "Tab - next name  Backspace - back";
    const std::string tabEsc = viewKeys + "Tab - next name  Esc - leave";
    const ReadBackReport worksheet{ReportKind::worksheet, 1, 0};
    const ReadBackReport relationship{ReportKind::relationship, 1, 2};
    const struct {
        const char* what;
        ReadBackReport first;
        std::vector<KeyCode> keys;
        bool ends;
        // A report sent with O appears twice, since it is composed again to be shown again: "w1",
        // "w1" for O on the worksheet.
        std::vector<std::string> composed;  // the first page included
        std::vector<std::string> sent;
        int top;
        std::string highlight;
        std::string keysRow;  // row 24 before "Hit <Enter>" and from column 43
    } cases[] = {
        {"the worksheet at its stop, its keys named from the start",
         worksheet,
         {},
         false,
         {"w1"},
         {},
         30,
         "none",
         tabOnly},
        {"P: the pedigree of the person shown, at its first line",
         worksheet,
         {'P'},
         false,
         {"w1", "p1"},
         {},
         0,
         "none",
         tabBack},
        {"p again in the pedigree: nothing", worksheet, {'P', 'p'}, false, {"w1", "p1"}, {}, 0, "none", tabBack},
        {"D then W: the descendants and the worksheet again, each at its first line",
         worksheet,
         {'d', 'W'},
         false,
         {"w1", "d1", "w1"},
         {},
         0,
         "none",
         tabBack},
        {"a name on a chart leads to that person's chart",
         worksheet,
         {'P', keys::tab, keys::enter},
         false,
         {"w1", "p1", "p11"},
         {},
         0,
         "none",
         tabBack},
        {"Backspace goes back through the views, each as it was left",
         worksheet,
         {keys::tab, 'D', keys::tab, keys::enter, keys::backspace, keys::backspace},
         false,
         {"w1", "d1", "d11", "d1", "w1"},
         {},
         2,
         "1:10 x4",
         tabEsc},
        {"O sends the view shown, then shows it again as it was",
         worksheet,
         {'P', keys::tab, 'o'},
         false,
         {"w1", "p1", "p1"},
         {"p1"},
         0,
         "3:10 x4",
         viewKeys + "Tab - next  Bksp - back  Esc - leave"},
        {"O on the worksheet before any other key", worksheet, {'O'}, false, {"w1", "w1"}, {"w1"}, 30, "none", tabOnly},
        {"a relationship names its keys from the start", relationship, {}, false, {"r1-2"}, {}, 30, "none", tabOnly},
        {"its names lead to worksheets, and P to the first person's pedigree",
         relationship,
         {keys::tab, keys::enter, keys::backspace, 'P'},
         false,
         {"r1-2", "w11", "r1-2", "p1"},
         {},
         0,
         "none",
         tabBack},
        {"... and back to the relationship",
         relationship,
         {'P', keys::backspace},
         false,
         {"r1-2", "p1", "r1-2"},
         {},
         30,
         "none",
         tabOnly},
        {"Backspace at the relationship does not end it",
         relationship,
         {keys::backspace},
         false,
         {"r1-2"},
         {},
         30,
         "none",
         tabOnly},
        {"any other key ends it, in a chart too", worksheet, {'P', 'x'}, true, {"w1", "p1"}, {}, 0, "none", tabBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset(true);
        reportsComposed.clear();
        reportsSent.clear();
        for (KeyCode key : c.keys) headless::pushKey(key);
        bool ended = true;
        try {
            // The output clears the screen, as a real one might disturb it, so the checks on top
            // row and highlight pass only if the page was drawn again.
            readBackScreen(pageOf(c.first), pageOf, [](const ReadBackReport& report) {
                reportsSent.push_back(reportName(report));
                clearScreen();
            });
        } catch (const InputExhausted&) {
            ended = false;
        }
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(reportsComposed, c.composed);
        EXPECT_EQ(reportsSent, c.sent);
        EXPECT_EQ(topRow(), c.top);
        EXPECT_EQ(highlighted(), c.highlight);
        EXPECT_EQ(headless::shownText(24, 30, 40), "Hit <Enter>");
        auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
        const std::string before = trimmed(headless::shownText(24, 1, 29));
        const std::string after = trimmed(headless::shownText(24, 43, 80));
        EXPECT_EQ(before + "|" + after, c.keysRow);
    }
}

// Here the read-back must return by itself; if no key ended it, the exception for exhausted input
// would fail the test.
TEST(ReadBackViewsTest, TabOnAChartWithoutLinksDoesNotEndIt) {
    headless::reset(true);
    const PageComposer noLinks = [](const ReadBackReport& report) {
        ReadBackPage made = pageOf(report);
        for (ReadBackName& name : made.names) name.refusal = "RIN 9 is deleted";
        return made;
    };
    headless::pushKeys({'P', keys::tab, keys::shiftTab, 'x'});
    readBackScreen(noLinks({ReportKind::worksheet, 1, 0}), noLinks);
    // Nothing left in the queue means that x was the key that ended it. Had Tab or Shift-Tab done
    // so, the keys after it would still be waiting.
    EXPECT_EQ(headless::pendingEvents(), 0);
    EXPECT_EQ(highlighted(), "none");
}

// With no output passed, O has nothing to send to and counts as any other key, even with a name
// highlighted by the Tab before it. The empty queue shows that O, not Tab, was the end, and the
// single "w1" that nothing was composed again.
TEST(ReadBackViewsTest, WithoutAnOutputOEndsItAsAnyKey) {
    headless::reset(true);
    reportsComposed.clear();
    headless::pushKeys({keys::tab, 'O'});
    readBackScreen(pageOf({ReportKind::worksheet, 1, 0}), pageOf);
    EXPECT_EQ(headless::pendingEvents(), 0);
    EXPECT_EQ(reportsComposed, std::vector<std::string>{"w1"});
}

}  // namespace
