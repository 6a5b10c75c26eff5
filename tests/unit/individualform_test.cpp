/*
 * Draws the individual search form on a headless screen and reads the cells back, first with the
 * form blank and then filled from a small database built for the test. Screen, colours and cursor
 * are shared state, so each test resets the screen before it draws. Values are written over a form
 * that has already been drawn, so the labels must be there first and must survive.
 */
#include "database/individual.h"
#include "database/opendatabase.h"
#include "fixture_builder.h"
#include "headless.h"
#include "search/individualform.h"
#include "test_files.h"
#include "ui/console.h"

#include <gtest/gtest.h>

namespace {

// Pads a text to the full 80 columns for comparison with a whole screen row. The text must not be
// longer than 80, as the unsigned subtraction would wrap round to a huge count.
std::string row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(IndividualFormTest, DrawsTwentyOneRowsAndClearsTheRest) {
    headless::reset();
    setColours(7, 1);
    // Something has to stand below the form beforehand, or the check that the rest is cleared
    // would pass on a screen that was blank anyway.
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
        "Birth date:",
        places1,
        places2,
        std::string(79, '-'),
        "Christening date:",
        places1,
        places2,
        std::string(79, '-'),
        "Death date:",
        places1,
        places2,
        std::string(79, '-'),
        "Burial date:",
        places1,
        places2,
        std::string(79, '='),
    };
    for (int r = 1; r <= 21; ++r) EXPECT_EQ(headless::shownText(r), row(expected[r - 1])) << r;
    for (int r = 22; r <= 25; ++r) EXPECT_EQ(headless::shownText(r), std::string(80, ' ')) << r;
    // The cleared rows take the colours set before drawing, and the drawing leaves those colours
    // current.
    EXPECT_EQ(headless::shownCell(25, 1).attribute, makeAttribute(7, 1));
    EXPECT_EQ(cursorRow(), 22);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(currentColours().foreground, 7);
    EXPECT_EQ(currentColours().background, 1);
}

// For the surname the colon is in column 8 and the value starts in column 10, with one blank
// between. A label moved without its field's position, or the reverse, fails here.
TEST(IndividualFormTest, EveryValueStartsTwoColumnsRightOfItsLabelsColon) {
    headless::reset();
    drawIndividualForm();
    for (const FormField& field : individualFormFields) {
        EXPECT_EQ(headless::shownText(field.valueRow, field.valueColumn - 2, field.valueColumn - 1), ": ")
            << field.name;
    }
}

}  // namespace

namespace {

class ShowIndividualTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }
    TempDir folder;
};

TEST_F(ShowIndividualTest, ValuesStandAtTheirPositions) {
    buildFixture(folder.path, R"(
person 1
  surname  Abcdefghijklmnop
  given    Åsa, Maria, Lovisa
  title    Fru
  sex      F
  birth    5 JAN 1850 | Växjö, Kronoberg, Småland, Sverige
  christening 12 JAN 1850 | , Kronoberg
  death    BEF 12 DEC 1901
  burial   | , , , Sverige
# A surname of all 17 bytes, its NUL in the link that follows.
poke NAME2.DAT "Abcdefghijklmnop" @18 bytes 71 00 00
)");
    // These colours differ from the 7 on 1 passed to showIndividual, so the attribute check below
    // can tell a value's colours from the form's.
    setColours(14, 4);
    drawIndividualForm();
    const DirectorySource source(folder.prefix());
    const FamilyNavigator family(source, OpenedDatabase::forTheProgram(folder.prefix()).counts());
    showIndividual(family, 7, 1, family.individual(1));

    struct Value {
        int row, column;
        std::string text;
    };
    // Texts are in code page 437, one byte to a column. The surname's seventeenth letter is the
    // poked byte 71, "q". Months come out in mixed case, and the burial, which has no date, shows
    // underscores.
    const Value values[] = {
        {3, 10, "Abcdefghijklmnopq"},  // all 17 columns, column 27 stays blank
        {3, 36,
         "\x8F"
         "sa"},
        {3, 59, "F"},
        {4, 9, "Maria"},
        {4, 36, "Lovisa"},
        {4, 61, "Fru"},
        {6, 13, " 5 Jan 1850"},
        {7, 9, "V\x84xj\x94"},
        {7, 44, "Kronoberg"},
        {8, 9, "Sm\x86land"},
        {8, 44, "Sverige"},
        {10, 19, " 12 Jan 1850"},
        {11, 44, "Kronoberg"},
        {14, 13, " BEF  12 Dec 1901"},
        {18, 14, " ___ ____ _____"},
        {20, 44, "Sverige"},
    };
    for (const Value& value : values) {
        // The last column is inclusive, hence the minus one: five bytes from column 9 are read
        // from 9 to 13.
        EXPECT_EQ(headless::shownText(value.row, value.column, value.column + static_cast<int>(value.text.size()) - 1),
                  value.text)
            << value.row << "," << value.column;
        EXPECT_EQ(headless::shownCell(value.row, value.column).attribute, makeAttribute(7, 1));
    }
    // The full surname ends in column 26, so the label after it must be untouched.
    EXPECT_EQ(headless::shownText(3, 27, 35), " Given1: ");
    EXPECT_EQ(headless::shownText(11, 9, 30), std::string(22, ' '));  // a place of text number 0
    EXPECT_EQ(cursorRow(), 21);
    EXPECT_EQ(cursorColumn(), 1);
}

}  // namespace
