/*
 * Holds the driver's menus as data and shows them through one function, which passes position and
 * answer through state.windowParams. The window is left open, so callers close it.
 */
#include "driver/menus.h"

#include "ui/screenlayout.h"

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

// A hex escape runs on while hex digits follow, so a letter from a to f must not come straight
// after one.
std::string buildMenuHint() { return " <Character> \x18 \x19 \x11\xC4\xD9 or use mouse "; }

int showDriverMenu(DriverState& state, const DriverMenu& menu) {
    state.windowParams.top = static_cast<std::int16_t>(menu.top);
    // Centres the menu by its title: 28 characters start 14 columns left of menuCentreColumn. The
    // cast keeps the subtraction signed.
    state.windowParams.left = static_cast<std::int16_t>(menuCentreColumn - static_cast<int>(menu.title.size()) / 2);
    state.windowParams.choice = 1;
    PickMenu(state.windowParams, menu.choices, menu.title, state.menuHint, menu.otherKey);
    return state.windowParams.choice;
}

const DriverMenu locationMenu{" Where is the PAF database located? ",
                              driverChoices({"1.  A:", "2.  B:", "3.  C:\\PAF\\DATA", "4.  Other"}), locationMenuTop};

const DriverMenu identifyMenu{
    "Identify Starting Individual",
    driverChoices({"1.  Know RIN", "2.  Do not know RIN", "3.  Help screen", "4.  Return to System"}), identifyMenuTop,
    keys::f3};

const DriverMenu outputMenu{" What is the location of the output?",
                            driverChoices({"1.  Screen", "2.  Printer", "3.  File", "4.  Cancel"}), outputMenuTop};
