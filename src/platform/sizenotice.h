// The notice a terminal or console window too small for the 80 x 25 screen
// shows, its words wrapped to the width so that even a narrow one shows the
// size it needs; the same on every system.
#pragma once

#include <string>
#include <vector>

// The notice's lines for a window of columns x rows (a size stays on one line).
std::vector<std::string> tooSmallNoticeLines(int columns, int rows);
