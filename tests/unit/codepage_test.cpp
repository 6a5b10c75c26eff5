#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(CodePageTest, TheProgramsGlyphsShowAsTheirPictures) {
    const std::pair<std::uint8_t, char32_t> cases[] = {
        {17, U'◄'},  {24, U'↑'},  {25, U'↓'},  {178, U'▓'}, {179, U'│'}, {191, U'┐'}, {192, U'└'}, {196, U'─'},
        {217, U'┘'}, {218, U'┌'}, {186, U'║'}, {187, U'╗'}, {188, U'╝'}, {200, U'╚'}, {201, U'╔'}, {205, U'═'},
        {129, U'ü'}, {154, U'Ü'}, {143, U'Å'}, {147, U'ô'}, {'A', U'A'}, {0, U' '},   {27, U'←'},  {7, U'•'},
    };
    for (const auto& [byte, glyph] : cases) EXPECT_EQ(cp437Glyph(byte), glyph) << int(byte);
}

TEST(CodePageTest, NoByteBecomesATerminalControlCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        char32_t glyph = cp437Glyph(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(glyph >= 0x20 && !(glyph >= 0x7F && glyph < 0xA0)) << byte;
    }
}

// Arguments and paths quoted in messages: control characters, C1 ones
// included, and bytes that are not UTF-8 written out; letters of every
// script as they are.
TEST(CodePageTest, ControlCharactersOfQuotedTextAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"Müller, Côté ╔═╗", "Müller, Côté ╔═╗"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"tab\tnew\nline\r", "tab\\x09new\\x0aline\\x0d"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b"
         "2J"},  // the one-character CSI, as UTF-8
        {"\x9b"
         "2J",
         "\\x9b"
         "2J"},  // and as a stray byte
        {"\xff\xc3", "\\xff\\xc3"},
        {"C:\\PAF\\DATA", "C:\\PAF\\DATA"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(controlsEscaped(text), escaped) << text;
}

TEST(CodePageTest, TypedCharactersMapBackToTheirBytes) {
    for (int byte = 128; byte < 256; ++byte) {
        EXPECT_EQ(cp437FromUnicode(cp437Glyph(static_cast<std::uint8_t>(byte))), byte) << byte;
    }
    EXPECT_EQ(cp437FromUnicode(U'q'), 'q');
    EXPECT_EQ(cp437FromUnicode(U'€'), -1);
    EXPECT_EQ(cp437FromUnicode(U'ő'), -1);
}

TEST(CodePageTest, CapitalsOfTheWholeCodePage) {
    // Small letter and capital, as bytes: a to z, and the letters of the
    // upper half whose capital the code page holds.
    std::map<int, int> capitals = {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
                                   {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}, {0xE5, 0xE4}, {0xED, 0xE8}};
    for (int letter = 'a'; letter <= 'z'; ++letter) capitals[letter] = letter - 32;
    for (int byte = 0; byte < 256; ++byte) {
        auto it = capitals.find(byte);
        const int expected = it == capitals.end() ? byte : it->second;
        const std::string upper = cp437UpperCase(std::string(1, static_cast<char>(byte)));
        ASSERT_EQ(upper.size(), 1u);
        EXPECT_EQ(static_cast<std::uint8_t>(upper[0]), expected) << byte;
    }
    // The names tree's comparison is unchanged: a to z only.
    EXPECT_EQ(upperCaseLetters("m\x81ller \xA4"), "M\x81LLER \xA4");
}

