// The pieces of a report (document/document.h) as HTML, for the pages of the
// web site: UTF-8, written through the HTML writer (render/htmlwriter.h) so
// that no text becomes markup, each name a link to the person's page where
// the site has one. A worksheet is a block of lines that wrap on a narrow
// screen; a chart of lines a monospaced block kept as drawn, which scrolls
// sideways where it is wider than the screen. The pieces of structure are
// HTML's own: a section with its heading, a table with its column headings
// and rows of cells, a fact's label, date and place, and a drawn chart as an
// inline SVG picture of boxes and lines, each box's name a link.
#pragma once

#include "document/document.h"
#include "render/htmlwriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class HtmlLayout { worksheet, chart };

// The address of a person's page, relative to the page being written;
// empty where there is no page to link to.
using HtmlLinkOf = std::function<std::string(std::int32_t rin)>;

// Writes the HTML into out as the pieces come: a <div class="sheet"> of one
// <div class="line ..."> a line (a column stop's blanks a <span class="pad">,
// which a narrow screen leaves out) or a <pre class="chart">; a page break
// starts a new block. finish closes the last one.
class HtmlReportRenderer final : public DocumentSink {
public:
    HtmlReportRenderer(HtmlLayout layout, HtmlLinkOf linkOf, std::string& out);
    HtmlReportRenderer(const HtmlReportRenderer&) = delete;
    HtmlReportRenderer& operator=(const HtmlReportRenderer&) = delete;
    void add(const DocumentPiece& piece) override;
    void finish();

private:
    void openBlock();
    void endLine();
    void pad(int blanks);
    void writeName(HtmlWriter& html, const DocumentPiece& piece);
    void structure(const DocumentPiece& piece);
    void closeCell();
    void drawChart(const ChartDrawing& chart);

    HtmlLayout layout;
    HtmlLinkOf linkOf;
    HtmlWriter page;
    bool blockOpen = false;
    // The line being put together (a worksheet's line is written whole, once
    // its kind is known), and where its next character stands.
    std::string line;
    HtmlWriter lineHtml{line};
    static constexpr const char* plainLine = "line";
    const char* lineClass = plainLine;
    int nextColumn = 1;
    // Within a table: its column headings still open, a cell open.
    bool tableHead = false;
    bool cellOpen = false;
    bool inTable = false;
};
