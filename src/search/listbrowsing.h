// What the lists on the screen (the name list, the findings) answer alike:
// the keys that move the bar or edit the typed filter, and the wheel and the
// pointer over the rows.
#pragma once

#include "platform/keyboard.h"

#include <optional>
#include <string>

// Where a list stands, as its caller keeps it: the typed filter (code page
// 437), the bar's entry and the first entry shown.
struct ListPlace {
    std::string& filter;
    int& bar;
    int& top;
};

// The bar on the entry to, within count entries, and the listRows shown
// moved as far as it takes to show it.
void moveListBar(ListPlace place, int to, int count, int listRows);

enum class ListKeyAnswer {
    notForTheList,  // none of the list's own keys
    moved,          // the bar or the rows shown moved
    filterChanged,  // a character typed or rubbed out: the entries are to be filtered again
};

// The arrows, the pages, Home and End move the bar; Backspace rubs out the
// filter's last character, and a character typed (of no more than
// filterLength - 1) is added to it with the bar back on the first entry.
ListKeyAnswer answerListKey(ListPlace place, KeyCode key, int count, int listRows, int filterLength);

// The wheel and the pointer over a list shown from topRow: motion and
// presses from before the list are not for it.
class ListPointer {
public:
    ListPointer();
    // A wheel notch moves the bar three entries, the pointer moved onto an
    // entry puts the bar there; the entry a left press puts the bar on, if
    // one was pressed.
    std::optional<int> answer(ListPlace place, int topRow, int count, int listRows);

private:
    int pointerRow = 0;
    int pointerColumn = 0;
    int wheelCount = 0;
};
