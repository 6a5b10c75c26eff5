#include "ui/prompts.h"

#include "ui/console.h"
#include "ui/screenloop.h"

namespace {

// The yes/no question: done at Y or N, whatever the case.
class YesNoScreen final : public Screen {
public:
    void draw() override {}
    bool answer(const InputEvent& event) override {
        if (event.kind != InputKind::key) return false;
        const char letter = answerLetter(event.key);
        if (letter != 'Y' && letter != 'N') return false;
        answerGiven = letter;
        return true;
    }
    char answerGiven = 0;
};

}  // namespace

void waitAnyKey() { waitKey(); }

char waitForYesOrNo() {
    YesNoScreen screen;
    runScreen(screen);
    return screen.answerGiven;
}

void showMessageUntilKey(int row, int column, std::string_view message) {
    const ColourPair colours = currentColours();
    setColours(highlightColours);
    writeAt(row, column, message);
    setColours(colours);
    waitKey();
}
