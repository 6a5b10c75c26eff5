#include "driver/startup.h"
#include "fixture_builder.h"
#include "headless.h"
#include "search/fieldeditor.h"
#include "test_files.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const char* const family = R"(
person 1
  surname Weber
  given   Johann
  sex     M
  birth   5 JAN 1850 | Bern
person 2
  surname Weber
  given   Anna
  sex     D
person 3
  surname Huber
  given   Rosa
  sex     F
)";

// The identify loop's "Do not know RIN" branch, run through the whole program.
class SearchDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset(true);
        clearPendingCtrlQ();
        buildFixture(database.path, family);
        headless::pushKey('4');
        type(database.path);
        headless::pushKey(keys::enter);
        headless::pushKey('2');
    }
    static void type(std::string_view text) { headless::pushText(text); }

    // Runs the program on the queued keys: true when it ends waiting for one.
    static bool waitsForInput() {
        try {
            runProgram();
        } catch (const InputExhausted&) {
            return true;
        } catch (const ProgramEnded& ended) {
            ADD_FAILURE() << "the program ended: " << ended.message;
        }
        return false;
    }
    static bool identifyMenuShown() { return headless::shownText(10, 29, 56) == "Identify Starting Individual"; }

    TempDir database;
};

TEST_F(SearchDriverTest, NoMatchIsReported) {
    type("huber");
    headless::pushKeys({keys::f1, 'N', 'Y'});
    ASSERT_TRUE(waitsForInput());
    // Nothing of the answered question before it is left standing.
    EXPECT_EQ(headless::shownText(23), "No match found.  Hit <Enter>" + std::string(52, ' '));
    EXPECT_EQ(headless::shownCell(23, 1).attribute, makeAttribute(14, 4));
    EXPECT_EQ(headless::shownText(3, 10, 14), "Huber");

    // Any key goes back to the menu.
    SetUp();
    type("huber");
    headless::pushKeys({keys::f1, 'N', 'Y', keys::f2});
    ASSERT_TRUE(waitsForInput());
    EXPECT_TRUE(identifyMenuShown());
    EXPECT_EQ(headless::highestShownPage(), 1);
}

TEST_F(SearchDriverTest, GivingUpReturnsToTheMenuWithoutAMessage) {
    for (std::initializer_list<KeyCode> giveUp : {std::initializer_list<KeyCode>{keys::f2, 'Y'},
                                                  std::initializer_list<KeyCode>{keys::f1, 'N', 'N'}}) {
        SetUp();
        headless::pushKeys(giveUp);
        ASSERT_TRUE(waitsForInput());
        EXPECT_TRUE(identifyMenuShown());
        EXPECT_EQ(headless::shownText(23), std::string(80, ' '));
    }
}

TEST_F(SearchDriverTest, ADeletedIndividualIsRefused) {
    type("weber");
    headless::pushKeys({keys::f1, 'N', 'Y', 'Y'});
    ASSERT_TRUE(waitsForInput());
    EXPECT_EQ(headless::shownText(23, 1, 43), "Individual record is deleted.  Hit <Enter> ");
    EXPECT_EQ(headless::shownText(3, 59, 59), "D");

    SetUp();
    type("weber");
    headless::pushKeys({keys::f1, 'N', 'Y', 'Y', 'x'});
    ASSERT_TRUE(waitsForInput());
    EXPECT_TRUE(identifyMenuShown());
}

TEST_F(SearchDriverTest, TheChosenIndividualsWorksheetIsWritten) {
    type("weber");
    headless::pushKeys({keys::f1, 'Y', '3'});
    type(database.prefix() + "found.txt");
    headless::pushKeys({keys::enter, 'n', 'x', keys::escape});
    try {
        runProgram();
        FAIL() << "the program did not end";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitStatus, 0);
    }
    std::vector<std::uint8_t> bytes = readFile(database.prefix() + "found.txt");
    std::string worksheet(bytes.begin(), bytes.end());
    EXPECT_NE(worksheet.find("Worksheet for Johann WEBER"), std::string::npos) << worksheet.substr(0, 80);
    EXPECT_NE(worksheet.find("RIN:"), std::string::npos);
    EXPECT_EQ(headless::highestShownPage(), 1);
}

} // namespace
