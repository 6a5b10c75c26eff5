/*
 * Turns a report's pieces into plain text as they arrive, for the console, a printer's byte stream
 * or a file. The printer's and the file's renderers build one piece's bytes in a buffer, hand them
 * over at the end of add and clear it, so that between calls they carry on only the place in the
 * line. The screen's renderer writes straight to the console and notes where each name lands.
 * Those notes are usable only after finish, which turns their rows into places among the rows
 * still kept.
 */
#include "render/textformats.h"

#include "platform/codepage.h"

#include <algorithm>

// --- The screen --------------------------------------------------------------

namespace {

// The rows scrolled off that are no longer kept.
std::int64_t rowsNoLongerKept() {
    // The limit is made signed before the subtraction, so a report shorter than it gives 0 and not
    // a huge number.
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
            // The cell has to be asked for before writeText moves the cursor. Rows scrolled off
            // count too: with 10 gone and cell.row 3 the name is noted on row 12, which stays
            // right however far the screen scrolls later.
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
        // Row 0 becomes the oldest row kept: with 5 rows dropped, a name noted on row 7 moves to
        // row 2.
        name.row -= dropped;
        names.push_back(std::move(name));
    }
    written.clear();
}

// --- The printer's stream ----------------------------------------------------

namespace {

constexpr const char* crLf = "\r\n";

}  // namespace

PrinterStreamRenderer::PrinterStreamRenderer(int& lineWidth, ByteDestination& out) : lineWidth(lineWidth), out(out) {}

void PrinterStreamRenderer::add(const DocumentPiece& piece) {
    auto lineEnd = [this] {
        bytes += crLf;
        nextColumn = 1;
    };
    auto text = [&](std::string_view characters) {
        for (char byte : characters) {
            // The break comes before the byte that doesn't fit, not after the last that does: 80
            // bytes at width 80 followed by a line end make one line, with no blank one after it.
            if (nextColumn > lineWidth) lineEnd();
            bytes += byte;
            ++nextColumn;
        }
    };
    if (hasText(piece.kind)) text(piece.text);
    switch (piece.kind) {
    case PieceKind::column: {
        int target = padTargetColumn(piece.column, lineWidth);
        // A stop already passed is reached on the next line: at column 35 with target 30, a line
        // end and then 29 blanks.
        if (nextColumn > target) lineEnd();
        if (nextColumn < target) text(std::string(static_cast<std::size_t>(target - nextColumn), ' '));
        break;
    }
    case PieceKind::lineEnd: lineEnd(); break;
    case PieceKind::condensedOn:
        bytes += "\x0F\x1B\x4E\x04";
        lineWidth = printerCondensedWidth;
        break;
    case PieceKind::condensedOffLine:
        // No carriage return: the line before has ended already.
        bytes += "\x12\x0A";
        nextColumn = 1;
        break;
    case PieceKind::pageBreak:
        bytes += "\x12\x0C";
        lineEnd();
        break;
    default: break;
    }
    out.write(bytes);
    bytes.clear();
}

void PrinterStreamRenderer::finish() { pageBreak(); }

// --- The file's text -----------------------------------------------------------

FileTextRenderer::FileTextRenderer(TextEncoding encoding, ByteDestination& out)
    : utf8(encoding == TextEncoding::utf8), out(out) {}

void FileTextRenderer::endLine() {
    bytes += utf8 ? "\n" : crLf;
    nextColumn = 1;
}

void FileTextRenderer::add(const DocumentPiece& piece) {
    auto text = [this](std::string_view characters) {
        if (utf8) {
            appendCp437GlyphsAsUtf8(bytes, characters);
        } else {
            bytes.append(characters);
        }
        // Counted from the code page's characters, not from bytes, which UTF-8 may have grown to
        // two or three for one glyph.
        nextColumn += static_cast<int>(characters.size());
    };
    if (hasText(piece.kind)) text(piece.text);
    switch (piece.kind) {
    case PieceKind::column:
        if (nextColumn > piece.column) endLine();
        if (nextColumn < piece.column) text(std::string(static_cast<std::size_t>(piece.column - nextColumn), ' '));
        break;
    case PieceKind::lineEnd:
    case PieceKind::condensedOffLine: endLine(); break;
    case PieceKind::pageBreak:
        // The form feed as it is, not as a glyph.
        bytes += '\x0C';
        endLine();
        break;
    default: break;
    }
    out.write(bytes);
    bytes.clear();
}
