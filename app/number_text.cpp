#include "app/number_text.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

namespace Zintra {

namespace {

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return true;
    }
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// For a number too large or too small for a double: true when its order of
// magnitude is negative (it underflows to 0), false when it overflows. `text` is
// exactly the numeral that was read, without sign or hexadecimal prefix.
bool underflows(std::string_view text, bool hex) {
    const char exponent_mark = hex ? 'p' : 'e';
    std::int64_t order = 0;  // in digits of the mantissa
    bool after_point = false;
    bool seen_nonzero = false;
    std::size_t i = 0;
    for (; i < text.size() && (text[i] | 0x20) != exponent_mark; ++i) {
        const char c = text[i];
        if (c == '.') {
            after_point = true;
        } else if (!seen_nonzero && c == '0') {
            order -= after_point ? 1 : 0;
        } else {
            seen_nonzero = true;
            order += after_point ? 0 : 1;
        }
    }
    std::int64_t exponent = 0;
    bool negative = false;
    if (i < text.size()) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            negative = text[i] == '-';
            ++i;
        }
        for (; i < text.size() && exponent < 1'000'000'000; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
    }
    const std::int64_t digit_scale = hex ? 4 : 1;
    return order * digit_scale + (negative ? -exponent : exponent) < 0;
}

}  // namespace

NumberPrefix read_number_prefix(std::string_view text) {
    NumberPrefix number;
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes a sign of its own; after ours, a second one ends the number.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        return number;
    }
    // "0x" starts a hexadecimal numeral only when a hexadecimal digit follows,
    // possibly after the point; otherwise the number is the "0".
    bool hex = false;
    if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        const std::string_view rest = text.substr(i + 2);
        hex = (!rest.empty() && is_digit(rest[0], true)) ||
              (rest.size() > 1 && rest[0] == '.' && is_digit(rest[1], true));
    }
    if (hex) {
        i += 2;
    }
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, number.value,
                                        hex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        number.out_of_range = true;
        const std::string_view numeral(first, static_cast<std::size_t>(result.ptr - first));
        number.value = underflows(numeral, hex) ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        number.value = 0;
        return number;
    }
    number.found = true;
    if (negative) {
        number.value = -number.value;
    }
    return number;
}

double leading_number(std::string_view text) {
    return read_number_prefix(text).value;
}

}  // namespace Zintra
