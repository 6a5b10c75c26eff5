#include "render/htmlreport.h"

#include "platform/codepage.h"

#include <utility>

void appendHtmlEscaped(std::string& out, std::string_view utf8Text) {
    for (char ch : utf8Text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += ch; break;
        }
    }
}

void appendCp437AsHtml(std::string& out, std::string_view cp437Text) {
    // Most texts are plain letters: escaped as they are turned into UTF-8.
    std::string utf8;
    appendCp437GlyphsAsUtf8(utf8, cp437Text);
    appendHtmlEscaped(out, utf8);
}

HtmlReportRenderer::HtmlReportRenderer(HtmlLayout htmlLayout, HtmlLinkOf links, std::string& target)
    : layout(htmlLayout), linkOf(std::move(links)), out(target) {}

void HtmlReportRenderer::openBlock() {
    if (blockOpen) return;
    // A line end straight after <pre> is not part of it: the first line may be blank.
    out += layout == HtmlLayout::chart ? "<pre class=\"chart\">\n" : "<div class=\"sheet\">\n";
    blockOpen = true;
}

void HtmlReportRenderer::endLine() {
    openBlock();
    if (layout == HtmlLayout::chart) {
        out += line;
        out += '\n';
    } else {
        out += "<div class=\"line";
        if (*lineKind != '\0') out.append(" ").append(lineKind);
        out += "\">";
        out += line;
        out += "</div>\n";
    }
    line.clear();
    lineKind = "";
    nextColumn = 1;
}

void HtmlReportRenderer::pad(int blanks) {
    if (blanks <= 0) return;
    nextColumn += blanks;
    if (layout == HtmlLayout::chart) {
        line.append(static_cast<std::size_t>(blanks), ' ');
        return;
    }
    // Between two texts one blank stays where a narrow screen drops the rest;
    // the rest are no-break spaces, which hold their width as blanks do and
    // make no span that reads as empty.
    const bool between = !line.empty();
    if (between) line += ' ';
    if (between && blanks == 1) return;
    line += "<span class=\"pad\">";
    for (int i = between ? 1 : 0; i < blanks; ++i) line += "\u00A0";
    line += "</span>";
}

void HtmlReportRenderer::add(const DocumentPiece& piece) {
    const auto text = [this, &piece] {
        appendCp437AsHtml(line, piece.text);
        nextColumn += static_cast<int>(piece.text.size());
    };
    switch (piece.kind) {
    case PieceKind::title:
        lineKind = "title";
        line += "<span class=\"title\">";
        text();
        line += "</span>";
        break;
    case PieceKind::heading:
        if (*lineKind == '\0') lineKind = "heading";
        line += "<span class=\"heading\">";
        text();
        line += "</span>";
        break;
    case PieceKind::label:
        line += "<span class=\"label\">";
        text();
        line += "</span>";
        break;
    case PieceKind::value: text(); break;
    case PieceKind::notesLine:
        if (*lineKind == '\0') lineKind = "notes";
        text();
        break;
    case PieceKind::name: {
        // A name with no text (no one, a record shown by its links alone) is
        // no element: an empty link leads nowhere one can see.
        if (piece.text.empty()) break;
        const std::string address = piece.rin != 0 ? linkOf(piece.rin) : std::string();
        if (address.empty()) {
            line += "<span class=\"name\">";
            text();
            line += "</span>";
        } else {
            line += "<a href=\"";
            appendHtmlEscaped(line, address);
            line += "\">";
            text();
            line += "</a>";
        }
        break;
    }
    case PieceKind::column:
        if (nextColumn > piece.column) endLine();
        pad(piece.column - nextColumn);
        break;
    case PieceKind::lineEnd:
    case PieceKind::condensedOffLine: endLine(); break;
    case PieceKind::pageBreak:
        if (!line.empty()) endLine();
        finish();
        break;
    case PieceKind::condensedOn: break;
    default: break;  // the pieces of structure: not written by the site's composers yet
    }
}

void HtmlReportRenderer::finish() {
    if (!line.empty()) endLine();
    if (!blockOpen) return;
    out += layout == HtmlLayout::chart ? "</pre>\n" : "</div>\n";
    blockOpen = false;
}
