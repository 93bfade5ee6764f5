#pragma once

#include <string>
#include <variant>
#include <vector>

namespace Plexil {

// The value of a style attribute or a theme variable. The alternatives keep this
// order (none 0, number 1, boolean 2, text 3); equality is the variant's own:
// same alternative and equal contents, so a NaN never equals anything.
using AttrValue = std::variant<std::monostate, double, bool, std::string>;

// The active state names of the node being read, in any order.
using StateList = std::vector<std::string>;

}  // namespace Plexil
