#include "render/jsonwriter.h"

#include "platform/codepage.h"

#include <array>

namespace {

// Which bytes a string cannot keep as they are: for plain JSON the quote,
// the backslash and the controls; in a script besides <, > and &, and 0xE2,
// which may start U+2028 or U+2029. Tables, since every byte goes through them.
constexpr std::array<bool, 256> escapedBytes(bool inScript) {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 0x20; ++byte) table[static_cast<std::size_t>(byte)] = true;
    table['"'] = true;
    table['\\'] = true;
    if (inScript) {
        for (unsigned char byte : {'<', '>', '&', '\xE2'}) table[byte] = true;
    }
    return table;
}
constexpr std::array<bool, 256> plainEscapes = escapedBytes(false);
constexpr std::array<bool, 256> scriptEscapes = escapedBytes(true);

// The bytes of a code page 437 text that need escaping: the ASCII ones of
// the table, since every other byte stands for a printable glyph.
constexpr std::array<bool, 256> cp437Bytes(const std::array<bool, 256>& escapes) {
    std::array<bool, 256> table{};
    for (std::size_t byte = 0x20; byte < 0x80; ++byte) table[byte] = escapes[byte];
    return table;
}
constexpr std::array<bool, 256> plainCp437Escapes = cp437Bytes(plainEscapes);
constexpr std::array<bool, 256> scriptCp437Escapes = cp437Bytes(scriptEscapes);

// Whether the three bytes at i are U+2028 or U+2029.
bool scriptLineEnd(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9);
}

void appendUnicodeEscape(std::string& out, unsigned code) {
    static const char hex[] = "0123456789abcdef";
    const char escape[6] = {
        '\\', 'u', hex[(code >> 12) & 0x0F], hex[(code >> 8) & 0x0F], hex[(code >> 4) & 0x0F], hex[code & 0x0F]};
    out.append(escape, sizeof escape);
}

// The text's characters as a JSON string holds them, without the quotes.
void appendJsonContent(std::string& out, std::string_view utf8Text, JsonEscaping escaping) {
    const std::array<bool, 256>& escaped = escaping == JsonEscaping::inScript ? scriptEscapes : plainEscapes;
    const std::size_t size = utf8Text.size();
    std::size_t runStart = 0;
    for (std::size_t i = 0;; ++i) {
        while (i < size && !escaped[static_cast<unsigned char>(utf8Text[i])]) ++i;
        if (i == size) break;
        const char ch = utf8Text[i];
        // 0xE2 starts many a character: only U+2028 and U+2029 are escaped.
        if (ch == '\xE2' && !scriptLineEnd(utf8Text, i)) continue;
        out.append(utf8Text.data() + runStart, i - runStart);
        if (ch == '"' || ch == '\\') {
            const char pair[2] = {'\\', ch};
            out.append(pair, 2);
        } else if (ch == '\xE2') {
            appendUnicodeEscape(out, static_cast<unsigned char>(utf8Text[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
            i += 2;
        } else {
            appendUnicodeEscape(out, static_cast<unsigned char>(ch));
        }
        runStart = i + 1;
    }
    out.append(utf8Text.data() + runStart, size - runStart);
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8Text, JsonEscaping escaping) {
    out += '"';
    appendJsonContent(out, utf8Text, escaping);
    out += '"';
}

void JsonWriter::nextMember() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (depth == 0 || depth > deepest) return;
    Level& level = levels[depth - 1];
    if (level.hasMember) out += ',';
    if (level.lineEndPending) out += '\n';
    level.hasMember = true;
    level.lineEndPending = false;
}

void JsonWriter::openLevel(char opening) {
    nextMember();
    out += opening;
    if (depth < deepest) levels[depth] = {};
    ++depth;
}

void JsonWriter::closeLevel(char closing) {
    if (depth > 0 && depth <= deepest && levels[depth - 1].lineEndPending) out += '\n';
    if (depth > 0) --depth;
    out += closing;
}

JsonWriter& JsonWriter::beginObject() {
    openLevel('{');
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    closeLevel('}');
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    openLevel('[');
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    closeLevel(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    nextMember();
    // A key is most often a short name that needs no escaping: written in
    // one piece with its quotes and colon.
    const std::array<bool, 256>& escaped = escaping == JsonEscaping::inScript ? scriptEscapes : plainEscapes;
    std::array<char, 32> whole{};
    bool plain = name.size() + 3 <= whole.size();
    for (std::size_t i = 0; plain && i < name.size(); ++i) plain = !escaped[static_cast<unsigned char>(name[i])];
    if (plain) {
        whole[0] = '"';
        name.copy(whole.data() + 1, name.size());
        whole[name.size() + 1] = '"';
        whole[name.size() + 2] = ':';
        out.append(whole.data(), name.size() + 3);
    } else {
        out += '"';
        appendJsonContent(out, name, escaping);
        out.append("\":", 2);
    }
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
    // Every glyph is printable, and none is U+2028 or U+2029: the text needs
    // escaping only where it holds a quote, a backslash or (in a script) a
    // character of markup, all of them ASCII and the same in the code page.
    out += '"';
    const std::array<bool, 256>& escaped = escaping == JsonEscaping::inScript ? scriptCp437Escapes : plainCp437Escapes;
    std::size_t runStart = 0;
    for (std::size_t i = 0;; ++i) {
        while (i < cp437Text.size() && !escaped[static_cast<unsigned char>(cp437Text[i])]) ++i;
        if (i == cp437Text.size()) break;
        appendCp437GlyphsAsUtf8(out, cp437Text.substr(runStart, i - runStart));
        appendJsonContent(out, cp437Text.substr(i, 1), escaping);
        runStart = i + 1;
    }
    appendCp437GlyphsAsUtf8(out, cp437Text.substr(runStart));
    out += '"';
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
    if (depth > 0 && depth <= deepest && levels[depth - 1].hasMember) {
        levels[depth - 1].lineEndPending = true;
    } else {
        out += '\n';
    }
    return *this;
}
