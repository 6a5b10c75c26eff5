// The findings of the check of a database on the screen, as the name list
// shows its people: a filter line that narrows them to the people the name
// list's typing leaves, one finding a row (the person, the check, the
// message cut at the page's edge) with a bar, and Enter or a click takes the
// person under it.
#pragma once

#include "search/databasecheck.h"
#include "search/namelist.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the findings list shows, kept by the caller from one showing to the
// next: the typed filter (code page 437), the bar's row among those left and
// the first row shown.
struct FindingListView {
    std::string filter;
    int bar = 0;
    int top = 0;
};

// Runs the list of findings (in RIN order) about the people of list until
// Enter or a click takes the person of a finding (their RIN), or Esc gives
// up (nothing). A finding about no person (0) is left only by no filter.
std::optional<std::int32_t> pickFromFindings(const DatabaseFindings& findings, const NameList& list,
                                             FindingListView& view);
