/*
 * Reads a number off the start of a text and writes whole numbers as text. Reading copies the
 * accepted characters into a string of their own and converts that, so what follows the number
 * never reaches the conversion. Writing takes the sign and the magnitude apart, in a type wide
 * enough for the least number.
 */
#include "database/numbertext.h"

#include <cstdlib>
#include <string>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double leadingNumberValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool hasDigits = false;
    while (i < text.size() && isDigit(text[i])) {
        number += text[i++];
        hasDigits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) {
            number += text[i++];
            hasDigits = true;
        }
    }
    // A sign or a point alone, as in "-.", is no number.
    if (!hasDigits) return 0;
    // An exponent continues the number only when digits follow it.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        // The exponent is gathered apart and its letter always written as e, since strtod does not
        // know D: "1.5D2" becomes "1.5e2", 150, while "12E+" stays 12.
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) exponent += text[j++];
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

bool startsWithNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    // One point may stand before the first digit: "-.5" starts with a number, "-." does not.
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && isDigit(text[i]);
}

std::string numberText(std::int32_t number) {
    std::string text = number < 0 ? "-" : " ";
    // Widened first, because the magnitude of the least 32-bit number does not fit in 32 bits.
    text += std::to_string(std::llabs(static_cast<long long>(number)));
    text += ' ';
    return text;
}

std::string groupedNumber(std::int64_t number) {
    // The digits of the magnitude, which for the least number is one more
    // than the largest.
    const std::uint64_t magnitude =
        number < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string text = number < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: for 3434 at i = 1, three
        // are left, giving "3,434".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}