// The Unicode capitals of a surname in an output of UTF-8 agree with the
// code page's where it has them, and go on where it has none.
TEST(CodePageTest, UnicodeCapitalsOfEveryLetter) {
    for (int byte = 0; byte < 256; ++byte) {
        const auto small = static_cast<std::uint8_t>(byte);
        const auto capital = static_cast<std::uint8_t>(cp437UpperCase(std::string(1, static_cast<char>(byte)))[0]);
        if (capital != small) {
            EXPECT_EQ(cp437CapitalGlyph(small), cp437Glyph(capital)) << byte;
        }
        EXPECT_EQ(cp437CapitalGlyph(capital), cp437CapitalGlyph(small)) << byte;
    }
    const std::pair<std::string, std::string> cases[] = {
        {"C\x93T\x90", "CÔTÉ"},  // CôTÉ, as the code page has it
        {"c\x93t\x82", "CÔTÉ"},  // côté
        // Every letter without a capital in the code page.
        {"L\x88 \x83\x85\x8B\x8C\x8D\x95\x96\x97\x98\xA0\xA1\xA2\xA3", "LÊ ÂÀÏÎÌÒÛÙŸÁÍÓÚ"},
        // ß as names keep it, signs as they are.
        {"STRA\xE1"
         "E O'BRIEN-SMITH",
         "STRAßE O'BRIEN-SMITH"},
        {"\xE0\xE3\xE5\xEB\xE6 \x9F \x01", "ΑΠΣΔµ Ƒ ☺"},
    };
    for (const auto& [cp437, utf8] : cases) EXPECT_EQ(cp437CapitalsAsUtf8(cp437), utf8) << utf8;
    std::string out = "[";
    appendCp437AsUtf8WithCapitals(out, "Marie-Louise C\x93T\x90", 13);
    appendCp437AsUtf8WithCapitals(out, " Mary_of_Teck \x93", std::string_view::npos);
    // Up to where a title begins, which keeps its letters.
    appendCp437AsUtf8WithCapitals(out, " Jean C\x93T\x90, abb\x82", 6, 10);
    EXPECT_EQ(out, "[Marie-Louise CÔTÉ Mary_of_Teck ô Jean CÔTÉ, abbé");
}

// A typed character the code page lacks is searched for as the nearest
// letter it holds.
TEST(CodePageTest, TypedLettersTheCodePageLacksAreSearchedAsTheNearest) {
    const std::pair<char32_t, int> cases[] = {
        {U'A', 'A'}, {U'é', 0x82}, {U'É', 0x90}, {U'Ô', 0x93}, {U'Ÿ', 0x98}, {U'À', 0x85}, {U'Ő', 'O'},     {U'ő', 'o'},
        {U'Ł', 'L'}, {U'š', 's'},  {U'Ø', 'O'},  {U'ã', 'a'},  {U'€', -1},   {U'Œ', -1},   {U'\u4E2D', -1}, {U'Þ', -1},
    };
    for (const auto& [character, byte] : cases) EXPECT_EQ(cp437SearchByte(character), byte) << int(character);
    EXPECT_EQ(utf8ToCp437ForSearch("CÔTÉ Erdős €\xC3"), "C\x93T\x90 Erd"
                                                        "os ??");
}

TEST(CodePageTest, TextBecomesUtf8) {
    EXPECT_EQ(cp437ToUtf8("M\x81ller C\x93t\x82 \x8F"
                          "sa"),
              "Müller Côté Åsa");
    EXPECT_EQ(utf8Encode(U'𝄞'), "\xF0\x9D\x84\x9E");
}

TEST(CodePageTest, Utf8NamesComeBackAsCodePage437) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/me/Müller Côté/Åsa.txt", "/home/me/M\x81ller C\x93t\x82/\x8F"
                                         "sa.txt"},
        // No such character in the code page, and bytes that are not UTF-8
        // (a lone continuation, a lead byte cut short, an overlong form).
        {"€uro 𝄞", "?uro ?"},
        {"a\x80"
         "b\xC3",
         "a?b?"},
        {"\xC0\xAF", "??"},
    };
    for (const auto& [utf8, cp437] : cases) EXPECT_EQ(utf8ToCp437(utf8), cp437) << utf8;
}

TEST(CodePageTest, Utf8FromOutsideBecomesTheBytesThatGiveItBack) {
    EXPECT_EQ(cp437FromUtf8("/home/Müller Côté/Åsa"), "/home/M\x81ller C\x93t\x82/\x8F"
                                                      "sa");
    EXPECT_EQ(cp437ToUtf8(*cp437FromUtf8("/home/Müller Côté/Åsa")), "/home/Müller Côté/Åsa");
    EXPECT_EQ(cp437FromUtf8(""), "");
    const char* refused[] = {
        "/home/€",             // not in the code page
        "/home/\xC3",          // cut short
        "/home/\xC3(",         // not a continuation byte
        "/home/\xC1\xBC",      // "|" in two bytes: only the shortest form counts
        "/home/\xE0\x80\xAF",  // "/" in three bytes
        "/home/\xFF",
        "/home/\xE2\x98\xBA",  // the glyph of byte 1, which a file name keeps as the control byte
    };
    for (const char* text : refused) EXPECT_FALSE(cp437FromUtf8(text).has_value()) << text;
}

}  // namespace
