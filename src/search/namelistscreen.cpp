#include "search/namelistscreen.h"

#include "database/datefield.h"
#include "database/names.h"
#include "platform/codepage.h"
#include "platform/keyboard.h"
#include "search/listbrowsing.h"
#include "ui/console.h"
#include "ui/screenloop.h"

#include <algorithm>
#include <string_view>

namespace {

// --- Where the list stands ----------------------------------------------------
// The list fills the terminal page, as large as the terminal (80 x 25 at the
// least): the filter line on row 1, the column headings on row 2 over a rule
// on row 3, the list from row 4 to the third row from the bottom (rows 4 to
// 23 of 25), the count of matches on the row below it and the keys on the
// last row: the whole page, which the list draws every cell of.
constexpr int nameFilterRow = 1;
constexpr int nameFilterColumn = 10;  // after "Find:" and four blanks
// What the filter line takes on 80 columns: the row from its column, less
// the cursor's cell; it takes no more on a wider page, so that a filter
// typed there still fits when the page is 80 columns again.
constexpr int nameFilterLength = screenColumns - nameFilterColumn;
constexpr int nameHeadingRow = 2;
constexpr int nameRuleRow = 3;
constexpr int nameListTopRow = 4;
// The columns on 80: a surname is at most 16 characters, so the given
// names begin two blanks after it; three given names (up to 50 characters
// with their blanks) are cut at 26 and a title (up to 16) at 14, two blanks
// after each, so that "1819-1901" (9), the sex and a RIN of up to five
// digits fit after them, a blank before the sex and the RIN, to column 80.
// A wider page gives the given names its columns, up to their 50, and the
// columns after them move right as far.
constexpr int nameSurnameColumn = 2;
constexpr int nameGivenColumn = 20;
constexpr int nameGivenWidth = 26;
constexpr int nameGivenWidest = 50;
constexpr int nameTitleColumn = 48;
constexpr int nameTitleWidth = 14;
constexpr int nameYearsColumn = 64;
constexpr int nameSexColumn = 74;
constexpr int nameRinColumn = 76;  // right-aligned in five columns, to 80
constexpr int nameRinWidth = 5;

// The rows and columns of the list on a page of the given size.
struct NameListLayout {
    int columns = screenColumns;
    int listRows = 20;  // rows 4 to 23 on 25
    int countRow = 24;  // below the list
    int keysRow = 25;   // the last
    int widened = 0;    // the columns the given names gain: those after them move so far
    int givenWidth() const { return nameGivenWidth + widened; }
    int titleColumn() const { return nameTitleColumn + widened; }
};

NameListLayout layoutFor(int rows, int columns) {
    NameListLayout layout;
    layout.columns = columns;
    layout.keysRow = rows;
    layout.countRow = rows - 1;
    layout.listRows = layout.countRow - nameListTopRow;
    layout.widened = std::clamp(columns - screenColumns, 0, nameGivenWidest - nameGivenWidth);
    return layout;
}
// "Enter - Worksheet" at column 1 and "Esc - Back" three blanks after it,
// as the search form spaces its keys, "F4 - Kin" and "F5 - Check" three
// blanks after each; then, three blanks on, what the filter takes besides
// names, in the 23 columns left (to 80).
constexpr int nameWorksheetKeyColumn = 1;
constexpr int nameBackKeyColumn = 21;
constexpr int nameRelationshipKeyColumn = 34;
constexpr int nameCheckKeyColumn = 45;
constexpr int nameFilterFormsColumn = 58;
constexpr std::string_view nameFilterForms = "1840-1850 ~soundex #RIN";
// The person F4 marked: a pointer in the blank column before the surname,
// and "Marked: " with the name on row 24 after the count, which is at most
// " 2147483647 of 2147483647 match" (31 columns), and two blanks.
constexpr int nameMarkColumn = 1;
constexpr int nameMarkNoteColumn = 34;

// Cuts a longer text as well as filling a shorter one, which keeps the columns in line under long
// names.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// The mark before a marked person's surname: a pointer.
constexpr char markGlyph = '\x10';

// One entry's row, the whole width of the page.
std::string entryRow(const NameListEntry& entry, bool marked, const NameListLayout& layout) {
    std::string row(static_cast<std::size_t>(nameSurnameColumn - 1), ' ');
    if (marked) row[nameMarkColumn - 1] = markGlyph;
    row += padded(cp437UpperCase(entry.surname), static_cast<std::size_t>(nameGivenColumn - nameSurnameColumn));
    row += padded(entry.givenNames.substr(0, static_cast<std::size_t>(layout.givenWidth())),
                  static_cast<std::size_t>(layout.titleColumn() - nameGivenColumn));
    row += padded(entry.title.substr(0, static_cast<std::size_t>(nameTitleWidth)),
                  static_cast<std::size_t>(nameYearsColumn - nameTitleColumn));
    row += padded(yearsText(entry.birthYear, entry.deathYear, YearsForm::lettered),
                  static_cast<std::size_t>(nameSexColumn - nameYearsColumn));
    row += padded(std::string(1, entry.sex), static_cast<std::size_t>(nameRinColumn - nameSexColumn));
    std::string rin = std::to_string(entry.rin);
    row += std::string(static_cast<std::size_t>(nameRinWidth) - std::min(rin.size(), std::size_t{5}), ' ') + rin;
    return padded(std::move(row), static_cast<std::size_t>(layout.columns));
}

class NameListScreen final : public Screen {
public:
    NameListScreen(const NameList& list, NameListView& view) : list(list), view(view) { refilter(); }

