#include "render/htmlwriter.h"

#include "platform/codepage.h"

namespace {

// What a byte becomes in a page; nullptr for a byte that stands as it is.
const char* htmlReplacement(unsigned char byte) {
    switch (byte) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    case '\t':
    case '\n': return nullptr;
    default: return byte < 0x20 || byte == 0x7F ? " " : nullptr;
    }
}

// Whether the byte at i starts a C1 control (U+0080 to U+009F: C2 80 to C2 9F).
bool startsC1Control(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

void appendHtmlEscaped(std::string& out, std::string_view utf8Text) {
    // Most texts are plain letters: the runs between replacements go in whole.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
        const char* replacement = htmlReplacement(static_cast<unsigned char>(utf8Text[i]));
        const bool c1 = replacement == nullptr && startsC1Control(utf8Text, i);
        if (replacement == nullptr && !c1) continue;
        out.append(utf8Text.data() + runStart, i - runStart);
        out += c1 ? " " : replacement;
        if (c1) ++i;
        runStart = i + 1;
    }
    out.append(utf8Text.data() + runStart, utf8Text.size() - runStart);
}

void appendCp437AsHtml(std::string& out, std::string_view cp437Text) {
    // Every byte of the code page has a printable glyph, and most texts are
    // plain letters: turned into UTF-8 in place, and escaped again only when
    // a character of markup is among them.
    const std::size_t start = out.size();
    appendCp437GlyphsAsUtf8(out, cp437Text);
    if (out.find_first_of("&<>\"'", start) == std::string::npos) return;
    const std::string utf8 = out.substr(start);
    out.resize(start);
    appendHtmlEscaped(out, utf8);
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
