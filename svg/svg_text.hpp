#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Zintra {

// The outcome of reading one number at the start of a text.
struct NumberRead {
    double value = 0;
    std::size_t length =
        0;  // bytes consumed, leading white space included; 0 when nothing was read
};

// Reads a number the way strtod does in the "C" locale (leading white space, sign, decimal or
// hexadecimal form, exponent, inf, infinity, nan), whatever the process locale is: SVG and CSS
// numbers always use '.', and Qt sets the C library's locale from the environment.
NumberRead read_number(std::string_view text);

// The value of the number at the start of the text, or 0 when there is none.
double leading_number(std::string_view text);

// Every number in the text; any byte that cannot start a number separates numbers.
std::vector<double> parse_number_list(std::string_view text);

// A duration in milliseconds: "2s", "250ms" or a plain number of milliseconds.
double parse_duration_ms(std::string_view text);

// The pieces between occurrences of the separator, trimmed, empty ones dropped.
std::vector<std::string> split(std::string_view text, char separator);

// The text without blanks, tabs, carriage returns and line feeds at either end.
std::string trim(std::string_view text);

}  // namespace Zintra
