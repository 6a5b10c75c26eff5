#include "document/document.h"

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
    case PieceKind::pageBreak: break;
    }
    return false;
}

DocumentSink& DocumentSink::put(const DocumentPiece& piece) {
    add(piece);
    return *this;
}

DocumentSink& DocumentSink::title(std::string_view text) { return put({PieceKind::title, text}); }

DocumentSink& DocumentSink::heading(std::string_view text) { return put({PieceKind::heading, text}); }

DocumentSink& DocumentSink::label(std::string_view text) { return put({PieceKind::label, text}); }

DocumentSink& DocumentSink::value(std::string_view text) { return put({PieceKind::value, text}); }

DocumentSink& DocumentSink::name(std::string_view text, std::int32_t rin) { return put({PieceKind::name, text, rin}); }

DocumentSink& DocumentSink::notesLine(std::string_view text) { return put({PieceKind::notesLine, text}); }

DocumentSink& DocumentSink::column(int column) { return put({PieceKind::column, {}, 0, column}); }

DocumentSink& DocumentSink::lineEnd() { return put({PieceKind::lineEnd, {}}); }

DocumentSink& DocumentSink::condensedOn() { return put({PieceKind::condensedOn, {}}); }

DocumentSink& DocumentSink::condensedOffLine() { return put({PieceKind::condensedOffLine, {}}); }

DocumentSink& DocumentSink::pageBreak() { return put({PieceKind::pageBreak, {}}); }

void ReportDocument::add(const DocumentPiece& piece) {
    pieces.push_back({piece.kind, std::string(piece.text), piece.rin, piece.column});
}

void ReportDocument::renderTo(DocumentSink& sink) const {
    for (const Piece& piece : pieces) sink.add({piece.kind, piece.text, piece.rin, piece.column});
}
