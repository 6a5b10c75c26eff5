#include "render/jsonwriter.h"

#include "platform/codepage.h"

namespace {

// Whether the three bytes at i are U+2028 or U+2029.
bool scriptLineEnd(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xE2 && i + 2 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9);
}

void appendUnicodeEscape(std::string& out, unsigned code) {
    static const char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(code >> shift) & 0x0F];
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8Text, JsonEscaping escaping) {
    const bool inScript = escaping == JsonEscaping::inScript;
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
        const char ch = utf8Text[i];
        const auto byte = static_cast<unsigned char>(ch);
        const bool markup = inScript && (ch == '<' || ch == '>' || ch == '&');
        const bool lineEnd = inScript && scriptLineEnd(utf8Text, i);
        if (ch != '"' && ch != '\\' && byte >= 0x20 && !markup && !lineEnd) continue;
        out.append(utf8Text.data() + runStart, i - runStart);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (lineEnd) {
            appendUnicodeEscape(out, static_cast<unsigned char>(utf8Text[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
            i += 2;
        } else {
            appendUnicodeEscape(out, byte);
        }
        runStart = i + 1;
    }
    out.append(utf8Text.data() + runStart, utf8Text.size() - runStart);
    out += '"';
}

void JsonWriter::nextMember() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (levels.empty()) return;
    Level& level = levels.back();
    if (level.hasMember) out += ',';
    if (level.lineEndPending) out += '\n';
    level.hasMember = true;
    level.lineEndPending = false;
}

void JsonWriter::closeLevel(char closing) {
    if (!levels.empty() && levels.back().lineEndPending) out += '\n';
    if (!levels.empty()) levels.pop_back();
    out += closing;
}

JsonWriter& JsonWriter::beginObject() {
    nextMember();
    out += '{';
    levels.push_back({});
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    closeLevel('}');
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    nextMember();
    out += '[';
    levels.push_back({});
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    closeLevel(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    nextMember();
    appendJsonString(out, name, escaping);
    out += ':';
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view utf8Text) {
    nextMember();
    appendJsonString(out, utf8Text, escaping);
    return *this;
}

JsonWriter& JsonWriter::cp437(std::string_view cp437Text) {
    nextMember();
    // Every glyph is printable: the text needs escaping only where it holds
    // a quote, a backslash or (in a script) a character of markup.
    const std::string utf8 = cp437GlyphsAsUtf8(cp437Text);
    appendJsonString(out, utf8, escaping);
    return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
    nextMember();
    out += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::numberOrNull(std::int64_t value) { return value == 0 ? null() : number(value); }

JsonWriter& JsonWriter::boolean(bool value) {
    nextMember();
    out += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    nextMember();
    out += "null";
    return *this;
}

JsonWriter& JsonWriter::lineEnd() {
    // After a member the line ends after its comma, which waits for the next one.
    if (!levels.empty() && levels.back().hasMember) {
        levels.back().lineEndPending = true;
    } else {
        out += '\n';
    }
    return *this;
}
