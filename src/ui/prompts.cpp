#include "ui/prompts.h"

#include "ui/console.h"

void waitAnyKey() { waitKey(); }

char waitForYesOrNo() {
    for (;;) {
        char answer = answerLetter(waitKey());
        if (answer == 'Y' || answer == 'N') return answer;
    }
}

void showMessageUntilKey(int row, int column, std::string_view message) {
    const ColourPair colours = currentColours();
    setColours(highlightColours);
    writeAt(row, column, message);
    setColours(colours);
    waitKey();
}
