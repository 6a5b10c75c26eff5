#include "headless.h"
#include "search/individualform.h"
#include "ui/console.h"

#include <gtest/gtest.h>

namespace {

std::string row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(IndividualFormTest, DrawsTwentyOneRowsAndClearsTheRest) {
    headless::reset();
    setColours(7, 1);
    locate(25, 1);
    writeText("F1 - Search");
    drawIndividualForm();

    const std::string places1 = "Place1:                            Place2:";
    const std::string places2 = "Place3:                            Place4:";
    const std::string expected[21] = {
        "                              Individual Search",
        std::string(79, '='),
        "Surname:                   Given1:                   Sex:",
        "Given2:                    Given3:                   Title:",
        std::string(79, '-'),
        "Birth date:", places1, places2, std::string(79, '-'),
        "Christening date:", places1, places2, std::string(79, '-'),
        "Death date:", places1, places2, std::string(79, '-'),
        "Burial date:", places1, places2,
        std::string(79, '='),
    };
    for (int r = 1; r <= 21; ++r) EXPECT_EQ(headless::shownText(r), row(expected[r - 1])) << r;
    for (int r = 22; r <= 25; ++r) EXPECT_EQ(headless::shownText(r), std::string(80, ' ')) << r;
    EXPECT_EQ(headless::shownCell(25, 1).attribute, makeAttribute(7, 1));
    EXPECT_EQ(cursorRow(), 22);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(currentColours().foreground, 7);
    EXPECT_EQ(currentColours().background, 1);
}

TEST(IndividualFormTest, EveryValueStartsTwoColumnsRightOfItsLabelsColon) {
    headless::reset();
    drawIndividualForm();
    for (const FormField& field : individualFormFields) {
        EXPECT_EQ(headless::shownText(field.valueRow, field.valueColumn - 2, field.valueColumn - 1), ": ")
            << field.name;
    }
}

} // namespace
