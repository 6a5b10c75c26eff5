// The pieces of a report (document/document.h) as HTML, for the pages of the
// web site: UTF-8, every text escaped so that none becomes markup, each
// name a link to the person's page where the site has one. A worksheet is a
// block of lines that wrap on a narrow screen; a chart a monospaced block
// kept as drawn, which scrolls sideways where it is wider than the screen.
#pragma once

#include "document/document.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The text (UTF-8) with &, <, >, " and ' as character references.
void appendHtmlEscaped(std::string& out, std::string_view utf8Text);
// Code page 437 text as UTF-8, each byte as the glyph the screen shows for
// it, escaped.
void appendCp437AsHtml(std::string& out, std::string_view cp437Text);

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

    HtmlLayout layout;
    HtmlLinkOf linkOf;
    std::string& out;
    bool blockOpen = false;
    // The line being put together (a worksheet's line is written whole, once
    // its kind is known), and where its next character stands.
    std::string line;
    const char* lineKind = "";
    int nextColumn = 1;
};
