/*
 * Writes a report to the console and notes where its names stand, so that they can be found again
 * among the rows that scrolled off. Rows are counted from the start of the recording, which the
 * constructor begins; finish() ends it and counts them anew from the oldest row kept.
 */
#include "render/screentext.h"

#include <algorithm>

namespace {

// The rows scrolled off that are no longer kept.
std::int64_t rowsNoLongerKept() {
    return std::max<std::int64_t>(0, scrolledRowCount() - static_cast<std::int64_t>(scrollRecordLimit));
}

}  // namespace

ScreenTextRenderer::ScreenTextRenderer() : colours(currentColours()) {
    // Every row of a screen report is kept, so that it can be read back.
    startScrollRecording();
}

void ScreenTextRenderer::recordName(int length, std::int32_t rin) {
    // Asked before the name is written, so this is the cell of its first character. With 10 rows
    // scrolled off and the cell on row 3, the name is noted on row 12, counted from 0.
    const TextCell cell = nextTextCell();
    while (!written.empty() && written.front().row < rowsNoLongerKept()) written.pop_front();
    written.push_back({scrolledRowCount() + cell.row - 1, cell.column, length, rin, ""});
}

void ScreenTextRenderer::writeStructure(const std::vector<TextLine>& lines) {
    if (lines.empty()) return;
    // The structure begins a line of its own.
    if (nextTextCell().column != 1) writeLineEnd();
    inTitle = false;
    for (const TextLine& line : lines) {
        std::size_t at = 0;
        for (const LineName& name : line.names) {
            // Columns here count from 0 and must rise without overlapping, since column - at is
            // unsigned.
            const auto column = static_cast<std::size_t>(name.column);
            writeText(std::string_view(line.text).substr(at, column - at));
            recordName(name.length, name.rin);
            writeText(std::string_view(line.text).substr(column, static_cast<std::size_t>(name.length)));
            at = column + static_cast<std::size_t>(name.length);
        }
        writeText(std::string_view(line.text).substr(at));
        writeLineEnd();
    }
}

void ScreenTextRenderer::add(const DocumentPiece& piece) {
    if (structure.takes(piece)) {
        writeStructure(structure.add(piece, screenColumns));
        return;
    }
    if (hasText(piece.kind)) {
        if (piece.kind == PieceKind::title) inTitle = true;
        if (piece.kind == PieceKind::name && !inTitle && !piece.text.empty()) {
            recordName(static_cast<int>(piece.text.size()), piece.rin);
        }
        writeText(piece.text);
        return;
    }
    switch (piece.kind) {
    case PieceKind::column: padToColumn(piece.column); break;
    case PieceKind::condensedOn: break;
    case PieceKind::lineEnd:
    case PieceKind::condensedOffLine:
    case PieceKind::pageBreak:
        writeLineEnd();
        inTitle = false;
        break;
    default: break;
    }
}

void ScreenTextRenderer::finish() {
    writeStructure(structure.finish(screenColumns));
    // Taken after the last of the structure is written, which may scroll more rows off.
    const std::int64_t dropped = rowsNoLongerKept();
    scrolledOff = stopScrollRecording();
    names.clear();
    for (ReadBackName& name : written) {
        // Names are pruned only when another is recorded, so some may still lie on dropped rows.
        // With 5 rows dropped, row 7 becomes row 2.
        if (name.row < dropped) continue;
        name.row -= dropped;
        names.push_back(std::move(name));
    }
    written.clear();
}
