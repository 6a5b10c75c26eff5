// Numbers as texts: the number at the start of a text, read the way the
// database's numeric fields and typed dates are read (leading blanks, a sign,
// digits, a fraction and an exponent, up to the first character that cannot
// continue a number), and a whole number as the screen and the reports write
// it, or as a summary says it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// 0 when the text does not start with a number.
double leadingNumberValue(std::string_view text);
// Whether the text starts with a number (leading blanks and a sign allowed):
// a text without one reads as 0 all the same.
bool startsWithNumber(std::string_view text);

// A whole number as the console and the worksheet write it: a blank or "-",
// the digits, a blank.
std::string numberText(std::int32_t number);

// A whole number with its thousands grouped by commas, as a summary says it
// whatever the locale: "3,434", "-1,000", "12".
std::string groupedNumber(std::int64_t number);
