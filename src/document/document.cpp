/*
 * Builds one DocumentPiece for each word a composer calls and hands it to the add of whichever
 * sink is being written to. The words go through put, which returns the sink so that calls can be
 * chained. A piece only borrows its texts and drawing, so ReportDocument copies them on arrival
 * and lends its copies out again in renderTo. Nothing here checks the order or nesting of pieces;
 * that is up to the composer.
 */
#include "document/document.h"

#include <utility>

// True only for text that runs along a line. The pieces sectionStart, tableColumn and fact carry
// text as well but answer false, so a renderer has to handle them by their kind.
bool hasText(PieceKind kind) {
    switch (kind) {
    case PieceKind::title:
    case PieceKind::heading:
    case PieceKind::label:
    case PieceKind::value:
    case PieceKind::name:
    case PieceKind::notesLine: return true;
    case PieceKind::column:
    case PieceKind::lineEnd:
    case PieceKind::condensedOn:
    case PieceKind::condensedOffLine:
    case PieceKind::pageBreak:
    case PieceKind::sectionStart:
    case PieceKind::sectionEnd:
    case PieceKind::tableStart:
    case PieceKind::tableColumn:
    case PieceKind::rowStart:
    case PieceKind::cell:
    case PieceKind::rowEnd:
    case PieceKind::tableEnd:
    case PieceKind::fact:
    case PieceKind::drawing: break;
    }
    return false;
}

// The text stays a view of the caller's characters, which must outlive the piece. Date, place,
// drawing and capitals keep their defaults; the words that need them set them afterwards.
DocumentPiece pieceOf(PieceKind kind, std::string_view text, std::int32_t rin, int column) {
    DocumentPiece piece;
    piece.kind = kind;
    piece.text = text;
    piece.rin = rin;
    piece.column = column;
    return piece;
}

DocumentSink& DocumentSink::put(const DocumentPiece& piece) {
    add(piece);
    return *this;
}

DocumentSink& DocumentSink::title(std::string_view text) { return put(pieceOf(PieceKind::title, text)); }

DocumentSink& DocumentSink::heading(std::string_view text) { return put(pieceOf(PieceKind::heading, text)); }

DocumentSink& DocumentSink::label(std::string_view text) { return put(pieceOf(PieceKind::label, text)); }

DocumentSink& DocumentSink::value(std::string_view text) { return put(pieceOf(PieceKind::value, text)); }

DocumentSink& DocumentSink::name(std::string_view text, std::int32_t rin, std::size_t capitalsFrom,
                                 std::size_t capitalsTo) {
    // The capitals' bounds are byte offsets into text and are passed on unchecked; left at
    // noCapitals, they mark no part of the name.
    DocumentPiece piece = pieceOf(PieceKind::name, text, rin);
    piece.capitalsFrom = capitalsFrom;
    piece.capitalsTo = capitalsTo;
    return put(piece);
}

DocumentSink& DocumentSink::notesLine(std::string_view text) { return put(pieceOf(PieceKind::notesLine, text)); }

DocumentSink& DocumentSink::column(int column) { return put(pieceOf(PieceKind::column, {}, 0, column)); }

DocumentSink& DocumentSink::lineEnd() { return put(pieceOf(PieceKind::lineEnd)); }

DocumentSink& DocumentSink::condensedOn() { return put(pieceOf(PieceKind::condensedOn)); }

DocumentSink& DocumentSink::condensedOffLine() { return put(pieceOf(PieceKind::condensedOffLine)); }

DocumentSink& DocumentSink::pageBreak() { return put(pieceOf(PieceKind::pageBreak)); }

DocumentSink& DocumentSink::sectionStart(std::string_view heading) {
    return put(pieceOf(PieceKind::sectionStart, heading));
}

DocumentSink& DocumentSink::sectionEnd() { return put(pieceOf(PieceKind::sectionEnd)); }

// The count travels in the column field: tableStart(3) gives a piece with column 3, which here is
// no position on the line.
DocumentSink& DocumentSink::tableStart(int columns) { return put(pieceOf(PieceKind::tableStart, {}, 0, columns)); }

DocumentSink& DocumentSink::tableColumn(std::string_view heading) {
    return put(pieceOf(PieceKind::tableColumn, heading));
}

DocumentSink& DocumentSink::rowStart() { return put(pieceOf(PieceKind::rowStart)); }

DocumentSink& DocumentSink::cell() { return put(pieceOf(PieceKind::cell)); }

DocumentSink& DocumentSink::rowEnd() { return put(pieceOf(PieceKind::rowEnd)); }

DocumentSink& DocumentSink::tableEnd() { return put(pieceOf(PieceKind::tableEnd)); }

DocumentSink& DocumentSink::fact(std::string_view label, std::string_view date, std::string_view place) {
    // The label goes into text, while date and place have fields of their own, so a sink can lay
    // out the three separately.
    DocumentPiece piece = pieceOf(PieceKind::fact, label);
    piece.date = date;
    piece.place = place;
    return put(piece);
}

DocumentSink& DocumentSink::drawing(const ChartDrawing& chart) {
    DocumentPiece piece = pieceOf(PieceKind::drawing);
    // Only the address is stored, so the chart must live until add returns.
    piece.drawing = &chart;
    return put(piece);
}

void ReportDocument::add(const DocumentPiece& piece) {
    // The values follow the order of Piece's members. Swapping rin with column, or capitalsFrom
    // with capitalsTo, would still compile, so a member added or moved there must be matched here.
    Piece kept{piece.kind,   std::string(piece.text), piece.rin,
               piece.column, std::string(piece.date), std::string(piece.place),
               nullptr,      piece.capitalsFrom,      piece.capitalsTo};
    // The chart is copied because the writer's own may be gone after this call. Copies of the
    // document then share this one constant drawing.
    if (piece.drawing != nullptr) kept.drawing = std::make_shared<const ChartDrawing>(*piece.drawing);
    pieces.push_back(std::move(kept));
}

// The sink must not be this same document: its add would grow pieces during the loop and
// invalidate the iteration. The views passed on point into the kept strings, so a sink that needs
// them later has to copy them.
void ReportDocument::renderTo(DocumentSink& sink) const {
    for (const Piece& piece : pieces) {
        // This list follows DocumentPiece's member order, and a piece without a drawing passes on
        // a null pointer.
        sink.add({piece.kind, piece.text, piece.rin, piece.column, piece.date, piece.place, piece.drawing.get(),
                  piece.capitalsFrom, piece.capitalsTo});
    }
}
