#include "headless.h"
#include "search/fieldeditor.h"
#include "ui/console.h"
#include "ui/inputevent.h"
#include "ui/prompts.h"
#include "ui/screenloop.h"
#include "ui/scrollback.h"
#include "ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One queued input: a key, a wheel notch (+1 down, -1 up), a left click or
// a pointer move at a cell.
struct Input {
    enum class Kind { key, wheel, click, move } kind;
    int value = 0;
    int row = 0;
    int column = 0;
};
Input key(KeyCode code) { return {Input::Kind::key, code}; }
Input wheel(int notches) { return {Input::Kind::wheel, notches}; }
Input click(int row, int column) { return {Input::Kind::click, 0, row, column}; }
Input move(int row, int column) { return {Input::Kind::move, 0, row, column}; }

void push(const std::vector<Input>& inputs) {
    for (const Input& input : inputs) {
        switch (input.kind) {
        case Input::Kind::key: headless::pushKey(static_cast<KeyCode>(input.value)); break;
        case Input::Kind::wheel:
            headless::pushMouseReport(input.value < 0 ? MouseAction::wheelUp : MouseAction::wheelDown, 1, 1);
            break;
        case Input::Kind::click: headless::pushMouseReport(MouseAction::click, input.row, input.column); break;
        case Input::Kind::move: headless::pushMouseReport(MouseAction::move, input.row, input.column); break;
        }
    }
}

// Each mode of the program, run once, its result as text.
std::string anyKey() { return std::to_string(waitKey()); }
std::string yesOrNo() { return std::string(1, waitForYesOrNo()); }
std::string typedLine() { return readLine(""); }
std::string lineOrEscape() { return readLineOrEscape("").value_or("<Esc>"); }

std::string fieldEdit() {
    std::string text = "ab";
    FieldExit exit = FieldExit::next;
    FormEditing editing;
    locate(5, 10);
    editField(text, exit, 17, editing);
    return text + "/" + std::to_string(static_cast<int>(exit));
}

// The location menu: rows 11 to 16, its choices on rows 12 to 15, columns
// 21 to 57.
std::string pick() {
    std::vector<std::string> choices;
    for (const char* text : {"1.  A:", "2.  B:", "3.  C:\\PAF\\DATA", "4.  Other"}) {
        choices.push_back(text);
        choices.back().resize(35, ' ');
    }
    WindowParams params;
    params.top = 11;
    params.left = 20;
    PickMenu(params, choices, " Where is the PAF database located? ", "");
    return std::to_string(params.choice);
}

// The read-back of 30 rows that scrolled off ("r0" to "r29") above the 23
// still on the screen ("s1" to "s23"): the row the view has at its top.
std::string readBack() {
    std::deque<ScreenRow> scrolled(30);
    for (std::size_t row = 0; row < scrolled.size(); ++row) {
        std::string label = "r" + std::to_string(row);
        for (std::size_t at = 0; at < label.size(); ++at)
            scrolled[row][at] = Cell{static_cast<std::uint8_t>(label[at]), 7};
    }
    for (int row = 1; row <= 23; ++row) writeAt(row, 1, "s" + std::to_string(row));
    readBackScreen(std::move(scrolled));
    std::string top = headless::shownText(1, 1, 3);
    return top.substr(0, top.find(' '));
}

