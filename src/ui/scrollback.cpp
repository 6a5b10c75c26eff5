#include "ui/scrollback.h"

#include "platform/mousedriver.h"
#include "ui/mouserequests.h"
#include "ui/screenlayout.h"
#include "ui/screenloop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The read-back fills the terminal page, as large as the terminal (80 x 25
// at the least): the rows read back from row 1 to the third row from the
// bottom (1 to 23 of 25), the prompt row below them and the page's last row
// as rows 24 and 25 stood on the screen the report was written on. The
// rows are that screen's, 80 columns each; a wider page has blanks after
// them.
constexpr int writtenRows = scrollingRows - 1;  // the report's rows 1 to 23: row 24 holds the prompt
constexpr int rowsBelowView = screenRows - writtenRows;

// The keys of the walk after "Hit <Enter>", each named only where it does
// something: Tab where there are links, Backspace once there is a report to
// go back to, and Esc once Enter opens the name highlighted rather than
// ending the read-back. Each key in full where all fit, else all shortened.
std::string walkKeysNote(bool links, bool back, bool enterOpens) {
    struct Named {
        bool shown;
        std::string_view full;
        std::string_view brief;
    };
    const Named named[] = {
        {links, "Tab - next name", "Tab - next"},
        {back, "Backspace - back", "Bksp - back"},
        {enterOpens, "Esc - leave", "Esc - leave"},
    };
    auto joined = [&named](bool brief) {
        std::string note;
        for (const Named& key : named) {
            if (!key.shown) continue;
            if (!note.empty()) note += "  ";
            note += brief ? key.brief : key.full;
        }
        return note;
    };
    std::string note = joined(false);
    return note.size() <= static_cast<std::size_t>(walkNoteBlanks) ? note : joined(true);
}

// "P/D/W - view  O - output": the reports' keys in their places, and the output's.
std::string viewKeysNote() {
    std::vector<const ReportListing*> keyed;
    for (const ReportListing& report : reportList()) {
        if (report.readBackKey != 0) keyed.push_back(&report);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const ReportListing* a, const ReportListing* b) { return a->readBackKeyPlace < b->readBackKeyPlace; });
    std::string note;
    for (const ReportListing* report : keyed) {
        if (!note.empty()) note += '/';
        note += report->readBackKey;
    }
    return note + " - view  O - output";
}

// The cells of a row lie side by side in video memory: a row of the page
// written (the terminal page, while the read-back is shown), and a row of
// the PC's page the report was written on.
Cell* rowCells(int row) { return &writtenCells().at(row, 1); }
const Cell* writtenRowCells(int row) { return &videoCell(videoMemory().writtenPage, row, 1); }

// A row of 80 cells on a row of the page, blanks after it.
void showRow(int row, const Cell* cells, Cell blank) {
    Cell* shown = rowCells(row);
    std::copy_n(cells, screenColumns, shown);
    std::fill(shown + screenColumns, shown + pageColumns(), blank);
}

// A name's cells, counted along the rows from the first row's first cell.
std::int64_t firstCell(const ReadBackName& name) { return name.row * screenColumns + name.column - 1; }
std::int64_t lastRow(const ReadBackName& name) { return (firstCell(name) + name.length - 1) / screenColumns; }

// Where the walk was on a report when it left it for another.
struct WalkStep {
    ReadBackReport report;
    int top = 0;
    std::optional<std::size_t> highlight;
};

bool isSendKey(KeyCode key) { return key == 'O' || key == 'o'; }

// The view over the rows, moved by the keys and the wheel; any other key
// ends it. The names that are links take the highlight and lead on to other
// reports, and so do the keys of the views.
class ReadBackScreen final : public Screen {
public:
    ReadBackScreen(ReadBackPage page, const PageComposer& compose, const ReportSender& send, ReadBackOpening opening)
        : compose(compose), send(send), linking(static_cast<bool>(compose)) {
        take(std::move(page));
        top = opening == ReadBackOpening::atFirstLine ? 0 : lastTop;
        atStop = opening == ReadBackOpening::atStop;
        chosenTop = top;
        // Motion and clicks from before the prompt are not the user's scrolling.
        const MouseButtons pointer = forgetEarlierMouseInput();
        pointerRow = pointer.y;
        pointerColumn = pointer.x;
    }

