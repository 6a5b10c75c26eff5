// How the program refuses a deleted individual once the user has taken one (by
// RIN or from a search): the message on the message row and the record's
// sex, the deleted mark, still on the form above it. One check for every test
// of the refusal, on the headless screen; the end-to-end tests have theirs in
// e2e_flows.h.
#pragma once

#include "headless.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

inline const std::string deletedIndividualMessage = "Individual record is deleted.  Hit <Enter>";

// Row 23: the message in 14 on 4 and nothing after it, in 7 on 1; the form's
// sex field (row 3, column 59) "D".
inline testing::AssertionResult deletedIndividualRefused() {
    for (int column = 1; column <= screenColumns; ++column) {
        const auto at = static_cast<std::size_t>(column - 1);
        const bool inMessage = at < deletedIndividualMessage.size();
        const Cell cell = headless::shownCell(23, column);
        const auto glyph = static_cast<std::uint8_t>(inMessage ? deletedIndividualMessage[at] : ' ');
        const std::uint8_t attribute = inMessage ? makeAttribute(14, 4) : makeAttribute(7, 1);
        if (cell.glyph != glyph || cell.attribute != attribute) {
            return testing::AssertionFailure()
                   << "row 23 column " << column << ": \"" << headless::shownText(23) << "\"";
        }
    }
    if (headless::shownText(3, 59, 59) != "D") {
        return testing::AssertionFailure() << "the sex shown is \"" << headless::shownText(3, 59, 59) << "\"";
    }
    return testing::AssertionSuccess();
}
