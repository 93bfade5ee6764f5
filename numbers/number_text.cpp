#include "numbers/number_text.hpp"

#include <limits>
#include <system_error>

namespace Zintra {

namespace {

// White space as the C locale's isspace sees it.
bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_alnum(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with_nocase(std::string_view text, std::size_t pos, std::string_view word) {
    if (text.size() - pos < word.size()) {
        return false;
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (lower(text[pos + k]) != word[k]) {
            return false;
        }
    }
    return true;
}

// The extent of a run of digits of the given kind starting at pos.
template <typename Pred>
std::size_t skip_while(std::string_view text, std::size_t pos, Pred pred) {
    while (pos < text.size() && pred(text[pos])) {
        ++pos;
    }
    return pos;
}

// The length of an exponent part ("e" or "p", an optional sign, digits) at pos, 0 when the bytes
// there do not form one.
std::size_t exponent_length(std::string_view text, std::size_t pos, char marker) {
    if (pos >= text.size() || lower(text[pos]) != marker) {
        return 0;
    }
    std::size_t i = pos + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t digits_end = skip_while(text, i, is_ascii_digit);
    return digits_end > i ? digits_end - pos : 0;
}

// Rough order of magnitude (in digits of the given base) of a mantissa and exponent, only to tell
// an overflow from an underflow when the exact value is out of range.
bool is_overflow(std::string_view mantissa, std::string_view exponent, long digit_weight,
                 bool hex) {
    long magnitude = 0;
    std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos) {
        point = mantissa.size();
    }
    bool found = false;
    for (std::size_t k = 0; k < mantissa.size() && !found; ++k) {
        const char ch = mantissa[k];
        if (ch == '.' || ch == '0') {
            continue;
        }
        found = hex ? is_hex_digit(ch) : is_ascii_digit(ch);
        if (found) {
            magnitude = k < point ? static_cast<long>(point - k - 1) * digit_weight
                                  : -static_cast<long>(k - point) * digit_weight;
        }
    }
    long exp_value = 0;
    bool negative = false;
    for (char ch : exponent) {
        if (ch == '-') {
            negative = true;
        } else if (is_ascii_digit(ch) && exp_value < 1000000) {
            exp_value = exp_value * 10 + (ch - '0');
        }
    }
    return magnitude + (negative ? -exp_value : exp_value) > 0;
}

}  // namespace

NumberRead read_number(std::string_view text) {
    std::size_t i = skip_while(text, 0, is_ascii_space);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const auto signed_value = [negative](double v) { return negative ? -v : v; };

    if (starts_with_nocase(text, i, "inf")) {
        const std::size_t len = starts_with_nocase(text, i, "infinity") ? 8 : 3;
        return {signed_value(std::numeric_limits<double>::infinity()), i + len};
    }
    if (starts_with_nocase(text, i, "nan")) {
        std::size_t end = i + 3;
        if (end < text.size() && text[end] == '(') {
            const std::size_t close =
                skip_while(text, end + 1, [](char c) { return is_alnum(c) || c == '_'; });
            if (close < text.size() && text[close] == ')') {
                end = close + 1;
            }
        }
        return {signed_value(std::numeric_limits<double>::quiet_NaN()), end};
    }

    // Hexadecimal form: "0x", hex digits with an optional point, an optional binary exponent.
    if (i + 1 < text.size() && text[i] == '0' && lower(text[i + 1]) == 'x') {
        const std::size_t begin = i + 2;
        const std::size_t int_end = skip_while(text, begin, is_hex_digit);
        std::size_t mant_end = int_end;
        if (mant_end < text.size() && text[mant_end] == '.') {
            mant_end = skip_while(text, mant_end + 1, is_hex_digit);
        }
        const bool has_digits = int_end > begin || mant_end > int_end + 1;
        if (has_digits) {
            const std::size_t exp_len = exponent_length(text, mant_end, 'p');
            const std::size_t end = mant_end + exp_len;
            double value = 0;
            const auto result = std::from_chars(text.data() + begin, text.data() + end, value,
                                                std::chars_format::hex);
            if (result.ec == std::errc::result_out_of_range) {
                value = is_overflow(text.substr(begin, mant_end - begin),
                                    text.substr(mant_end, exp_len), 4, true)
                            ? std::numeric_limits<double>::infinity()
                            : 0.0;
            }
            return {signed_value(value), end, result.ec == std::errc::result_out_of_range};
        }
        // "0x" without hex digits: strtod reads the zero alone.
        return {signed_value(0.0), i + 1};
    }

    const std::size_t int_end = skip_while(text, i, is_ascii_digit);
    std::size_t mant_end = int_end;
    if (mant_end < text.size() && text[mant_end] == '.') {
        mant_end = skip_while(text, mant_end + 1, is_ascii_digit);
    }
    const bool has_digits = int_end > i || mant_end > int_end + 1;
    if (!has_digits) {
        return {};
    }
    const std::size_t exp_len = exponent_length(text, mant_end, 'e');
    const std::size_t end = mant_end + exp_len;
    double value = 0;
    const auto result =
        std::from_chars(text.data() + i, text.data() + end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = is_overflow(text.substr(i, mant_end - i), text.substr(mant_end, exp_len), 1, false)
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    }
    return {signed_value(value), end, result.ec == std::errc::result_out_of_range};
}

double leading_number(std::string_view text) {
    return read_number(text).value;
}

int leading_int(std::string_view text) {
    const std::size_t sign = skip_while(text, 0, is_ascii_space);
    const bool negative = sign < text.size() && text[sign] == '-';
    const std::size_t begin =
        sign < text.size() && (negative || text[sign] == '+') ? sign + 1 : sign;
    // Accumulated towards the sign's end of the range, so that the lowest int is exact.
    constexpr long long lowest = std::numeric_limits<int>::min();
    constexpr long long highest = std::numeric_limits<int>::max();
    const long long limit = negative ? -lowest : highest;
    long long magnitude = 0;
    for (std::size_t i = begin; i < text.size() && is_ascii_digit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude >= limit) {
            return negative ? static_cast<int>(lowest) : static_cast<int>(highest);
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string format_number(double value, std::chars_format format, int precision) {
    // Fixed notation of the largest double needs its 309 integer digits, a sign, the point and
    // the decimals.
    char buffer[std::numeric_limits<double>::max_exponent10 + 64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (result.ec == std::errc{}) {
        return std::string(buffer, result.ptr);
    }
    // Only more decimals than the buffer has room for come here: to_chars then writes nothing
    // to rely on, and the text is made again with room for all of them.
    std::string text(sizeof buffer + static_cast<std::size_t>(precision), '\0');
    const auto wide =
        std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    text.resize(static_cast<std::size_t>(wide.ptr - text.data()));
    return text;
}

}  // namespace Zintra
