// The text formats of a report (document/document.h), each a renderer that
// writes the pieces as they come: the screen's text to the console, the
// printer's byte stream and the file's text to a destination
// (output/destination.h). The printer's switches between condensed and
// normal print are the printer's codes in its stream; the screen and the
// file read them as line structure, normal print again as a line end.
#pragma once

#include "document/document.h"
#include "output/destination.h"
#include "ui/console.h"
#include "ui/scrollback.h"

#include <deque>
#include <string>
#include <vector>

constexpr int printerNormalWidth = 80;
constexpr int printerCondensedWidth = 135;

enum class TextEncoding { cp437, utf8 };

// The console, at the cursor in the colours in force, wrapping at column 80;
// a column stop on a row already past it goes on on the next row, and a page
// break is a line end. While the renderer is at work the rows that scroll
// off the top are kept, for reading the report back at its closing prompt
// (ui/scrollback.h), and so is where each name stands on them, but the one
// in the title, whose report it is.
class ScreenTextRenderer final : public DocumentSink {
public:
    ScreenTextRenderer();
    ScreenTextRenderer(const ScreenTextRenderer&) = delete;
    ScreenTextRenderer& operator=(const ScreenTextRenderer&) = delete;
    void add(const DocumentPiece& piece) override;
    // Stops keeping rows; those kept are in scrolledOff, oldest first, and
    // names holds the names on them and on the screen, in the report's order
    // (none said why it is no link yet).
    void finish();

    // The colours in force when the report began, which it is written in.
    const ColourPair colours;
    std::deque<ScreenRow> scrolledOff;
    std::vector<ReadBackName> names;

private:
    bool inTitle = false;
    // The names so far, their rows counted from the first row the report
    // wrote on: the oldest go when their rows are no longer kept.
    std::deque<ReadBackName> written;
};

// The printer's byte stream, code page 437 with CR LF line ends: condensed
// print on is SI and the skip over perforation (ESC N 4), normal print with
// the line end DC2 LF. A line longer than the width goes on on the next
// line, every byte of text counting toward it, the codes not. The width is
// the print run's, which the renderer is given to keep: 80 until the run's
// first condensed print, 135 for the rest of the run, from one report to the
// next. A page break and the finish are normal print, a form feed and a line
// end.
class PrinterStreamRenderer final : public DocumentSink {
public:
    PrinterStreamRenderer(int& lineWidth, ByteDestination& out);
    PrinterStreamRenderer(const PrinterStreamRenderer&) = delete;
    PrinterStreamRenderer& operator=(const PrinterStreamRenderer&) = delete;
    void add(const DocumentPiece& piece) override;
    void finish();

private:
    int& lineWidth;
    ByteDestination& out;
    std::string bytes;   // the piece's, on their way out
    int nextColumn = 1;  // where the next character stands; 1 after a line end
};

// The text of a file: code page 437 with CR LF line ends, or UTF-8 (each
// byte of the code page as the glyph the screen shows for it, columns still
// counted in the code page's characters) with LF; lines never broken. A page
// break is a form feed and a line end.
class FileTextRenderer final : public DocumentSink {
public:
    FileTextRenderer(TextEncoding encoding, ByteDestination& out);
    FileTextRenderer(const FileTextRenderer&) = delete;
    FileTextRenderer& operator=(const FileTextRenderer&) = delete;
    void add(const DocumentPiece& piece) override;

private:
    void endLine();

    bool utf8;
    ByteDestination& out;
    std::string bytes;
    int nextColumn = 1;
};