    // The frame again whenever the page is not the size it was drawn at: at
    // the start and after a resize.
    void draw() override {
        useWholeTerminal(true);
        if (pageRows() != layout.keysRow || pageColumns() != layout.columns || !framed) {
            layout = layoutFor(pageRows(), pageColumns());
            // A taller page shows the entries above rather than blank rows below.
            view.top = std::min(view.top, std::max(static_cast<int>(matches.size()) - layout.listRows, 0));
            moveBar(view.bar);
            drawFrame();
            framed = true;
        }
        setColours(normalColours);
        std::string filterText = padded(view.filter, static_cast<std::size_t>(layout.columns - nameFilterColumn));
        writeAt(nameFilterRow, nameFilterColumn, filterText);
        for (int row = 0; row < layout.listRows; ++row) {
            int index = view.top + row;
            bool shown = index < static_cast<int>(matches.size());
            setColours(shown && index == view.bar ? highlightColours : normalColours);
            const NameListEntry* entry = shown ? &list.entries[matches[static_cast<std::size_t>(index)]] : nullptr;
            writeAt(nameListTopRow + row, 1,
                    entry ? entryRow(*entry, entry->rin == view.marked, layout)
                          : std::string(static_cast<std::size_t>(layout.columns), ' '));
        }
        setColours(normalColours);
        std::string count =
            padded(" " + std::to_string(matches.size()) + " of " + std::to_string(list.entries.size()) + " match",
                   static_cast<std::size_t>(nameMarkNoteColumn - 1));
        writeAt(layout.countRow, 1, padded(count + markNote(), static_cast<std::size_t>(layout.columns)));
        locate(nameFilterRow, nameFilterColumn + static_cast<int>(view.filter.size()), 1);
    }

    bool answer(const InputEvent& event) override {
        if (event.kind == InputKind::key) return answerKey(event.key);
        if (event.kind == InputKind::mouse) return answerMouse();
        return false;
    }

