#pragma once

#include <string_view>

namespace Zintra {

// What strtod reads at the start of a text, the same under every locale.
struct NumberPrefix {
    // Some number was read.
    bool found = false;
    // It overflows or underflows a double; value is then +-inf or 0, as strtod gives.
    bool out_of_range = false;
    double value = 0;
};

// Leading white space skipped, an optional sign, then the longest decimal or
// hexadecimal numeral, "inf", "infinity" or "nan" (any letter case); '.' is always
// the decimal point.
NumberPrefix read_number_prefix(std::string_view text);

// Reads a decimal number the way the C library's atof does (leading white space
// skipped, the longest numeric prefix taken, 0 when there is none), but the same
// under every process locale: '.' is always the decimal point.
double leading_number(std::string_view text);

}  // namespace Zintra
