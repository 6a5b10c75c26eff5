#include "search/findinglistscreen.h"

#include "database/names.h"
#include "platform/codepage.h"
#include "platform/keyboard.h"
#include "search/listbrowsing.h"
#include "ui/console.h"
#include "ui/screenloop.h"

#include <algorithm>
#include <string_view>

namespace {

// --- Where the findings stand ------------------------------------------------
// As the name list stands: the filter line on row 1, the headings on row 2
// over a rule on row 3, the findings from row 4 to the third row from the
// bottom, the count below them and the keys on the last row, the whole page.
constexpr int findingFilterRow = 1;
constexpr int findingFilterColumn = 10;  // after "Find:" and four blanks
constexpr int findingFilterLength = screenColumns - findingFilterColumn;
constexpr int findingHeadingRow = 2;
constexpr int findingRuleRow = 3;
constexpr int findingListTopRow = 4;
// The columns on 80: the person's name cut at 22, a RIN of up to five
// digits right-aligned to column 29, the check's name (at most 24
// characters) from 32, and the message from 57 to the page's edge, so that a
// wider page shows more of it.
constexpr int findingNameColumn = 2;
constexpr int findingNameWidth = 22;
constexpr int findingRinColumn = 25;
constexpr int findingRinWidth = 5;
constexpr int findingCheckColumn = 32;
constexpr int findingMessageColumn = 57;
// The keys as the name list spaces them, and what the filter takes besides
// names in the columns left (to 80).
constexpr int findingWorksheetKeyColumn = 1;
constexpr int findingBackKeyColumn = 21;
constexpr int findingFilterFormsColumn = 53;
constexpr std::string_view findingFilterForms = "Type 1840-1850 ~soundex #RIN";

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// The person a finding is about as the name list would say them: the given
// names and the surname in capitals ("" for one the list does not hold).
std::string personName(const NameListEntry* entry) {
    if (entry == nullptr) return "";
    std::string name = entry->givenNames;
    if (!entry->surname.empty()) name += (name.empty() ? "" : " ") + cp437UpperCase(entry->surname);
    return nameWithTitle(std::move(name), entry->title);
}

// A message as the row shows it: without the name and RIN it opens with,
// which the row shows before it, so that the columns left show what was
// found.
std::string_view messageAfterPerson(std::string_view message, std::int32_t rin) {
    const std::string said = "(RIN " + std::to_string(rin) + ")";
    const std::size_t at = message.find(said);
    if (rin <= 0 || at == std::string_view::npos || message.substr(0, at).find('(') != std::string_view::npos) {
        return message;
    }
    message.remove_prefix(at + said.size());
    while (!message.empty() && (message.front() == ':' || message.front() == ',' || message.front() == ' ')) {
        message.remove_prefix(1);
    }
    return message;
}

class FindingListScreen final : public Screen {
public:
    FindingListScreen(const DatabaseFindings& checked, const NameList& list, FindingListView& view)
        : checked(checked), findings(checked.all()), list(list), view(view) {
        for (std::size_t index = 0; index < list.entries.size(); ++index) {
            const std::int32_t rin = list.entries[index].rin;
            if (rin <= 0) continue;
            if (static_cast<std::size_t>(rin) >= entryOfRin.size()) entryOfRin.resize(rin + std::size_t{1}, -1);
            entryOfRin[static_cast<std::size_t>(rin)] = static_cast<std::int64_t>(index);
        }
        refilter();
    }

    void draw() override {
        useWholeTerminal(true);
        if (pageRows() != keysRow || pageColumns() != columns || !framed) {
            keysRow = pageRows();
            columns = pageColumns();
            listRows = keysRow - 1 - findingListTopRow;
            view.top = std::min(view.top, std::max(static_cast<int>(shown.size()) - listRows, 0));
            moveBar(view.bar);
            drawFrame();
            framed = true;
        }
        setColours(normalColours);
        writeAt(findingFilterRow, findingFilterColumn,
                padded(view.filter, static_cast<std::size_t>(columns - findingFilterColumn)));
        for (int row = 0; row < listRows; ++row) {
            const int index = view.top + row;
            const bool onList = index < static_cast<int>(shown.size());
            setColours(onList && index == view.bar ? highlightColours : normalColours);
            std::string text = onList ? findingRow(findings[shown[static_cast<std::size_t>(index)]]) : "";
            if (!onList && row == 0 && findings.empty()) text = " Nothing found.";
            writeAt(findingListTopRow + row, 1, padded(std::move(text), static_cast<std::size_t>(columns)));
        }
        setColours(normalColours);
        writeAt(keysRow - 1, 1,
                padded(" " + std::to_string(shown.size()) + " of " + std::to_string(findings.size()) + " findings",
                       static_cast<std::size_t>(columns)));
        locate(findingFilterRow, findingFilterColumn + static_cast<int>(view.filter.size()), 1);
    }

    bool answer(const InputEvent& event) override {
        if (event.kind == InputKind::key) return answerKey(event.key);
        if (event.kind == InputKind::mouse) return answerMouse();
        return false;
    }

