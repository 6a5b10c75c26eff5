// A report as a small document of its own: a composer (report/worksheet.h)
// writes its pieces, in order, to a document sink, and the sink renders them
// as they come (a renderer of render/textformats.h or render/pdfreport.h)
// or keeps them (ReportDocument). A piece says what it is: a title or a
// heading, a field's label or value, an individual's name with the RIN, a
// line of notes; a column stop, a line end, a page break; and the printer's
// switches between condensed and normal print, which the text formats read
// as line structure. A new format is one more renderer of these pieces, a
// new report one more composer that writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class PieceKind : std::uint8_t {
    title,             // text: the report's title, which runs on with the pieces after it to the line end
    heading,           // text: a section's heading ("NOTES:"), on to the line end
    label,             // text: what a field is ("Birth:")
    value,             // text: what the field holds
    name,              // text: an individual's name; rin: the individual's RIN, 0 for none
    notesLine,         // text: one line of an individual's notes
    column,            // column: the next text stands in this column (1 is the first)
    lineEnd,           // the line ends
    condensedOn,       // the printer prints condensed from here on
    condensedOffLine,  // the printer prints normally again, one line on: a line end
    pageBreak,         // the next page begins: between two reports in one document
};

// A piece as it is written: its text is the writer's until add returns.
struct DocumentPiece {
    PieceKind kind = PieceKind::lineEnd;
    std::string_view text;
    std::int32_t rin = 0;
    int column = 0;
};

// Whether the piece's text stands on the line: every piece that has text.
bool hasText(PieceKind kind);

// Where a composer writes a report, piece by piece. The words below each add
// one piece, and can be strung together:
//     report.label("Father: ").name(fatherName, fatherRin).lineEnd();
class DocumentSink {
public:
    virtual ~DocumentSink() = default;
    virtual void add(const DocumentPiece& piece) = 0;

    DocumentSink& title(std::string_view text);
    DocumentSink& heading(std::string_view text);
    DocumentSink& label(std::string_view text);
    DocumentSink& value(std::string_view text);
    DocumentSink& name(std::string_view text, std::int32_t rin);
    DocumentSink& notesLine(std::string_view text);
    DocumentSink& column(int column);
    DocumentSink& lineEnd();
    DocumentSink& condensedOn();
    DocumentSink& condensedOffLine();
    DocumentSink& pageBreak();

protected:
    DocumentSink() = default;
    DocumentSink(const DocumentSink&) = default;
    DocumentSink& operator=(const DocumentSink&) = default;

private:
    DocumentSink& put(const DocumentPiece& piece);
};

// A document kept whole, its texts its own: for the tests, and for what
// needs the pieces after the report is written.
class ReportDocument final : public DocumentSink {
public:
    struct Piece {
        PieceKind kind = PieceKind::lineEnd;
        std::string text;
        std::int32_t rin = 0;
        int column = 0;
    };

    void add(const DocumentPiece& piece) override;
    // Every piece, in order, to another sink: a renderer, say.
    void renderTo(DocumentSink& sink) const;

    std::vector<Piece> pieces;
};