    void draw() override {
        useWholeTerminal(true);
        drawOnPage();
    }

    // At the end the PC's screen is left as the read-back would show it
    // there, for the screen that comes next.
    void leaveOnScreen() {
        useWholeTerminal(false);
        shownRows = 0;
        drawOnPage();
    }

    bool answer(const InputEvent& event) override {
        // A resize is answered by the drawing, at the page's new size.
        if (event.kind == InputKind::resize) return false;
        if (event.kind == InputKind::mouse) {
            answerMouse();
        } else if (event.kind == InputKind::key) {
            refusal.clear();
            switch (event.key) {
            case keys::up: --top; break;
            case keys::down: ++top; break;
            case keys::pageUp: top -= viewRows - 1; break;
            case keys::pageDown: top += viewRows - 1; break;
            case keys::home: top = 0; break;
            case keys::end: top = lastTop; break;
            case keys::tab:
            case keys::shiftTab:
                if (links) {
                    moveHighlight(event.key == keys::tab ? 1 : -1);
                } else if (!linking) {
                    return true;
                }
                break;
            case keys::enter:
                if (!highlight) return true;
                follow(*highlight);
                break;
            case keys::backspace:
                if (!history.empty()) {
                    goBack();
                } else if (!linking) {
                    return true;
                }
                break;
            default:
                if (const ReportListing* report = reportOfKey(event.key); report && compose) {
                    switchView(report->kind);
                } else if (isSendKey(event.key) && send) {
                    sendShown();
                } else {
                    return true;
                }
            }
        }
        top = std::clamp(top, 0, lastTop);
        // Where the whole report is in view, the view is at both ends, and
        // stays at the one it was.
        if (lastTop > 0) atStop = top == lastTop;
        chosenTop = top;
        return false;
    }

private:
    // Everything again when the page is not the size it was drawn at: at
    // the start, after a report shown anew and after a resize.
    void drawOnPage() {
        if (pageRows() != shownRows || pageColumns() != shownColumns) {
            shownRows = pageRows();
            shownColumns = pageColumns();
            fitView(shownRows);
            top = atStop ? lastTop : std::clamp(chosenTop, 0, lastTop);
            rowsShown = false;
            promptShown = false;
        }
        if (!rowsShown || top != shownTop || highlight != shownHighlight) {
            showRows();
            if (highlight) paintHighlight(names[*highlight]);
            shownTop = top;
            shownHighlight = highlight;
            rowsShown = true;
        }
        const std::string note = !refusal.empty() ? refusal
                                 : linking        ? walkKeysNote(links, !history.empty(), highlight.has_value())
                                                  : "";
        if (note != shownNote || !promptShown) {
            showNote(note, !refusal.empty());
            shownNote = note;
            promptShown = true;
        }
        // The cursor where it stood on the prompt row, or on the last.
        const int row = promptCursor.row > writtenRows ? promptCursor.row - screenRows + pageRows() : promptCursor.row;
        locate(row, promptCursor.column, promptCursor.visible ? 1 : 0, promptCursor.startLine, promptCursor.stopLine);
    }

    // The report as written on the PC's page, with the rows that scrolled
    // off its top; all of it is drawn anew.
    void take(ReadBackPage page) {
        useWholeTerminal(false);
        rows = std::move(page.rows);
        for (int row = 1; row <= writtenRows; ++row) {
            std::copy_n(writtenRowCells(row), screenColumns, rows.emplace_back().begin());
        }
        names = std::move(page.names);
        // A name on row 24, under the prompt, is not read back.
        std::erase_if(names, [this](const ReadBackName& name) {
            return name.row < 0 || name.row >= static_cast<std::int64_t>(rows.size());
        });
        links = std::any_of(names.begin(), names.end(), [](const ReadBackName& name) { return name.refusal.empty(); });
        shown = {page.view, page.rin, page.otherRin};
        std::copy_n(writtenRowCells(hitEnterRow), screenColumns, promptRow.begin());
        std::copy_n(writtenRowCells(screenRows), screenColumns, lastPageRow.begin());
        // Row 25 is never written by a report: it is blank in the colours
        // the report's screen was cleared in, which the wider rows take.
        blank = Cell{' ', lastPageRow[0].attribute};
        promptCursor = videoMemory().cursor;
        fitView(videoMemory().terminalPage.rows);
        shownRows = 0;
        shownHighlight.reset();
        shownNote.clear();
        promptShown = false;
    }

