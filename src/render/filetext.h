// The text of a report (document/document.h) in a file, code page 437 or
// UTF-8, written to a destination (output/destination.h) as the pieces come;
// the printer's switches read as line structure.
#pragma once

#include "document/document.h"
#include "output/destination.h"
#include "render/textstructure.h"

#include <string>

enum class TextEncoding { cp437, utf8 };

// The text of a file: code page 437 with CR LF line ends, or UTF-8 (each
// byte of the code page as the glyph the screen shows for it, columns still
// counted in the code page's characters, a name's surname in Unicode
// capitals) with LF; lines never broken. A page
// break is a form feed and a line end. The document's structure stands on
// lines of its own, as wide as the screen's (render/textstructure.h).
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
    TextStructure structure;
};
