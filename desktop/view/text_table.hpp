#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace Zintra {

// One row of a table that reads a style text: the text, exactly, and what it names.
template <typename Value>
using TextRow = std::pair<std::string_view, Value>;

// What the table names by the text, or `unknown` for a text it does not hold.
template <typename Value, std::size_t N>
constexpr Value read_text(std::string_view text, const TextRow<Value> (&table)[N], Value unknown) {
    for (const auto& [name, value] : table) {
        if (text == name) {
            return value;
        }
    }
    return unknown;
}

}  // namespace Zintra