    // The rows a page of so many rows has room for, and the view of the stop.
    void fitView(int pageRowCount) {
        viewRows = pageRowCount - rowsBelowView;
        lastTop = std::max(static_cast<int>(rows.size()) - viewRows, 0);
    }

    void showRows() {
        for (int row = 1; row <= viewRows; ++row) {
            const auto index = static_cast<std::size_t>(top + row - 1);
            if (index < rows.size()) {
                showRow(row, rows[index].data(), blank);
            } else {
                std::fill_n(rowCells(row), pageColumns(), blank);
            }
        }
    }

    bool isLink(std::size_t name) const { return name < names.size() && names[name].refusal.empty(); }

    // The name under a cell of the rows read back.
    std::optional<std::size_t> nameAt(int row, int column) const {
        if (row < 1 || row > viewRows || column < 1 || column > screenColumns) return std::nullopt;
        const std::int64_t cell = static_cast<std::int64_t>(top + row - 1) * screenColumns + column - 1;
        for (std::size_t name = 0; name < names.size(); ++name) {
            if (cell >= firstCell(names[name]) && cell < firstCell(names[name]) + names[name].length) return name;
        }
        return std::nullopt;
    }

    void paintHighlight(const ReadBackName& name) {
        const std::uint8_t attribute = makeAttribute(highlightColours.foreground, highlightColours.background);
        for (std::int64_t cell = firstCell(name); cell < firstCell(name) + name.length; ++cell) {
            const std::int64_t row = cell / screenColumns - top + 1;
            if (row >= 1 && row <= viewRows)
                rowCells(static_cast<int>(row))[cell % screenColumns].attribute = attribute;
        }
    }

    // The prompt row as the page left it, with the note from its column on,
    // and the view keys before the prompt once the walk has begun; the last
    // row as the page left it.
    void showNote(const std::string& note, bool asMessage) {
        showRow(pageRows(), lastPageRow.data(), blank);
        showRow(pageRows() - 1, promptRow.data(), blank);
        Cell* cells = rowCells(pageRows() - 1);
        const std::uint8_t attribute = asMessage
                                           ? makeAttribute(highlightColours.foreground, highlightColours.background)
                                           : cells[walkNoteColumn - 1].attribute;
        writeNote(cells + walkNoteColumn - 1, note, walkNoteBlanks, attribute);
        if (linking) {
            static const std::string viewKeys = viewKeysNote();
            writeNote(cells + viewKeysColumn - 1, viewKeys, viewKeysBlanks, cells[viewKeysColumn - 1].attribute);
        }
    }

    static void writeNote(Cell* cells, std::string_view note, int room, std::uint8_t attribute) {
        const std::size_t length = std::min(note.size(), static_cast<std::size_t>(room));
        for (std::size_t at = 0; at < length; ++at) cells[at] = Cell{static_cast<std::uint8_t>(note[at]), attribute};
    }

    // The next link after the highlight (or the first), the previous before it
    // (or the last), round at either end; the view moves to show all of it.
    void moveHighlight(int step) {
        byPointer = false;
        const auto count = static_cast<std::int64_t>(names.size());
        std::int64_t at = highlight ? static_cast<std::int64_t>(*highlight) : (step > 0 ? -1 : count);
        do {
            at = (at + step + count) % count;
        } while (!isLink(static_cast<std::size_t>(at)));
        highlight = static_cast<std::size_t>(at);
        const ReadBackName& name = names[*highlight];
        if (name.row < top) top = static_cast<int>(name.row);
        if (lastRow(name) > top + viewRows - 1) top = static_cast<int>(lastRow(name)) - viewRows + 1;
    }

