#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace Zintra {

// Parses `text` into `document` in one linear pass. Members keep their file
// order; a key repeated within one object keeps the position of its first
// occurrence and the value of its last, as nlohmann's own ordered parsing gives,
// which finds each key by a linear search and so costs N^2 for N members.
// False, with `document` unspecified, when the text is not valid JSON or nests
// arrays and objects more than `max_depth` deep.
bool read_ordered_json(const std::string& text, nlohmann::ordered_json& document,
                       std::size_t max_depth = std::numeric_limits<std::size_t>::max());

}  // namespace Zintra
