// The sample family in the real terminal: an individual named by RIN is
// shown on the form, accented names as their glyphs, and a deleted record is
// refused.
#include "e2e_flows.h"
#include "fixture_builder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e;

// The sample database built into a scratch folder, the program started
// there, and "1.  A:" chosen.
class SampleDatabase : public ::testing::Test, public ProgramRun {
protected:
    // The database has to be in the folder before the program starts, because choice 1 of the
    // location menu is picked straight afterwards. A fatal failure here makes GoogleTest skip the
    // test body, so the bodies can use session without checking it.
    void SetUp() override {
        buildFixture(folder.path().string(), sampleFamily());
        ASSERT_TRUE(startAtIdentifyMenu());
    }

    // Compares one cell per character, not per byte: "Côté" is six bytes in UTF-8 but takes four
    // cells, columns 10 to 13. Expectations rather than assertions let one run report every cell
    // that differs.
    void expectCells(const Screen& screen, int row, int column, std::string_view text, int foreground, int background) {
        std::vector<std::string> glyphs = utf8Characters(text);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const Cell& cell = screen.at(row, column + static_cast<int>(i));
            EXPECT_EQ(cell.glyph, glyphs[i]) << "row " << row << " column " << column + static_cast<int>(i);
            EXPECT_EQ(cell.foreground, foreground) << "row " << row << " column " << column + static_cast<int>(i);
            EXPECT_EQ(cell.background, background) << "row " << row << " column " << column + static_cast<int>(i);
        }
    }
};

TEST_F(SampleDatabase, KnowRinShowsTheIndividualWithAccentedNames) {
    ASSERT_TRUE(knowRin(*session, "6"));
    ASSERT_TRUE(textAppears(*session, 23, 1, "RIN = 6  Is this the individual? (Y/N)"));
    // One copy serves all the checks below, so they judge the same moment.
    Screen screen = session->lastScreen();
    EXPECT_EQ(screen.text(1, 31, 17), "Individual Search");
    EXPECT_EQ(screen.text(3, 1, 8), "Surname:");
    expectCells(screen, 3, 10, "Côté", 7, 1);
    expectCells(screen, 3, 36, "Marie-Louise", 7, 1);
    expectCells(screen, 3, 59, "F", 7, 1);
    expectCells(screen, 6, 13, " 21 Jul 1829", 7, 1);
    expectCells(screen, 7, 9, "Québec", 7, 1);
    expectCells(screen, 8, 44, "Canada", 7, 1);
    expectCells(screen, 14, 13, " BEF  ___ ____ 1865", 7, 1);
    expectCells(screen, 23, 1, "RIN = 6  Is this the individual? (Y/N)", 14, 4);

    session->typeText("n");
    ASSERT_TRUE(identifyMenuReturns(*session));
}

TEST_F(SampleDatabase, ADeletedRecordIsRefused) {
    ASSERT_TRUE(knowRin(*session, "18"));
    ASSERT_TRUE(textAppears(*session, 23, 1, "RIN = 18  Is this the individual? (Y/N)"));
    // Column 59 of row 3 is the cell where the first test finds the sex "F".
    EXPECT_EQ(session->lastScreen().text(3, 59, 1), "D");
    session->typeText("Y");
    // Left closes the refusal here, so a key other than the Enter named in the message is covered.
    ASSERT_TRUE(e2e::deletedIndividualRefused(*session, "Left"));
}

TEST_F(SampleDatabase, AConfirmedIndividualGoesOnToTheOutputMenu) {
    ASSERT_TRUE(knowRin(*session, "1"));
    ASSERT_TRUE(textAppears(*session, 23, 1, "RIN = 1  Is this the individual? (Y/N)"));
    session->typeText("y");
    ASSERT_TRUE(textShown(*session, "What is the location of the output?"));
    // Escape at the output menu leads back to the identify menu without any output being chosen.
    session->pressKeys({"Escape"});
    ASSERT_TRUE(identifyMenuReturns(*session));
}

}  // namespace
