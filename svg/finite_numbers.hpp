#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "svg/affine.hpp"

namespace Zintra {

// The animation readers read numbers like strtod, which also accepts inf, nan and values out of
// range. Such a number is dropped when read, so that no comparison or interpolation ever sees
// it and no frame prints it.

// Every finite number of the text, in order.
std::vector<double> finite_number_list(std::string_view text);

// The number at the start of the text (0 when there is none), or nothing when it is not finite.
std::optional<double> finite_leading_number(std::string_view text);

// parse_duration_ms of the text, or nothing when that is not finite.
std::optional<double> finite_duration_ms(std::string_view text);

// True when all six numbers of the matrix are finite.
bool is_finite(const Affine& m);

}  // namespace Zintra
