/*
 * Builds the program's simple prompts on the console's key waits and colours.
 */
#include "ui/prompts.h"

#include "ui/console.h"

void waitAnyKey() { waitKey(); }

char waitForYesOrNo() {
    // The wait returns the key as typed, so it is converted again: y gives Y.
    return answerLetter(waitKeyWhere([](KeyCode key) {
        const char letter = answerLetter(key);
        return letter == 'Y' || letter == 'N';
    }));
}

void showMessageUntilKey(int row, int column, std::string_view message) {
    const ColourPair colours = currentColours();
    setColours(highlightColours);
    writeAt(row, column, message);
    setColours(colours);
    waitKey();
}
