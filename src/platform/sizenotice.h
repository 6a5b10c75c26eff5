// The notice a terminal or console window too small for the 80 x 25 screen
// shows, its words wrapped to the width so that even a narrow one shows the
// size it needs; the same on every system.
#pragma once

#include <string>
#include <vector>

// The notice's lines as a window of columns x rows shows them from its top
// left corner: no more lines than rows, none longer than columns (a size
// stays on one line, cut only where the window is narrower than it).
std::vector<std::string> tooSmallNoticeLines(int columns, int rows);
