#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace Zintra {

// The outcome of reading one number at the start of a text.
struct NumberRead {
    double value = 0;
    // Bytes consumed, leading white space included; 0 when no number was read.
    std::size_t length = 0;
    // The numeral lies beyond the range of a double; value is then +-inf or 0, as strtod gives.
    bool out_of_range = false;
};

// Reads a number the way strtod does in the "C" locale (leading white space, sign, decimal or
// hexadecimal form, exponent, inf, infinity, nan), whatever the process locale is: style, theme
// and SVG numbers always use '.', and Qt sets the C library's locale from the environment.
NumberRead read_number(std::string_view text);

// The value of the number at the start of the text, or 0 when there is none (atof's answer in
// the "C" locale).
double leading_number(std::string_view text);

// The decimal integer at the start of the text, as the C library's atoi reads it (leading white
// space, an optional sign, the longest run of digits; 0 when there are none), except that a value
// beyond the range of int gives the nearest end of that range instead of undefined behaviour.
int leading_int(std::string_view text);

// The number as std::to_chars writes it with the format and precision: printf's "%.*f" or
// "%.*g" in the "C" locale, whatever the process locale is.
std::string format_number(double value, std::chars_format format, int precision);

}  // namespace Zintra
