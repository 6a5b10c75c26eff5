#include "render/htmlwriter.h"

#include "platform/codepage.h"

#include <array>

namespace {

// Which bytes a text cannot keep as they are: the five of markup, the
// controls but the tab and the line end, and 0xC2, which may start a C1
// control. A table, since every byte of every page goes through it.
constexpr std::array<bool, 256> notPlainBytes = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 0x20; ++byte) table[static_cast<std::size_t>(byte)] = byte != '\t' && byte != '\n';
    for (unsigned char byte : {'&', '<', '>', '"', '\'', '\x7F', '\xC2'}) table[byte] = true;
    return table;
}();

// The five of markup only: the code page's texts hold nothing else that
// needs escaping once its glyphs stand for its bytes.
constexpr std::array<bool, 256> markupBytes = [] {
    std::array<bool, 256> table{};
    for (unsigned char byte : {'&', '<', '>', '"', '\''}) table[byte] = true;
    return table;
}();

const char* markupReference(char ch) {
    switch (ch) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return "&#39;";
    }
}

// Where the next byte of the table's from start stands; the size when none.
std::size_t nextOf(const std::array<bool, 256>& table, std::string_view text, std::size_t start) {
    while (start < text.size() && !table[static_cast<unsigned char>(text[start])]) ++start;
    return start;
}

}  // namespace

void appendHtmlEscaped(std::string& out, std::string_view utf8Text) {
    // Most texts are plain letters: the runs between replacements go in whole.
    std::size_t runStart = 0;
    for (std::size_t at = 0; at < utf8Text.size();) {
        at = nextOf(notPlainBytes, utf8Text, at);
        if (at == utf8Text.size()) break;
        const char ch = utf8Text[at];
        const bool c1 = ch == '\xC2' && at + 1 < utf8Text.size() &&
                        static_cast<unsigned char>(utf8Text[at + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8Text[at + 1]) <= 0x9F;
        if (ch == '\xC2' && !c1) {
            ++at;  // the start of a character from U+00A0 to U+00BF, which stays
            continue;
        }
        out.append(utf8Text.data() + runStart, at - runStart);
        if (markupBytes[static_cast<unsigned char>(ch)]) {
            out += markupReference(ch);
        } else {
            out += ' ';  // a control, C1 (U+0080 to U+009F) or other
        }
        at += c1 ? 2 : 1;
        runStart = at;
    }
    out.append(utf8Text.data() + runStart, utf8Text.size() - runStart);
}

void appendCp437AsHtml(std::string& out, std::string_view cp437Text, std::size_t capitalsFrom, std::size_t capitalsTo) {
    // Every byte of the code page has a printable glyph: only the five bytes
    // of markup are escaped, the runs between them turned into UTF-8 whole.
    for (std::size_t at = 0; at < cp437Text.size();) {
        const std::size_t markup = nextOf(markupBytes, cp437Text, at);
        appendCp437AsUtf8WithCapitals(out, cp437Text.substr(at, markup - at), capitalsFrom > at ? capitalsFrom - at : 0,
                                      capitalsTo > at ? capitalsTo - at : 0);
        if (markup == cp437Text.size()) break;
        out += markupReference(cp437Text[markup]);
        at = markup + 1;
    }
}

HtmlWriter& HtmlWriter::doctype() {
    out += "<!DOCTYPE html>\n";
    return *this;
}

HtmlWriter& HtmlWriter::open(std::string_view tag, HtmlAttributes attributes) {
    out += '<';
    out += tag;
    for (const HtmlAttribute& attribute : attributes) {
        out += ' ';
        out += attribute.name;
        out += "=\"";
        appendHtmlEscaped(out, attribute.value);
        out += '"';
    }
    out += '>';
    return *this;
}

HtmlWriter& HtmlWriter::close(std::string_view tag) {
    out += "</";
    out += tag;
    out += '>';
    return *this;
}

HtmlWriter& HtmlWriter::element(std::string_view tag, HtmlAttributes attributes, std::string_view utf8Text) {
    return open(tag, attributes).text(utf8Text).close(tag);
}

HtmlWriter& HtmlWriter::text(std::string_view utf8Text) {
    appendHtmlEscaped(out, utf8Text);
    return *this;
}

HtmlWriter& HtmlWriter::cp437(std::string_view cp437Text) {
    appendCp437AsHtml(out, cp437Text);
    return *this;
}

HtmlWriter& HtmlWriter::cp437(std::string_view cp437Text, std::size_t capitalsFrom, std::size_t capitalsTo) {
    appendCp437AsHtml(out, cp437Text, capitalsFrom, capitalsTo);
    return *this;
}

HtmlWriter& HtmlWriter::number(std::int64_t value) {
    out += std::to_string(value);
    return *this;
}

HtmlWriter& HtmlWriter::reference(std::string_view name) {
    out += '&';
    out += name;
    out += ';';
    return *this;
}

HtmlWriter& HtmlWriter::lineEnd() {
    out += '\n';
    return *this;
}

HtmlFragment::HtmlFragment(const std::function<void(HtmlWriter&)>& make) {
    HtmlWriter html(markup);
    make(html);
}

HtmlWriter& HtmlWriter::fragment(const HtmlFragment& made) {
    out += made.markup;
    return *this;
}