    void answerMouse() {
        wheelCount += mouseMotion().vertical;
        int notches = wheelCount / mickeysPerWheelNotch;
        wheelCount -= notches * mickeysPerWheelNotch;
        top += notches * readBackWheelRows;
        top = std::clamp(top, 0, lastTop);
        // The pointer moved onto a link highlights it; off it again, a
        // highlight it made goes.
        MouseButtons pointer = mouseButtons();
        if (pointer.y != pointerRow || pointer.x != pointerColumn) {
            pointerRow = pointer.y;
            pointerColumn = pointer.x;
            std::optional<std::size_t> under = nameAt(pointerRow, pointerColumn);
            if (under && isLink(*under)) {
                highlight = under;
                byPointer = true;
            } else if (byPointer) {
                highlight.reset();
                byPointer = false;
            }
        }
        // A left click on a link follows it; on a name that is none, says why;
        // anywhere else does nothing.
        if (MousePresses presses = mouseLeftPresses(); presses.count > 0) {
            if (std::optional<std::size_t> under = nameAt(presses.y, presses.x)) {
                if (isLink(*under)) {
                    refusal.clear();
                    follow(*under);
                } else {
                    refusal = names[*under].refusal;
                }
            }
        }
    }

    // A name leads to the report of that person its report's names lead to.
    void follow(std::size_t name) { showAnew({listedReport(shown.view).namesLeadTo, names[name].rin, 0}); }

    void switchView(ReportKind view) {
        if (view != shown.view) showAnew({view, shown.rin, 0});
    }

    // The report written on the PC's page, which the screens of its
    // composing write on.
    ReadBackPage composed(const ReadBackReport& report) {
        useWholeTerminal(false);
        return compose(report);
    }

    // A report shown anew opens at its first line.
    void showAnew(const ReadBackReport& report) {
        history.push_back({shown, top, highlight});
        take(composed(report));
        top = 0;
        atStop = false;
        highlight.reset();
        byPointer = false;
    }

    // The report to the output the user picks, and then on the screen again
    // as it was.
    void sendShown() {
        useWholeTerminal(false);
        send(shown);
        showAgain({shown, top, highlight});
    }

    void goBack() {
        const WalkStep step = history.back();
        history.pop_back();
        showAgain(step);
    }

    void showAgain(const WalkStep& step) {
        take(composed(step.report));
        top = std::clamp(step.top, 0, lastTop);
        atStop = lastTop > 0 && top == lastTop;
        highlight = step.highlight && isLink(*step.highlight) ? step.highlight : std::nullopt;
        byPointer = false;
    }

    const PageComposer& compose;
    const ReportSender& send;
    std::deque<ScreenRow> rows;
    std::vector<ReadBackName> names;
    bool links = false;  // some name is a link
    ReadBackReport shown;
    int viewRows = writtenRows;
    int lastTop = 0;
    int top = 0;
    int shownTop = 0;
    // The view is at the report's stop, and stays there when the page
    // changes its size; otherwise it shows the top row last chosen, as far
    // as the page's size lets it.
    bool atStop = false;
    int chosenTop = 0;
    bool rowsShown = false;  // the rows from top, as the page is now
    int shownRows = 0;       // the size of the page drawn on
    int shownColumns = 0;
    int wheelCount = 0;
    std::optional<std::size_t> highlight;
    std::optional<std::size_t> shownHighlight;
    bool byPointer = false;  // the highlight is the pointer's
    // The names can lead on and the keys switch the view: row 24 names the
    // keys, and neither Backspace nor Tab ends the read-back.
    const bool linking;
    std::string refusal;  // why the name clicked is no link, until the next key
    ScreenRow promptRow{};
    ScreenRow lastPageRow{};
    Cell blank;
    CursorState promptCursor;  // where the cursor stood after the prompt
    std::string shownNote;
    bool promptShown = false;  // row 24 holds the page's prompt with the note
    int pointerRow = 0;
    int pointerColumn = 0;
    std::vector<WalkStep> history;
};

}  // namespace

void readBackScreen(std::deque<ScreenRow> rows) { readBackScreen(ReadBackPage{std::move(rows), {}, 0}, nullptr); }

void readBackScreen(ReadBackPage page, const PageComposer& compose, const ReportSender& send, ReadBackOpening opening) {
    ReadBackScreen screen(std::move(page), compose, send, opening);
    runScreen(screen);
    screen.leaveOnScreen();
}
