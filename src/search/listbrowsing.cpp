/*
 * Turns keys, the wheel and the pointer into changes of a list's bar, first row and filter.
 * ListPlace holds references, so a change made through a copy of it reaches the caller's own
 * values. After filterChanged the caller has to filter again and pass the new count.
 */
#include "search/listbrowsing.h"

#include "platform/mousedriver.h"
#include "ui/mouserequests.h"

#include <algorithm>

namespace {

constexpr int wheelEntries = 3;  // a wheel notch, as the read-back scrolls

// The entry shown on a screen row, or -1.
int entryAt(const ListPlace& place, int row, int topRow, int count, int listRows) {
    // With top 10 and topRow 3, row 5 shows entry 12. Rows below the end of a short list give
    // count or more, and so -1.
    const int index = place.top + row - topRow;
    const bool onList = row >= topRow && row < topRow + listRows;
    return onList && index < count ? index : -1;
}

}  // namespace

// With 20 rows and top 0, a bar sent to 25 makes top 6, the least move that shows it. An empty
// list gives 0 for both. listRows must be at least 1, or the second clamp's bounds cross.
void moveListBar(ListPlace place, int to, int count, int listRows) {
    const int last = count - 1;
    place.bar = std::clamp(to, 0, std::max(last, 0));
    place.top = std::clamp(place.top, std::max(place.bar - listRows + 1, 0), place.bar);
}

ListKeyAnswer answerListKey(ListPlace place, KeyCode key, int count, int listRows, int filterLength) {
    switch (key) {
    case keys::up: moveListBar(place, place.bar - 1, count, listRows); break;
    case keys::down: moveListBar(place, place.bar + 1, count, listRows); break;
    case keys::pageUp:
        // The rows move first so that the bar keeps its screen row: with 20 rows, top 40 and bar
        // 45 become 20 and 25.
        place.top = std::max(place.top - listRows, 0);
        moveListBar(place, place.bar - listRows, count, listRows);
        break;
    case keys::pageDown:
        place.top = std::min(place.top + listRows, std::max(count - listRows, 0));
        moveListBar(place, place.bar + listRows, count, listRows);
        break;
    case keys::home: moveListBar(place, 0, count, listRows); break;
    case keys::end: moveListBar(place, count, count, listRows); break;
    case keys::backspace:
        if (place.filter.empty()) return ListKeyAnswer::moved;
        place.filter.pop_back();
        return ListKeyAnswer::filterChanged;
    default:
        if (key < 32 || key > 255) return ListKeyAnswer::notForTheList;
        // A full filter swallows the character, and nothing needs filtering again.
        if (static_cast<int>(place.filter.size()) >= filterLength - 1) return ListKeyAnswer::moved;
        place.filter += static_cast<char>(key);
        place.bar = 0;
        place.top = 0;
        return ListKeyAnswer::filterChanged;
    }
    return ListKeyAnswer::moved;
}

ListPointer::ListPointer() {
    const MouseButtons pointer = forgetEarlierMouseInput();
    pointerRow = pointer.y;
    pointerColumn = pointer.x;
}

std::optional<int> ListPointer::answer(ListPlace place, int topRow, int count, int listRows) {
    wheelCount += mouseMotion().vertical;
    const int notches = wheelCount / mickeysPerWheelNotch;
    // The part of a notch left over stays for the next call, so slow turns add up.
    wheelCount -= notches * mickeysPerWheelNotch;
    if (notches != 0) moveListBar(place, place.bar + notches * wheelEntries, count, listRows);
    const MouseButtons pointer = mouseButtons();
    if (pointer.y != pointerRow || pointer.x != pointerColumn) {
        pointerRow = pointer.y;
        pointerColumn = pointer.x;
        // Only a pointer that has moved takes the bar, so one at rest does not undo the keys or
        // the wheel. The entry is already in view, so top can stay.
        if (const int under = entryAt(place, pointerRow, topRow, count, listRows); under >= 0) place.bar = under;
    }
    if (const MousePresses presses = mouseLeftPresses(); presses.count > 0) {
        if (const int under = entryAt(place, presses.y, topRow, count, listRows); under >= 0) {
            place.bar = under;
            return under;
        }
    }
    return std::nullopt;
}
