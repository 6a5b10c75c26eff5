#include "driver/startup.h"

#include "driver/identify.h"
#include "platform/terminal.h"
#include "ui/console.h"
#include "ui/moussubs.h"

namespace {

const DriverMenu locationMenu{" Where is the PAF database located? ",
                              driverChoices({"1.  A:", "2.  B:", "3.  C:\\PAF\\DATA", "4.  Other"}), 11};

} // namespace

std::vector<std::string> driverChoices(std::initializer_list<const char*> texts) {
    constexpr std::size_t choiceLength = 35;
    std::vector<std::string> choices;
    for (const char* text : texts) {
        std::string choice = text;
        choice.resize(choiceLength, ' ');
        choices.push_back(choice);
    }
    return choices;
}

std::string buildMenuHint() { return " <Character> \x18 \x19 \x11\xC4\xD9 or use mouse "; }

int showDriverMenu(DriverState& state, const DriverMenu& menu) {
    state.windowParams.top = static_cast<std::int16_t>(menu.top);
    state.windowParams.left = static_cast<std::int16_t>(38 - static_cast<int>(menu.title.size()) / 2);
    state.windowParams.choice = 1;
    PickMenu(state.windowParams, menu.choices, menu.title, state.menuHint);
    return state.windowParams.choice;
}

void showTitleScreen(DriverState& state) {
    initScreen();
    setColours(7, 0);
    clearScreen();
    const std::string shade(80, '\xB2');
    for (int line = 0; line < 24; ++line) writeLine(shade);

    setColours(14);
    const std::string name = " * Kinscribe * ";
    writeAt(6, static_cast<int>(80 - name.size()) / 2 + 1, name);
    writeAt(7, 31, " *     for     * ");
    writeAt(8, 25, " Personal Ancestral File (tm) ");
    writeAt(20, 12, "Personal Ancestral File and PAF are registered trademarks");
    writeAt(21, 21, "of the Corporation of the President of");
    writeAt(22, 16, "The Church of Jesus Christ of Latter-Day Saints");

    setColours(7, 0);
    mouseReset();
    state.menuHint = buildMenuHint();
    state.windowParams = WindowParams{};
}

void chooseDatabaseLocation(DriverState& state) {
    switch (showDriverMenu(state, locationMenu)) {
    case 1: state.databaseDir = "A:"; break;
    case 2: state.databaseDir = "B:"; break;
    case 3: state.databaseDir = "C:\\PAF\\DATA\\"; break;
    default: {
        locate(18, 25);
        std::string location = readLine("Location of PAF database: ");
        if (location.empty() || location.back() != '\\') location += '\\';
        state.databaseDir = location;
        setColours(normalColours);
        writeAt(18, 25, std::string(80, ' '));
        break;
    }
    }
}

void runProgram() {
    DriverState state;
    showTitleScreen(state);
    chooseDatabaseLocation(state);
    closeWindow();
    state.counts = readDatabaseCounts(state.databaseDir);
    while (identifyIndividual(state)) {
    }
    endProgram(0, "");
}
