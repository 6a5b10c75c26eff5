// The keys the lists on the screen share: the bar kept within the entries
// and the rows shown around it, a page at a time, and the filter's typing.
#include "search/listbrowsing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListBrowsing, KeysMoveTheBarWithinTheEntriesAndTheRowsShownWithIt) {
    // 50 entries, 20 rows shown.
    const struct {
        int bar;
        int top;
        KeyCode key;
        int barAfter;
        int topAfter;
    } cases[] = {
        {0, 0, keys::up, 0, 0},            // not above the first
        {19, 0, keys::down, 20, 1},        // the rows follow the bar down
        {5, 0, keys::pageDown, 25, 20},    // a page on
        {40, 30, keys::pageDown, 49, 30},  // the last page stays whole
        {25, 20, keys::pageUp, 5, 0},     {3, 0, keys::pageUp, 0, 0},
        {10, 5, keys::end, 49, 30},       {49, 30, keys::home, 0, 0},
    };
    for (const auto& one : cases) {
        std::string filter;
        int bar = one.bar;
        int top = one.top;
        EXPECT_EQ(answerListKey({filter, bar, top}, one.key, 50, 20, 70), ListKeyAnswer::moved) << one.key;
        EXPECT_EQ(bar, one.barAfter) << one.key << " from " << one.bar;
        EXPECT_EQ(top, one.topAfter) << one.key << " from " << one.bar;
    }
    // No entries: the bar stays on the first row.
    std::string filter;
    int bar = 0;
    int top = 0;
    answerListKey({filter, bar, top}, keys::end, 0, 20, 70);
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(top, 0);
}

TEST(ListBrowsing, TypingEditsTheFilterUpToItsLengthAndPutsTheBarOnTheFirstEntry) {
    std::string filter = "ab";
    int bar = 30;
    int top = 20;
    const ListPlace place{filter, bar, top};
    EXPECT_EQ(answerListKey(place, 'c', 50, 20, 4), ListKeyAnswer::filterChanged);
    EXPECT_EQ(filter, "abc");
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(top, 0);
    // Full: no more is taken, and the bar stays where it is.
    bar = 7;
    EXPECT_EQ(answerListKey(place, 'd', 50, 20, 4), ListKeyAnswer::moved);
    EXPECT_EQ(filter, "abc");
    EXPECT_EQ(bar, 7);
    EXPECT_EQ(answerListKey(place, keys::backspace, 50, 20, 4), ListKeyAnswer::filterChanged);
    EXPECT_EQ(filter, "ab");
    EXPECT_EQ(bar, 7);
    filter.clear();
    EXPECT_EQ(answerListKey(place, keys::backspace, 50, 20, 4), ListKeyAnswer::moved);
    // Keys of the screens' own (Esc, Enter, the function keys) are not the list's.
    EXPECT_EQ(answerListKey(place, keys::escape, 50, 20, 4), ListKeyAnswer::notForTheList);
    EXPECT_EQ(answerListKey(place, keys::f5, 50, 20, 4), ListKeyAnswer::notForTheList);
}

}  // namespace
