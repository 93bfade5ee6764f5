#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "style/attr_value.hpp"

namespace Zintra {

using Plexil::AttrValue;

// One theme as read from its file. It is known by its key (display_key).
struct ThemeRecord {
    std::string name;
    std::string publisher;
    std::string uuid;
    std::string type;
    std::map<std::string, AttrValue> variables;

    // "Name (publisher)", else "Name (uuid)", else the name alone.
    std::string display_key() const;
    // The variable of that name, whatever its kind, or null.
    const AttrValue* find(const std::string& variable) const;
    // The variable's text, or "" when it is missing or holds no text.
    std::string string_value(const std::string& variable) const;
};

// The variables that applying a theme writes into the layer "Theme", with the
// values written when the theme lacks them, in the order they are applied.
const std::vector<std::pair<std::string, AttrValue>>& builtin_theme_variables();

}  // namespace Zintra
