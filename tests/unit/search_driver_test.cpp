/*
 * Runs the whole program on queued keys and checks what the search for a starting individual
 * leaves on the screen or in a file. SetUp builds a small database and queues the keys that lead
 * to the search form; each test adds its own keys and then starts the program. Keys must therefore
 * be queued before waitsForInput or runProgram is called. A run that uses up its keys ends in
 * InputExhausted, which freezes the screen at the question being asked, so the screen can be read
 * afterwards.
 */
#include "deleted_refusal.h"
#include "driver/startup.h"
#include "fixture_builder.h"
#include "headless.h"
#include "platform/fatalerror.h"
#include "search/fieldeditor.h"
#include "test_files.h"
#include "ui/console.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Two Webers make a search that goes on after the first is passed over, and Huber one that ends
// after a single offer. Anna's sex D is what the refusal test relies on.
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
    // The tests also call this by hand to start afresh within one test, since GoogleTest runs it
    // only once for each. The reset has to come first, or it would drop the keys queued here.
    void SetUp() override {
        headless::reset(true);
        buildFixture(database.path, family);
        headless::pushKey('4');
        type(database.path);
        headless::pushKey(keys::enter);
        headless::pushKey('2');
    }
    static void type(std::string_view text) { headless::pushText(text); }

    // Runs the program on the queued keys: true when it ends waiting for one.
    static bool waitsForInput() {
        // A normal return of the program gives false without a failure of its own, so callers must
        // assert on the result. A fatal error is recorded with its message and gives false too.
        try {
            runProgram();
        } catch (const InputExhausted&) {
            return true;
        } catch (const FatalError& ended) {
            ADD_FAILURE() << "the program ended: " << ended.message;
        }
        return false;
    }
    static bool identifyMenuShown() { return headless::shownText(10, 29, 56) == "Identify Starting Individual"; }

    TempDir database;
};

TEST_F(SearchDriverTest, AScanThatEndsSaysWhetherAnyoneWasOffered) {
    const struct {
        const char* surname;
        const char* given;
        std::initializer_list<KeyCode> keys;  // from F1 on
        std::string message;
    } cases[] = {
        // Rosa Huber offered and passed over.
        {"huber", "", {keys::f1, 'N', 'Y'}, "No more matches.  Hit <Enter>"},
        // Johann and Anna Weber, both passed over.
        {"weber", "", {keys::f1, 'n', 'y', 'N', 'Y'}, "No more matches.  Hit <Enter>"},
        // Nobody is Johann Huber.
        {"huber", "johann", {keys::f1}, "No match found.  Hit <Enter>"},
    };
    for (const auto& c : cases) {
        const std::string context = std::string(c.surname) + " " + c.given + " " + c.message;
        // Both runs of a case need the same start, because the first run has used up its keys. Tab
        // is sent only when there is a given name to type, so the other cases press F1 in the
        // surname field.
        auto queueSearch = [&] {
            SetUp();
            type(c.surname);
            if (*c.given != '\0') {
                headless::pushKey(keys::tab);
                type(c.given);
            }
            headless::pushKeys(c.keys);
        };
        queueSearch();
        ASSERT_TRUE(waitsForInput()) << context;
        // Nothing of the answered question before it is left standing.
        for (int column = 1; column <= 80; ++column) {
            // Columns count from 1 and the text from 0: the 29 characters of "No more matches.
            // Hit <Enter>" fill columns 1 to 29, and columns 30 to 80 must be blank in the form's
            // colours.
            const bool inMessage = column <= static_cast<int>(c.message.size());
            const Cell cell = headless::shownCell(23, column);
            EXPECT_EQ(cell.glyph, inMessage ? c.message[static_cast<std::size_t>(column - 1)] : ' ')
                << context << " column " << column;
            EXPECT_EQ(cell.attribute, inMessage ? makeAttribute(14, 4) : makeAttribute(7, 1))
                << context << " column " << column;
        }

        // Any key goes back to the menu.
        queueSearch();
        // F2 stands for any key here, although the message asks for Enter.
        headless::pushKey(keys::f2);
        ASSERT_TRUE(waitsForInput()) << context;
        EXPECT_TRUE(identifyMenuShown()) << context;
        EXPECT_EQ(headless::highestShownPage(), 1) << context;
    }
    // The last one offered stays on the form under the message.
    SetUp();
    type("huber");
    headless::pushKeys({keys::f1, 'N', 'Y'});
    ASSERT_TRUE(waitsForInput());
    EXPECT_EQ(headless::shownText(3, 10, 14), "Huber");
}

TEST_F(SearchDriverTest, GivingUpReturnsToTheMenuWithoutAMessage) {
    // The first way quits the form and confirms it; the second searches with a blank form, passes
    // over the person offered and declines to go on.
    for (std::initializer_list<KeyCode> giveUp :
         {std::initializer_list<KeyCode>{keys::f2, 'Y'}, std::initializer_list<KeyCode>{keys::f1, 'N', 'N'}}) {
        SetUp();
        headless::pushKeys(giveUp);
        ASSERT_TRUE(waitsForInput());
        EXPECT_TRUE(identifyMenuShown());
        EXPECT_EQ(headless::shownText(23), std::string(80, ' '));
    }
}

TEST_F(SearchDriverTest, ADeletedIndividualIsRefused) {
    type("weber");
    // N passes over Johann, the first Y goes on to Anna, and the second Y chooses her.
    headless::pushKeys({keys::f1, 'N', 'Y', 'Y'});
    ASSERT_TRUE(waitsForInput());
    EXPECT_TRUE(deletedIndividualRefused());

    SetUp();
    type("weber");
    // The extra x answers the refusal, after which the menu must be back.
    headless::pushKeys({keys::f1, 'N', 'Y', 'Y', 'x'});
    ASSERT_TRUE(waitsForInput());
    EXPECT_TRUE(identifyMenuShown());
}

TEST_F(SearchDriverTest, TheChosenIndividualsWorksheetIsWritten) {
    type("weber");
    // Y takes Johann, the first Weber offered, so no question about going on comes between.
    headless::pushKeys({keys::f1, 'Y', '3'});
    type(database.prefix() + "found.txt");
    headless::pushKeys({keys::enter, 'n', 'x', keys::escape});
    // The run ends the user's own way: runProgram returns.
    runProgram();
    std::vector<std::uint8_t> bytes = readFile(database.prefix() + "found.txt");
    std::string worksheet(bytes.begin(), bytes.end());
    EXPECT_NE(worksheet.find("Worksheet for Johann WEBER"), std::string::npos) << worksheet.substr(0, 80);
    EXPECT_NE(worksheet.find("RIN:"), std::string::npos);
    EXPECT_EQ(headless::highestShownPage(), 1);
}

}  // namespace
