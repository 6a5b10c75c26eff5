// The PC's text-mode video memory: eight pages of 25 x 80 cells, the written
// and the shown page, and the one hardware cursor; beside them the terminal
// page, as large as the terminal, which the program's own screens use in
// place of the PC's pages. The console acts on this memory only; a terminal
// backend shows the shown page.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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

// The page of the program's own screens (the name list, the read-back): as
// large as the terminal, and never smaller than the PC's 80 x 25, so that a
// screen laid out on it needs no other size.
struct TerminalPage {
    int rows = screenRows;
    int columns = screenColumns;
    std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(screenRows * screenColumns));
};

struct VideoMemory {
    std::array<VideoPage, videoPageCount> pages{};
    int writtenPage = 0;
    int shownPage = 0;
    CursorState cursor;
    TerminalPage terminalPage;
    // The terminal page is written and shown in place of the PC's pages;
    // the cursor is then the terminal page's, and otherCursor the PC's.
    bool terminalPageInUse = false;
    CursorState otherCursor;
};

VideoMemory& videoMemory();

// Blank pages in 7 on 0, page 0 written and shown, the cursor at the top
// left; the terminal page keeps its size, blank and not in use.
void resetVideoMemory();

// The cell at a 1-based row and column of a page.
Cell& videoCell(int page, int row, int column);

// The terminal page made as large as a terminal of rows x columns, and 80
// x 25 at the least: the cells it keeps stay, rows and columns it gains are
// blank. The backends call it whenever they learn the terminal's size.
void sizeTerminalPage(int terminalRows, int terminalColumns);

// Switches the console's writes and the display between the PC's pages and
// the terminal page; each keeps its own cursor.
void useTerminalPage(bool use);

// The cells of a page, row after row, and its size.
struct PageCells {
    Cell* cells = nullptr;
    int rows = screenRows;
    int columns = screenColumns;
    // The cell at a 1-based row and column.
    Cell& at(int row, int column) const { return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))]; }
};
// The page written: the written PC page, or the terminal page while in use.
PageCells writtenCells();
// The page shown: the shown PC page, or the terminal page while in use.
PageCells shownCells();
