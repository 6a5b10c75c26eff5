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

void ScreenTextRenderer::add(const DocumentPiece& piece) {
    if (hasText(piece.kind)) {
        if (piece.kind == PieceKind::title) inTitle = true;
        if (piece.kind == PieceKind::name && !inTitle && !piece.text.empty()) {
            const TextCell cell = nextTextCell();
            while (!written.empty() && written.front().row < rowsNoLongerKept()) written.pop_front();
            written.push_back(
                {scrolledRowCount() + cell.row - 1, cell.column, static_cast<int>(piece.text.size()), piece.rin, ""});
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
    const std::int64_t dropped = rowsNoLongerKept();
    scrolledOff = stopScrollRecording();
    names.clear();
    for (ReadBackName& name : written) {
        if (name.row < dropped) continue;
        name.row -= dropped;
        names.push_back(std::move(name));
    }
    written.clear();
}
