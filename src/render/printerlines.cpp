/*
 * Turns a report's line pieces into calls on a PrinterMoves, keeping count of the column so that
 * lines break at the run's width. Texts and the spaces of a column stop both pass through text(),
 * which does the breaking. The width is a reference, so the change at condensed print also holds
 * for whoever shares it.
 */
#include "render/printerlines.h"

#include "ui/console.h"

#include <algorithm>
#include <string>

void PrinterLines::lineEnd() {
    printer.lineEnd();
    nextColumn = 1;
}

void PrinterLines::text(std::string_view characters, bool inCapitals) {
    while (!characters.empty()) {
        // The break waits for a character that needs the room: a text that just fills the line
        // leaves nextColumn at lineWidth + 1, and a line end after it gives no empty line.
        if (nextColumn > lineWidth) lineEnd();
        std::size_t room = static_cast<std::size_t>(lineWidth - nextColumn + 1);
        std::size_t taken = std::min(room, characters.size());
        if (inCapitals) {
            printer.capitals(characters.substr(0, taken));
        } else {
            printer.text(characters.substr(0, taken));
        }
        nextColumn += static_cast<int>(taken);
        characters.remove_prefix(taken);
    }
}

void PrinterLines::add(const DocumentPiece& piece) {
    if (hasText(piece.kind)) {
        // Clamped so that from <= to <= size: the three parts then cover the text once and substr
        // cannot throw.
        const std::size_t capitalsTo = std::min(piece.capitalsTo, piece.text.size());
        const std::size_t capitalsFrom = std::min(piece.capitalsFrom, capitalsTo);
        text(piece.text.substr(0, capitalsFrom));
        text(piece.text.substr(capitalsFrom, capitalsTo - capitalsFrom), true);
        text(piece.text.substr(capitalsTo));
    }
    switch (piece.kind) {
    case PieceKind::column: {
        int target = padTargetColumn(piece.column, lineWidth);
        if (nextColumn > target) lineEnd();
        if (nextColumn < target) text(std::string(static_cast<std::size_t>(target - nextColumn), ' '));
        break;
    }
    case PieceKind::lineEnd: lineEnd(); break;
    case PieceKind::condensedOn:
        printer.condensedOn();
        lineWidth = printerCondensedWidth;
        break;
    case PieceKind::condensedOffLine:
        printer.condensedOffLine();
        nextColumn = 1;
        break;
    case PieceKind::pageBreak:
        printer.pageBreak();
        nextColumn = 1;
        break;
    default: break;
    }
}