    std::optional<std::int32_t> chosen;

private:
    const NameListEntry* entryOf(std::int32_t rin) const {
        if (rin <= 0 || static_cast<std::size_t>(rin) >= entryOfRin.size()) return nullptr;
        const std::int64_t index = entryOfRin[static_cast<std::size_t>(rin)];
        return index < 0 ? nullptr : &list.entries[static_cast<std::size_t>(index)];
    }

    std::string findingRow(const Finding& finding) const {
        std::string row(static_cast<std::size_t>(findingNameColumn - 1), ' ');
        row += padded(personName(entryOf(finding.rin)).substr(0, static_cast<std::size_t>(findingNameWidth)),
                      static_cast<std::size_t>(findingRinColumn - findingNameColumn));
        const std::string rin = finding.rin > 0 ? std::to_string(finding.rin) : "";
        row += std::string(static_cast<std::size_t>(findingRinWidth) - std::min(rin.size(), std::size_t{5}), ' ');
        row = padded(row + rin, static_cast<std::size_t>(findingCheckColumn - 1));
        row = padded(row + std::string(listedCheck(finding.check).name),
                     static_cast<std::size_t>(findingMessageColumn - 1));
        // Only the rows drawn have their sentences made.
        const std::string message = checked.message(finding);
        return row.append(messageAfterPerson(message, finding.rin));
    }

    void drawFrame() {
        setColours(normalColours);
        clearScreen();
        writeAt(findingFilterRow, 1, "Find:");
        std::string heading = padded(" Person", static_cast<std::size_t>(findingRinColumn + findingRinWidth - 4));
        heading = padded(heading + "RIN", static_cast<std::size_t>(findingCheckColumn - 1));
        heading = padded(heading + "Check", static_cast<std::size_t>(findingMessageColumn - 1)) + "Message";
        writeAt(findingHeadingRow, 1, heading);
        writeAt(findingRuleRow, 1, std::string(static_cast<std::size_t>(columns), '\xC4'));
        setColours(highlightColours);
        writeAt(keysRow, findingWorksheetKeyColumn, "Enter - Worksheet");
        writeAt(keysRow, findingBackKeyColumn, "Esc - Back");
        writeAt(keysRow, findingFilterFormsColumn, findingFilterForms);
        setColours(normalColours);
    }

    // The findings about the people the filter leaves in the name list, in
    // their order; all of them for no filter.
    void refilter() {
        shown.clear();
        if (view.filter.empty()) {
            for (std::size_t index = 0; index < findings.size(); ++index) shown.push_back(index);
        } else {
            filterNameListAsTyped(list, view.filter, matches);
            left.assign(entryOfRin.size(), false);
            for (const std::size_t match : matches) {
                left[static_cast<std::size_t>(list.entries[match].rin)] = true;
            }
            for (std::size_t index = 0; index < findings.size(); ++index) {
                const std::int32_t rin = findings[index].rin;
                if (rin > 0 && static_cast<std::size_t>(rin) < left.size() && left[static_cast<std::size_t>(rin)]) {
                    shown.push_back(index);
                }
            }
        }
        moveBar(view.bar);
    }

    ListPlace place() { return {view.filter, view.bar, view.top}; }

    void moveBar(int to) { moveListBar(place(), to, static_cast<int>(shown.size()), listRows); }

    // The person of the finding under the bar; none for a finding about no
    // one.
    bool take() {
        if (view.bar >= static_cast<int>(shown.size())) return false;
        const std::int32_t rin = findings[shown[static_cast<std::size_t>(view.bar)]].rin;
        if (entryOf(rin) == nullptr) return false;
        chosen = rin;
        return true;
    }

    bool answerKey(KeyCode key) {
        switch (key) {
        case keys::escape: return true;
        case keys::enter: return take();
        default:
            if (answerListKey(place(), key, static_cast<int>(shown.size()), listRows, findingFilterLength) ==
                ListKeyAnswer::filterChanged) {
                refilter();
            }
        }
        return false;
    }

    bool answerMouse() {
        return pointer.answer(place(), findingListTopRow, static_cast<int>(shown.size()), listRows) && take();
    }

    const DatabaseFindings& checked;
    const std::vector<Finding>& findings;
    const NameList& list;
    FindingListView& view;
    std::vector<std::int64_t> entryOfRin;  // by RIN: the list's entry, or -1
    std::vector<std::size_t> shown;        // the findings the filter leaves
    std::vector<std::size_t> matches;      // the name list's entries it leaves
    std::vector<bool> left;                // by RIN: left by the filter
    int keysRow = 25;
    int columns = screenColumns;
    int listRows = 20;
    bool framed = false;
    ListPointer pointer;  // motion and presses from before the list are not for it
};

}  // namespace

std::optional<std::int32_t> pickFromFindings(const DatabaseFindings& findings, const NameList& list,
                                             FindingListView& view) {
    // Typed as at the name list, whose typing it narrows by.
    const SearchTypingScope typing;
    FindingListScreen screen(findings, list, view);
    runScreen(screen);
    useWholeTerminal(false);
    return screen.chosen;
}
