// A report as a small document of its own: a composer (report/worksheet.h)
// writes its pieces, in order, to a document sink, and the sink renders them
// as they come (a renderer of render/) or keeps them (ReportDocument). A
// piece says what it is: a title or a heading, a field's label or value, an
// individual's name with the RIN, a line of notes; a column stop, a line end,
// a page break; the printer's switches between condensed and normal print,
// which the text formats read as line structure; and the structure of a page
// that is more than lines: a section with its heading, a table of columns and
// rows of cells, a fact (a label, a date and a place, each on its own) and a
// chart as a drawing (document/drawing.h). A new format is one more renderer
// of these pieces, a new report one more composer that writes them.
#pragma once

#include "database/names.h"
#include "document/drawing.h"

#include <cstdint>
#include <memory>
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
    // The structure of a page. Each opening piece has its closing one, nested
    // as written; the text formats show them as lines.
    sectionStart,  // text: the section's heading; the pieces to its sectionEnd are its own
    sectionEnd,
    tableStart,   // column: how many columns; a tableColumn follows for each
    tableColumn,  // text: a column's heading (may be empty)
    rowStart,     // a row: a cell a column follows, then rowEnd
    cell,         // a cell begins: the value, name and fact pieces to the next cell or rowEnd are its own
    rowEnd,
    tableEnd,
    fact,     // text: what it is ("Birth"); date and place: each on its own, either may be empty
    drawing,  // drawing: a chart, boxes of lines of text joined by lines
};

// A text with no part in capitals (DocumentPiece::capitalsFrom).
constexpr std::size_t noCapitals = std::string_view::npos;

// A piece as it is written: its text is the writer's until add returns.
struct DocumentPiece {
    PieceKind kind = PieceKind::lineEnd;
    std::string_view text;
    std::int32_t rin = 0;
    int column = 0;
    // A fact's date and place (code page 437, as every text here).
    std::string_view date;
    std::string_view place;
    const ChartDrawing* drawing = nullptr;  // a drawing's, the writer's until add returns
    // A name's surname in capitals: from this byte of its text on (none when
    // past its end). An output of UTF-8 writes it in Unicode capitals, the
    // code page's outputs as the text has it.
    std::size_t capitalsFrom = noCapitals;
    // Where they end (the text's end when past it): a title after the
    // surname keeps its own letters.
    std::size_t capitalsTo = noCapitals;
};

// A piece of the kind with its text, RIN and column, the rest as made.
DocumentPiece pieceOf(PieceKind kind, std::string_view text = {}, std::int32_t rin = 0, int column = 0);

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
    DocumentSink& name(std::string_view text, std::int32_t rin, std::size_t capitalsFrom = noCapitals,
                       std::size_t capitalsTo = noCapitals);
    DocumentSink& name(const ShownName& name, std::int32_t rin) {
        return this->name(name.text, rin, name.capitalsFrom, name.capitalsTo);
    }
    DocumentSink& notesLine(std::string_view text);
    DocumentSink& column(int column);
    DocumentSink& lineEnd();
    DocumentSink& condensedOn();
    DocumentSink& condensedOffLine();
    DocumentSink& pageBreak();
    DocumentSink& sectionStart(std::string_view heading);
    DocumentSink& sectionEnd();
    DocumentSink& tableStart(int columns);
    DocumentSink& tableColumn(std::string_view heading);
    DocumentSink& rowStart();
    DocumentSink& cell();
    DocumentSink& rowEnd();
    DocumentSink& tableEnd();
    DocumentSink& fact(std::string_view label, std::string_view date, std::string_view place);
    DocumentSink& drawing(const ChartDrawing& chart);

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
        std::string date;
        std::string place;
        std::shared_ptr<const ChartDrawing> drawing;  // a copy of the drawing's
        std::size_t capitalsFrom = noCapitals;
        std::size_t capitalsTo = noCapitals;
    };

    void add(const DocumentPiece& piece) override;
    // Every piece, in order, to another sink: a renderer, say.
    void renderTo(DocumentSink& sink) const;

    std::vector<Piece> pieces;
};
