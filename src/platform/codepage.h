// Code page 437, the character set of the database files and the PC screen,
// and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// A UTF-8 text from outside (an environment variable) as code page 437, so
// that cp437ToUtf8 gives it back unchanged; nothing when it is not UTF-8 or
// holds a character the code page lacks.
std::optional<std::string> cp437FromUtf8(std::string_view text);

// The text with the letters a to z in upper case; every other byte, the
// accented letters included, stays as it is.
std::string upperCaseLetters(std::string_view text);

// One character as UTF-8.
std::string utf8Encode(char32_t character);
