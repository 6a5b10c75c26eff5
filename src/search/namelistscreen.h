// The name list on the screen: a filter line that narrows the list at every
// key, the list with its bar, the count of matches; the keys, the wheel and
// the pointer move the bar, and Enter or a click takes the person under it;
// F4 marks a person, and F4 on another takes the two; F5 asks for the
// findings of the check of the database.
#pragma once

#include "search/namelist.h"

#include <cstdint>
#include <optional>
#include <string>

// What the list shows, kept by the caller from one showing to the next: the
// typed filter (code page 437), the bar's entry among the matches, the
// first entry shown and the person marked (0 for none).
struct NameListView {
    std::string filter;
    int bar = 0;
    int top = 0;
    std::int32_t marked = 0;
};

// What the list gave: a person whose worksheet is wanted, (markedRin not 0)
// how the person is related to the one marked, or (findings) the findings of
// the check of the database.
struct NameListChoice {
    std::int32_t rin = 0;
    std::int32_t markedRin = 0;
    bool findings = false;
};

// Runs the list until Enter or a click takes a person, F4 on a person other
// than the one marked takes the two, F5 asks for the findings, or Esc gives
// up (nothing). F4 with none
// marked marks the person under the bar, and on the one marked unmarks. The
// screen is drawn whole, in the program's colours.
std::optional<NameListChoice> pickFromNameList(const NameList& list, NameListView& view);
