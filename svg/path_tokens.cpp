#include "svg/path_tokens.hpp"

#include "svg/ascii.hpp"

namespace Zintra {

namespace {

bool is_command(char c) {
    switch (c) {
        case 'M':
        case 'm':
        case 'L':
        case 'l':
        case 'H':
        case 'h':
        case 'V':
        case 'v':
        case 'C':
        case 'c':
        case 'Q':
        case 'q':
        case 'Z':
        case 'z':
            return true;
        default:
            return false;
    }
}

std::size_t skip_digits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_ascii_digit(text[pos])) {
        ++pos;
    }
    return pos;
}

// The end of the number -?\d*\.?\d+(?:[eE][-+]?\d+)? starting at pos, or pos when none starts
// there. The backtracking of the pattern settles on: digits, a point and digits when a digit
// follows the point, else the digits alone; then the exponent when it is complete.
std::size_t number_end(std::string_view text, std::size_t pos) {
    std::size_t i = pos;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const std::size_t int_end = skip_digits(text, i);
    std::size_t end = int_end;
    if (int_end < text.size() && text[int_end] == '.' && int_end + 1 < text.size() &&
        is_ascii_digit(text[int_end + 1])) {
        end = skip_digits(text, int_end + 1);
    } else if (int_end == i) {
        return pos;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '-' || text[e] == '+')) {
            ++e;
        }
        const std::size_t exp_end = skip_digits(text, e);
        if (exp_end > e) {
            end = exp_end;
        }
    }
    return end;
}

}  // namespace

std::vector<std::string_view> tokenize_path(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (is_command(text[pos])) {
            tokens.push_back(text.substr(pos, 1));
            ++pos;
            continue;
        }
        const std::size_t end = number_end(text, pos);
        if (end > pos) {
            tokens.push_back(text.substr(pos, end - pos));
            pos = end;
        } else {
            ++pos;
        }
    }
    return tokens;
}

}  // namespace Zintra
