// The PC's text-mode video memory: eight pages of 25 x 80 cells, the written
// and the shown page, and the one hardware cursor. The console acts on this
// memory only; a terminal backend shows the shown page.
#pragma once

#include <array>
#include <cstdint>

constexpr int screenRows = 25;
constexpr int screenColumns = 80;
constexpr int videoPageCount = 8;

// A cell: a code page 437 byte and a colour attribute, foreground in the low
// four bits and background in the next three, as in PC video memory.
struct Cell {
    std::uint8_t glyph = ' ';
    std::uint8_t attribute = 0x07;
};

constexpr std::uint8_t makeAttribute(int foreground, int background) {
    return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4));
}
constexpr int attributeForeground(std::uint8_t attribute) { return attribute & 0x0F; }
constexpr int attributeBackground(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

using VideoPage = std::array<Cell, screenRows * screenColumns>;

// Scan lines 0 (top) to 7 (bottom) of a character cell.
struct CursorState {
    int row = 1;
    int column = 1;
    bool visible = true;
    int startLine = 6;
    int stopLine = 7;
};

struct VideoMemory {
    std::array<VideoPage, videoPageCount> pages{};
    int writtenPage = 0;
    int shownPage = 0;
    CursorState cursor;
};

VideoMemory& videoMemory();

// Blank pages in 7 on 0, page 0 written and shown, the cursor at the top left.
void resetVideoMemory();

// The cell at a 1-based row and column of a page.
Cell& videoCell(int page, int row, int column);
