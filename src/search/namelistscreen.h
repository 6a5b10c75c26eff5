// The name list on the screen: a filter line that narrows the list at every
// key, the list with its bar, the count of matches; the keys, the wheel and
// the pointer move the bar, and Enter or a click takes the person under it.
#pragma once

#include "search/namelist.h"

#include <cstdint>
#include <optional>
#include <string>

// What the list shows, kept by the caller from one showing to the next: the
// typed filter (code page 437), the bar's entry among the matches and the
// first entry shown.
struct NameListView {
    std::string filter;
    int bar = 0;
    int top = 0;
};

// Runs the list until Enter or a click takes a person (its RIN) or Esc gives
// up (nothing). The screen is drawn whole, in the program's colours.
std::optional<std::int32_t> pickFromNameList(const NameList& list, NameListView& view);
