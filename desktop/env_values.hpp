#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zintra {

// The decimal integer at the start of the text, read as the C library's atoi
// reads it (leading blanks, an optional sign, digits; anything else ends the
// number and no digits give 0), except that a value beyond the range of int
// gives the nearest end of that range instead of undefined behaviour.
int saturating_atoi(std::string_view text);

// The variable's value as UTF-8, or nothing when it is not set (an empty
// value counts as set).
std::optional<std::string> env_text(const char* name);

// The variable read with saturating_atoi, or the fallback when it is not set.
int env_int(const char* name, int fallback);

}  // namespace Zintra
