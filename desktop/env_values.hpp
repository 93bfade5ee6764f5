#pragma once

#include <optional>
#include <string>

namespace Zintra {

// The variable's value as UTF-8, or nothing when it is not set (an empty
// value counts as set).
std::optional<std::string> env_text(const char* name);

// The variable read with leading_int, or the fallback when it is not set.
int env_int(const char* name, int fallback);

}  // namespace Zintra
