/*
 * Converts text between code page 437 and Unicode, and finds capitals and search equivalents in
 * both. One table of 256 glyphs underlies it: byte to character is an index into it, character to
 * byte a search of its upper half. Text going out passes through utf8Encode or tables built from
 * it once; text coming in is taken apart by nextUtf8Character, and each caller decides what
 * becomes of bytes it refuses. Bytes below 0x80 have two readings, as ASCII (file names, incoming
 * text) or as screen glyphs (the functions with Glyph or Capital in their name, and the
 * mixed-capitals one), which must not be confused.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by the byte itself, so the order is the meaning. Bytes 0x20 to 0x7E are their own
// glyphs, but 0x7F is U+2302. As every entry fits in 16 bits, none needs more than three bytes of
// UTF-8, which appendCp437GlyphsAsUtf8 relies on for its room.
constexpr std::array<char16_t, 256> glyphs = {
    // 0 shows as a blank on a PC screen.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Each small letter of the upper half whose capital the code page also
// holds, with that capital.
struct CasePair {
    std::uint8_t small;
    std::uint8_t capital;
};
constexpr std::array<CasePair, 10> upperHalfCapitals = {{
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
    {0xE5, 0xE4},  // σ Σ
    {0xED, 0xE8},  // φ Φ
}};

}  // namespace

char32_t cp437Glyph(std::uint8_t byte) { return glyphs[byte]; }

// Not a full inverse of cp437Glyph: the search starts at 0x80, so the glyphs of the control range
// (U+263A, say) and of 0x7F give -1, while ASCII control characters come back as themselves.
// U+00E9 is found at byte 0x82.
int cp437FromUnicode(char32_t character) {
    if (character < 0x80) return static_cast<int>(character);
    for (int byte = 0x80; byte < 0x100; ++byte) {
        if (glyphs[static_cast<std::size_t>(byte)] == character) return byte;
    }
    return -1;
}

// Each range puts the top bits into a lead byte that tells the length, then six bits into each
// following byte. U+00E9 becomes 0xC0 | 0x03 and 0x80 | 0x29, that is C3 A9; U+2502 becomes E2 94
// 82.
std::string utf8Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string cp437ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto byte = static_cast<std::uint8_t>(ch);
        // A file name keeps its ASCII bytes as they are, control bytes included
        // (the system refuses what it cannot use); only 128 to 255 change.
        out += byte < 0x80 ? std::string(1, ch) : utf8Encode(glyphs[byte]);
    }
    return out;
}

// The text must not be a view into out itself, because growing out may move its storage while the
// text is still being read.
void appendCp437GlyphsAsUtf8(std::string& out, std::string_view text) {
    // Whole worksheets, charts and exports go through here: each glyph's
    // UTF-8 bytes are made once, and runs of printable ASCII, their own
    // glyphs, are copied whole into room made once for the whole text.
    struct GlyphBytes {
        std::array<char, 3> bytes;
        std::uint8_t size;
    };
    // Built on the first call and kept for the run; later calls only read it.
    static const std::array<GlyphBytes, 256> glyphBytes = [] {
        std::array<GlyphBytes, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            const std::string bytes = utf8Encode(glyphs[byte]);
            for (std::size_t i = 0; i < bytes.size(); ++i) table[byte].bytes[i] = bytes[i];
            table[byte].size = static_cast<std::uint8_t>(bytes.size());
        }
        return table;
    }();
    // Holds whether char is signed or not: a byte from 0x80 up is either negative or above 0x7E.
    // 0x7F is left out because its glyph is not itself.
    auto isOwnGlyph = [](char ch) { return ch >= 0x20 && ch < 0x7F; };
    // A text of printable ASCII alone (most lines of a listing) is its own
    // bytes, copied as they are.
    if (std::all_of(text.begin(), text.end(), isOwnGlyph)) {
        out += text;
        return;
    }
    const std::size_t start = out.size();
    // Room for the worst case, three bytes for each byte of text, so that the pointer into out
    // stays valid through the loop. The last resize cuts off what was not used: "a", 0x82, "b"
    // gets nine bytes of room and fills four.
    out.resize(start + 3 * text.size());
    char* at = out.data() + start;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t run = pos;
        while (run < text.size() && isOwnGlyph(text[run])) ++run;
        std::copy(text.data() + pos, text.data() + run, at);
        at += run - pos;
        // The text ended with a run, so there is no byte at run to look up.
        if (run == text.size()) break;
        const GlyphBytes& glyph = glyphBytes[static_cast<std::uint8_t>(text[run])];
        std::copy(glyph.bytes.data(), glyph.bytes.data() + glyph.size, at);
        at += glyph.size;
        pos = run + 1;
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

std::string cp437GlyphsAsUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    appendCp437GlyphsAsUtf8(out, text);
    return out;
}

// pos must lie inside the text, since the lead byte is read before any check. It moves only on
// success, so a caller that goes on after a refusal has to step over the byte itself or it would
// loop for ever.
std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(pos);
    // The high bits of the lead byte give the length; 0 marks a byte that cannot start a
    // character, such as a continuation byte (10xxxxxx) or one from 0xF8 up.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // The mask drops the length bits: for two bytes 0x7F >> 2 is 0x1F, which keeps five bits, for
    // three 0x0F, for four 0x07.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        std::uint8_t follow = byte(pos + static_cast<std::size_t>(i));
        if ((follow & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (follow & 0x3F);
    }
    // The least value that needs each length, indexed by the length. A longer form than needed is
    // refused: C0 80 decodes to 0, which is below 0x80.
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[length] || c > 0x10FFFF) return std::nullopt;
    pos += static_cast<std::size_t>(length);
    return c;
}

std::string controlsEscaped(std::string_view text) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        std::optional<char32_t> character = nextUtf8Character(text, pos);
        // A refused byte is taken alone, so decoding starts afresh at the very next one.
        if (!character) ++pos;
        // The test is on the decoded character, not on its bytes: a byte from 0x80 to 0x9F is an
        // ordinary part of many characters. U+0085 itself is caught and written byte by byte as
        // \xc2\x85.
        if (character && *character >= 0x20 && *character != 0x7F && !(*character >= 0x80 && *character < 0xA0)) {
            out.append(text.substr(start, pos - start));
            continue;
        }
        for (std::size_t i = start; i < pos; ++i) {
            auto byte = static_cast<std::uint8_t>(text[i]);
            out += "\\x";
            out += hexDigits[byte >> 4];
            out += hexDigits[byte & 0xF];
        }
    }
    return out;
}

std::string utf8ToCp437(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::optional<char32_t> character = nextUtf8Character(text, pos);
        if (!character) {
            ++pos;
            out += '?';
            continue;
        }
        int byte = cp437FromUnicode(*character);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

// Unlike utf8ToCp437 it puts no "?" in place of anything: the first character that does not fit
// drops the whole result. An empty text gives an empty string, not nothing.
std::optional<std::string> cp437FromUtf8(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::optional<char32_t> character = nextUtf8Character(text, pos);
        int byte = character ? cp437FromUnicode(*character) : -1;
        if (byte < 0) return std::nullopt;
        out += static_cast<char>(byte);
    }
    return out;
}

std::string upperCaseLetters(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The range is compared directly instead of asking toupper, so the locale has no say in
        // the result.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return out;
}

std::string cp437UpperCase(std::string_view text) {
    static const std::array<char, 256> capitals = [] {
        std::array<char, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            table[byte] = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
        }
        // Written over the identity entries made above, so 0x81 (ü) now leads to 0x9A (Ü). One
        // byte always gives one byte, and the text keeps its length.
        for (const CasePair& pair : upperHalfCapitals) table[pair.small] = static_cast<char>(pair.capital);
        return table;
    }();
    std::string out(text);
    for (char& c : out) c = capitals[static_cast<std::uint8_t>(c)];
    return out;
}

// The result is a Unicode character that the code page may lack: byte 0x83 is â, U+00E2, and gives
// U+00C2, for which there is no byte. That is why it differs from cp437UpperCase.
char32_t cp437CapitalGlyph(std::uint8_t byte) {
    const char32_t glyph = glyphs[byte];
    if (glyph >= U'a' && glyph <= U'z') return glyph - 0x20;
    // Latin-1's small letters stand 0x20 after their capitals; ÿ's is in
    // Latin Extended-A, ƒ's in Latin Extended-B.
    if (glyph >= 0xE0 && glyph <= 0xFE && glyph != 0xF7) return glyph - 0x20;
    // ÿ is 0xFF, just past the range above, whose offset would wrongly make it ß (0xDF).
    if (glyph == 0xFF) return 0x178;
    if (glyph == 0x192) return 0x191;
    // The Greek small letters of the code page (α δ ε π σ τ φ), 0x20 after
    // their capitals; µ is the sign of a unit, not the letter.
    if (glyph >= 0x3B1 && glyph <= 0x3C9 && glyph != 0x3C2) return glyph - 0x20;
    return glyph;
}

void appendCp437AsUtf8WithCapitals(std::string& out, std::string_view text, std::size_t capitalsFrom,
                                   std::size_t capitalsTo) {
    // The default npos becomes the text's length here. The test that follows then also covers a
    // start past the end, for which substr would throw.
    capitalsTo = std::min(capitalsTo, text.size());
    if (capitalsFrom >= capitalsTo) {
        appendCp437GlyphsAsUtf8(out, text);
        return;
    }
    static const std::array<std::string, 256> capitalBytes = [] {
        std::array<std::string, 256> table;
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            table[byte] = utf8Encode(cp437CapitalGlyph(static_cast<std::uint8_t>(byte)));
        }
        return table;
    }();
    // The three parts join without gap or overlap: "Smith Jr" with capitals from 0 to 5 is added
    // as nothing, "SMITH" and " Jr".
    appendCp437GlyphsAsUtf8(out, text.substr(0, capitalsFrom));
    for (char ch : text.substr(capitalsFrom, capitalsTo - capitalsFrom))
        out += capitalBytes[static_cast<std::uint8_t>(ch)];
    appendCp437GlyphsAsUtf8(out, text.substr(capitalsTo));
}

std::string cp437CapitalsAsUtf8(std::string_view text) {
    std::string out;
    appendCp437AsUtf8WithCapitals(out, text, 0);
    return out;
}

namespace {

// The letter without its accent of each character from U+00C0 to U+017F;
// "?" where there is none (×, ÷, Þ, þ, ß and the ligatures Æ, Ĳ, Œ).
constexpr std::string_view latinBaseLetters =
    "AAAAAA?CEEEEIIIIDNOOOOO?OUUUUY??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y"  // U+00C0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLl"
    "NnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";  // U+0100 to U+017F
// One letter for each of the 192 characters, since cp437SearchByte indexes by the character less
// 0xC0; a letter too many or too few would shift all that follow.
static_assert(latinBaseLetters.size() == 0x180 - 0xC0);

}  // namespace

// The steps run from the closest match to the loosest. é has its own byte, 0x82; Ô has none, but ô
// is 0x93; Ã has neither, as the page lacks ã too, and ends as "A".
int cp437SearchByte(char32_t character) {
    if (const int own = cp437FromUnicode(character); own >= 0) return own;
    // Latin-1's capitals stand 0x20 before their small letters; Ÿ's is ÿ.
    const bool latin1Capital = character >= 0xC0 && character <= 0xDE && character != 0xD7;
    // × (0xD7) is no capital: 0x20 further on stands ÷, which the page holds, and × would be
    // searched for as ÷.
    if (latin1Capital || character == 0x178) {
        const int small = cp437FromUnicode(character == 0x178 ? char32_t{0xFF} : character + 0x20);
        if (small >= 0) return small;
    }
    if (character >= 0xC0 && character < 0x180) {
        const char base = latinBaseLetters[character - 0xC0];
        if (base != '?') return base;
    }
    return -1;
}

std::string utf8ToCp437ForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::optional<char32_t> character = nextUtf8Character(text, pos);
        if (!character) ++pos;
        const int byte = character ? cp437SearchByte(*character) : -1;
        // Each character, and each refused byte, gives exactly one byte, so the result is never
        // longer than the text.
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}
