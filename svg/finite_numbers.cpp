/*
 * Wraps the number readers so that infinities and NaNs never leave them: lists drop such values
 * and single readings come back as an empty optional.
 */
#include "svg/finite_numbers.hpp"

#include <algorithm>
#include <cmath>

#include "numbers/number_text.hpp"
#include "svg/svg_text.hpp"

namespace Zintra {

namespace {

std::optional<double> finite(double value) {
    if (std::isfinite(value)) {
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::vector<double> finite_number_list(std::string_view text) {
    std::vector<double> numbers = parse_number_list(text);
    // erase_if keeps the order of the remaining numbers; a text of only non-finite numbers gives
    // an empty list.
    std::erase_if(numbers, [](double v) { return !std::isfinite(v); });
    return numbers;
}

std::optional<double> finite_leading_number(std::string_view text) {
    return finite(leading_number(text));
}

std::optional<double> finite_duration_ms(std::string_view text) {
    return finite(parse_duration_ms(text));
}

bool is_finite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.e) && std::isfinite(m.f);
}

}  // namespace Zintra
