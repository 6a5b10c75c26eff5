// The screen's text of a report (document/document.h): the pieces written
// to the console as they come, and the rows that scroll off kept for reading
// the report back (ui/scrollback.h).
#pragma once

#include "document/document.h"
#include "render/textstructure.h"
#include "ui/console.h"
#include "ui/scrollback.h"

#include <deque>
#include <vector>

// The console, at the cursor in the colours in force, wrapping at column 80;
// a column stop on a row already past it goes on on the next row, and a page
// break is a line end. While the renderer is at work the rows that scroll
// off the top are kept, for reading the report back at its closing prompt
// (ui/scrollback.h), and so is where each name stands on them, but the one
// in the title, whose report it is. The document's structure stands on lines
// of its own (render/textstructure.h), 80 columns wide, its names recorded
// as the others are.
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
    // Where the next name stands, kept for reading the report back.
    void recordName(int length, std::int32_t rin);
    void writeStructure(const std::vector<TextLine>& lines);

    bool inTitle = false;
    TextStructure structure;
    // The names so far, their rows counted from the first row the report
    // wrote on: the oldest go when their rows are no longer kept.
    std::deque<ReadBackName> written;
};