    std::optional<NameListChoice> chosen;

private:
    void drawFrame() {
        setColours(normalColours);
        clearScreen();
        writeAt(nameFilterRow, 1, "Find:");
        std::string heading(static_cast<std::size_t>(nameSurnameColumn - 1), ' ');
        heading += padded("Surname", static_cast<std::size_t>(nameGivenColumn - nameSurnameColumn));
        heading += padded("Given names", static_cast<std::size_t>(layout.titleColumn() - nameGivenColumn));
        heading += padded("Title", static_cast<std::size_t>(nameYearsColumn - nameTitleColumn));
        // "Sex" ends over the sex letter, "RIN" over the RIN's last digits.
        heading += padded("Years", static_cast<std::size_t>(nameSexColumn - 2 - nameYearsColumn));
        heading += padded("Sex", static_cast<std::size_t>(nameRinColumn + nameRinWidth - 3 - (nameSexColumn - 2)));
        heading += "RIN";
        writeAt(nameHeadingRow, 1, heading);
        writeAt(nameRuleRow, 1, std::string(static_cast<std::size_t>(layout.columns), '\xC4'));
        setColours(highlightColours);
        writeAt(layout.keysRow, nameWorksheetKeyColumn, "Enter - Worksheet");
        writeAt(layout.keysRow, nameBackKeyColumn, "Esc - Back");
        writeAt(layout.keysRow, nameRelationshipKeyColumn, "F4 - Kin");
        writeAt(layout.keysRow, nameCheckKeyColumn, "F5 - Check");
        writeAt(layout.keysRow, nameFilterFormsColumn, nameFilterForms);
        setColours(normalColours);
    }

    // The count's row names the person marked, cut at the row's end.
    std::string markNote() const {
        if (view.marked == 0) return "";
        const auto entry = std::find_if(list.entries.begin(), list.entries.end(),
                                        [this](const NameListEntry& listed) { return listed.rin == view.marked; });
        if (entry == list.entries.end()) return "";
        std::string name = entry->givenNames;
        if (!entry->surname.empty()) name += (name.empty() ? "" : " ") + cp437UpperCase(entry->surname);
        name = nameWithTitle(std::move(name), entry->title);
        return ("Marked: " + name).substr(0, static_cast<std::size_t>(layout.columns - nameMarkNoteColumn + 1));
    }

    // F4: the person under the bar marked, unmarked, or taken with the one
    // marked.
    bool mark() {
        // With no matches the bar stands at 0 but there is nobody under it.
        if (view.bar >= static_cast<int>(matches.size())) return false;
        const std::int32_t rin = list.entries[matches[static_cast<std::size_t>(view.bar)]].rin;
        if (view.marked == 0) {
            view.marked = rin;
            return false;
        }
        if (view.marked == rin) {
            view.marked = 0;
            return false;
        }
        // The mark itself stays in the view, so it is still there when the list is shown again.
        chosen = NameListChoice{rin, view.marked};
        return true;
    }

    void refilter() {
        filterNameListAsTyped(list, view.filter, matches);
        moveBar(view.bar);
    }

    ListPlace place() { return {view.filter, view.bar, view.top}; }

    void moveBar(int to) { moveListBar(place(), to, static_cast<int>(matches.size()), layout.listRows); }

    bool take() {
        if (view.bar >= static_cast<int>(matches.size())) return false;
        // The 0 for the marked person tells the caller that a worksheet is wanted, not a
        // relationship.
        chosen = NameListChoice{list.entries[matches[static_cast<std::size_t>(view.bar)]].rin, 0};
        return true;
    }

    bool answerKey(KeyCode key) {
        switch (key) {
        case keys::escape: return true;
        case keys::enter: return take();
        case keys::f4: return mark();
        case keys::f5: chosen = NameListChoice{0, 0, true}; return true;
        default:
            if (answerListKey(place(), key, static_cast<int>(matches.size()), layout.listRows, nameFilterLength) ==
                ListKeyAnswer::filterChanged) {
                refilter();
            }
        }
        return false;
    }

    bool answerMouse() {
        return pointer.answer(place(), nameListTopRow, static_cast<int>(matches.size()), layout.listRows) && take();
    }

    const NameList& list;
    NameListView& view;
    NameListLayout layout;
    bool framed = false;
    std::vector<std::size_t> matches;
    ListPointer pointer;  // motion and presses from before the list are not for it
};

}  // namespace

std::optional<NameListChoice> pickFromNameList(const NameList& list, NameListView& view) {
    // A letter the code page lacks (Ô of CÔTÉ) is typed as the nearest it
    // holds while the list is shown, and matched so, not dropped.
    const SearchTypingScope typing;
    NameListScreen screen(list, view);
    runScreen(screen);
    useWholeTerminal(false);
    return screen.chosen;
}
