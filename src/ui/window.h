// Framed pick-menu windows, each drawn on the display page above the shown
// one, and closeWindow, which steps back down a page.
#pragma once

#include "platform/keyboard.h"

#include <cstdint>
#include <string>
#include <vector>

struct WindowParams {
    std::int16_t edge = 2;  // 0 blank, 1 single line, 2 double line
    std::int16_t top = 1;
    std::int16_t left = 1;
    std::int16_t frameFore = 14;
    std::int16_t frameBack = 7;
    std::int16_t textFore = 0;
    std::int16_t textBack = 7;
    std::int16_t barFore = 15;
    std::int16_t barBack = 0;
    std::int16_t titleFore = 14;
    std::int16_t titleBack = 7;
    std::int16_t captionFore = 14;
    std::int16_t captionBack = 7;
    std::int16_t choice = 1;  // in: where the bar starts; out: the result
};

// Draws the window on the page above the shown one and shows that page;
// returns the width of the widest choice. A window that cannot be drawn (no
// page left, no choices, off the screen, an unknown frame) ends the run.
std::size_t drawWindow(const WindowParams& params, const std::vector<std::string>& choices, const std::string& title,
                       const std::string& caption);

// The choice of a pick ended by the caller's other key.
constexpr std::int16_t otherKeyChoice = -2;

// Draws the window and lets the user pick: choice is then 1 to n, -1 for
// Esc, or otherKeyChoice for otherKey (0: none). The window's page stays
// written and shown.
void PickMenu(WindowParams& params, const std::vector<std::string>& choices, const std::string& title,
              const std::string& caption, KeyCode otherKey = 0);

// Shows the page below the shown one again, when the shown page is above 0.
void closeWindow();

// The key of each choice: the first character of its text (leading blanks
// dropped, a to z upper-cased) that no earlier choice took. False when a text
// runs out first.
bool buildMenuKeys(const std::vector<std::string>& choices, std::string& menuKeys);
