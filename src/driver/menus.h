// The program's three menus (the database location, the identify menu and
// the output), their choice texts and their caption, and how the driver
// shows them.
#pragma once

#include "driver/runstate.h"

#include <initializer_list>
#include <string>
#include <vector>

// A pick menu of the driver: its question, its choices and its top row.
struct DriverMenu {
    std::string title;
    std::vector<std::string> choices;
    int top;
    KeyCode otherKey = 0;  // a key besides the choices that ends the pick (otherKeyChoice)
};

// Choice texts as the menus show them: each filled with blanks to 35 characters.
std::vector<std::string> driverChoices(std::initializer_list<const char*> texts);

// The caption under every menu: " <Character> ", the arrows, the Enter glyph,
// " or use mouse ".
std::string buildMenuHint();

// Shows one of the driver's menus on the page above the shown one and
// returns the choice (1 to 4, -1 for Esc, or otherKeyChoice for the menu's
// other key); the menu stays on screen.
int showDriverMenu(DriverState& state, const DriverMenu& menu);

extern const DriverMenu locationMenu;
extern const DriverMenu identifyMenu;
extern const DriverMenu outputMenu;
