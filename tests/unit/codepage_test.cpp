#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePageTest, TheProgramsGlyphsShowAsTheirPictures) {
    const std::pair<std::uint8_t, char32_t> cases[] = {
        {17, U'◄'}, {24, U'↑'}, {25, U'↓'}, {178, U'▓'}, {179, U'│'}, {191, U'┐'}, {192, U'└'}, {196, U'─'},
        {217, U'┘'}, {218, U'┌'}, {186, U'║'}, {187, U'╗'}, {188, U'╝'}, {200, U'╚'}, {201, U'╔'}, {205, U'═'},
        {129, U'ü'}, {154, U'Ü'}, {143, U'Å'}, {147, U'ô'}, {'A', U'A'}, {0, U' '}, {27, U'←'}, {7, U'•'},
    };
    for (const auto& [byte, glyph] : cases) EXPECT_EQ(cp437Glyph(byte), glyph) << int(byte);
}

TEST(CodePageTest, NoByteBecomesATerminalControlCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        char32_t glyph = cp437Glyph(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(glyph >= 0x20 && !(glyph >= 0x7F && glyph < 0xA0)) << byte;
    }
}

TEST(CodePageTest, TypedCharactersMapBackToTheirBytes) {
    for (int byte = 128; byte < 256; ++byte) {
        EXPECT_EQ(cp437FromUnicode(cp437Glyph(static_cast<std::uint8_t>(byte))), byte) << byte;
    }
    EXPECT_EQ(cp437FromUnicode(U'q'), 'q');
    EXPECT_EQ(cp437FromUnicode(U'€'), -1);
    EXPECT_EQ(cp437FromUnicode(U'ő'), -1);
}

TEST(CodePageTest, TextBecomesUtf8) {
    EXPECT_EQ(cp437ToUtf8("M\x81ller C\x93t\x82 \x8F" "sa"), "Müller Côté Åsa");
    EXPECT_EQ(utf8Encode(U'𝄞'), "\xF0\x9D\x84\x9E");
}

TEST(CodePageTest, Utf8FromOutsideBecomesTheBytesThatGiveItBack) {
    EXPECT_EQ(cp437FromUtf8("/home/Müller Côté/Åsa"), "/home/M\x81ller C\x93t\x82/\x8F" "sa");
    EXPECT_EQ(cp437ToUtf8(*cp437FromUtf8("/home/Müller Côté/Åsa")), "/home/Müller Côté/Åsa");
    EXPECT_EQ(cp437FromUtf8(""), "");
    const char* refused[] = {
        "/home/€",           // not in the code page
        "/home/\xC3",        // cut short
        "/home/\xC3(",       // not a continuation byte
        "/home/\xC1\xBC",    // "|" in two bytes: only the shortest form counts
        "/home/\xE0\x80\xAF", // "/" in three bytes
        "/home/\xFF",
        "/home/\xE2\x98\xBA", // the glyph of byte 1, which a file name keeps as the control byte
    };
    for (const char* text : refused) EXPECT_FALSE(cp437FromUtf8(text).has_value()) << text;
}

} // namespace