TEST(ScreenLoopTest, EachModeAnswersItsEvents) {
    struct Case {
        const char* what;
        std::function<std::string()> run;
        std::vector<Input> inputs;
        std::string result;
        int left = 0;  // inputs the mode did not take
        // Display updates: none, as every input was queued and the loop never
        // waited; the pick menu's one is its window's page being shown.
        int updates = 0;
    };
    const Case cases[] = {
        {"any key: the first key, an extended one too",
         anyKey,
         {click(3, 3), wheel(1), key(keys::f1), key('a')},
         std::to_string(keys::f1),
         1},
        {"yes/no: other keys and the mouse ignored",
         yesOrNo,
         {key('x'), key(keys::enter), click(3, 3), key(keys::f1), key('n')},
         "N"},
        {"yes/no: lower-case y", yesOrNo, {key('y'), key('N')}, "Y", 1},
        {"typed line: mouse reports never typed",
         typedLine,
         {key('a'), click(3, 3), wheel(-1), key('b'), key(keys::backspace), key('c'), key(keys::enter)},
         "ac"},
        {"typed line: Esc ignored", typedLine, {key(keys::escape), key('a'), key(keys::enter)}, "a"},
        {"line or Esc: Esc gives up", lineOrEscape, {key('a'), key(keys::escape), key('b')}, "<Esc>", 1},
        {"field editor: Tab leaves, the mouse ignored",
         fieldEdit,
         {key(keys::end), click(5, 10), key('c'), key(keys::tab)},
         "acb/0"},
        {"field editor: F2", fieldEdit, {move(5, 11), key(keys::f2)}, "ab/-100"},
        {"pick: a wheel notch moves the bar", pick, {wheel(1), key(keys::enter)}, "2", 0, 1},
        {"pick: the pointer moves the bar", pick, {move(14, 40), key(keys::enter)}, "3", 0, 1},
        {"pick: a click takes a choice", pick, {click(15, 40), key('1')}, "4", 1, 1},
        {"pick: a choice's key", pick, {key('3')}, "3", 0, 1},
        {"pick: Esc", pick, {click(3, 3), key(keys::escape)}, "-1", 0, 1},
        {"read-back: Up, then any other key", readBack, {key(keys::up), key(keys::enter)}, "r29"},
        {"read-back: Home", readBack, {key(keys::home), key('x'), key('y')}, "r0", 1},
        {"read-back: a wheel notch, clicks ignored", readBack, {wheel(-1), click(3, 3), key('q')}, "r27"},
        {"read-back: End", readBack, {key(keys::pageUp), key(keys::end), key(keys::f1)}, "s1"},
    };
    for (const Case& c : cases) {
        headless::reset(true);
        push(c.inputs);
        EXPECT_EQ(c.run(), c.result) << c.what;
        EXPECT_EQ(headless::pendingEvents(), c.left) << c.what;
        EXPECT_EQ(headless::displayUpdates(), c.updates) << c.what;
    }
}

// The idle wait comes only when nothing is ready, once, with the display
// brought up to date first; a wait that finds nothing throws on the test
// machine instead of blocking.
TEST(ScreenLoopTest, TheWaitComesOnlyWhenNoEventIsReady) {
    headless::reset(true);
    EXPECT_FALSE(pollInputEvent().has_value());
    headless::pushKey('a');
    headless::pushMouseReport(MouseAction::click, 3, 3);
    headless::pushKey(keys::up);
    const InputEvent events[] = {nextInputEvent(), nextInputEvent(), nextInputEvent()};
    EXPECT_EQ(events[0].kind, InputKind::key);
    EXPECT_EQ(events[0].key, 'a');
    EXPECT_EQ(events[1].kind, InputKind::mouse);
    EXPECT_EQ(events[2].kind, InputKind::key);
    EXPECT_EQ(events[2].key, keys::up);
    EXPECT_EQ(headless::displayUpdates(), 0);

    EXPECT_THROW(nextInputEvent(), InputExhausted);
    EXPECT_EQ(headless::displayUpdates(), 1);
    EXPECT_THROW(waitKey(), InputExhausted);
    EXPECT_EQ(headless::displayUpdates(), 2);
}

// A screen that counts: drawn first and after each answer, done at its
// third key.
class CountingScreen final : public Screen {
public:
    void draw() override { ++draws; }
    bool answer(const InputEvent& event) override {
        ++answers;
        if (event.kind == InputKind::key) ++keysTaken;
        return keysTaken == 3;
    }
    int draws = 0;
    int answers = 0;
    int keysTaken = 0;
};

TEST(ScreenLoopTest, TheLoopDrawsFirstAndAfterEachAnswerUntilTheScreenIsDone) {
    headless::reset(true);
    push({key('a'), wheel(1), key('b'), key('c'), key('d')});
    CountingScreen screen;
    runScreen(screen);
    EXPECT_EQ(screen.answers, 4);
    EXPECT_EQ(screen.draws, 5);
    EXPECT_EQ(headless::pendingEvents(), 1);
}

}  // namespace
