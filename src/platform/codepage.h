// Code page 437, the character set of the database files and the PC screen,
// and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Code page 437's box-drawing characters.
namespace chartLine {
constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';
constexpr char downRight = '\xDA';  // a corner opening down and right
constexpr char upRight = '\xC0';
constexpr char downLeft = '\xBF';
constexpr char upLeft = '\xD9';
constexpr char verticalLeft = '\xB4';
constexpr char verticalRight = '\xC3';
constexpr char downHorizontal = '\xC2';
constexpr char upHorizontal = '\xC1';
constexpr char verticalHorizontal = '\xC5';  // a crossing
}  // namespace chartLine

// The Unicode glyph a PC screen shows for a code page 437 byte. Every byte
// has a printable glyph, the control range included, so no byte can reach the
// terminal as a control character.
char32_t cp437Glyph(std::uint8_t byte);

// The code page 437 byte for a character typed at the keyboard: ASCII as it
// is, the glyphs of bytes 128 to 255 as those bytes. -1 when the code page
// has no such character.
int cp437FromUnicode(char32_t character);

// A code page 437 text as UTF-8, for names that leave the program (file paths).
std::string cp437ToUtf8(std::string_view text);

// A code page 437 text as UTF-8 with every byte as the glyph the screen
// shows for it, the control range included: text from the database that
// leaves the program, so that none of it reaches a terminal as a control code.
std::string cp437GlyphsAsUtf8(std::string_view text);
// The same, added to out.
void appendCp437GlyphsAsUtf8(std::string& out, std::string_view text);
// A UTF-8 text as code page 437, for names that come into the program from
// the file system: a character the code page lacks, and a byte that is not
// UTF-8, become "?".
std::string utf8ToCp437(std::string_view text);

// The character of a UTF-8 text at pos, with pos moved past it; nothing (and
// pos unchanged) when the bytes there are not UTF-8.
std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& pos);
// A UTF-8 text from outside (an environment variable) as code page 437, so
// that cp437ToUtf8 gives it back unchanged; nothing when it is not UTF-8 or
// holds a character the code page lacks.
std::optional<std::string> cp437FromUtf8(std::string_view text);

// A UTF-8 text from outside (an argument, a path) made safe to quote in a
// message to a terminal: each control character (C0, DEL, C1) and each byte
// that is not UTF-8 written as \xNN, every other character as it is.
std::string controlsEscaped(std::string_view text);

// The text with the letters a to z in upper case; every other byte, the
// accented letters included, stays as it is. The names tree of NAME2.DAT is
// ordered by the texts so upper-cased, and typed texts are looked up so.
std::string upperCaseLetters(std::string_view text);

// The text in capitals as far as the code page has them: a to z, and the
// letters of bytes 128 to 255 whose capital the code page holds (ü Ü, é É,
// ñ Ñ, ...). A letter without one (â, ú, ß, ...) stays as it is.
std::string cp437UpperCase(std::string_view text);

// The capital of the glyph the screen shows for a byte, in Unicode: a to z,
// every accented letter (ô Ô, é É, ÿ Ÿ, ...) and the Greek small letters.
// Every other byte is its glyph, ß too, which names keep in capitals.
char32_t cp437CapitalGlyph(std::uint8_t byte);
// A code page 437 text added to out as UTF-8, its bytes from capitalsFrom up
// to capitalsTo (none when it is past the end) as their Unicode capitals: a
// surname in capitals in an output of UTF-8, which has the capitals the code
// page lacks; a title after it keeps its own letters.
void appendCp437AsUtf8WithCapitals(std::string& out, std::string_view text, std::size_t capitalsFrom,
                                   std::size_t capitalsTo = std::string_view::npos);
// The whole text so.
std::string cp437CapitalsAsUtf8(std::string_view text);

// The code page 437 byte a character typed into a search stands for: its own
// byte, else the byte of its small letter where the code page holds only that
// (Ô: ô, as a surname in capitals shows it), else its letter without the
// accent (Ő: O, ł: l); -1 for any other character the code page lacks.
int cp437SearchByte(char32_t character);
// A UTF-8 text as code page 437 for a search, each character as
// cp437SearchByte has it; one it has none for, and a byte that is not UTF-8,
// become "?".
std::string utf8ToCp437ForSearch(std::string_view text);

// One character as UTF-8.
std::string utf8Encode(char32_t character);
