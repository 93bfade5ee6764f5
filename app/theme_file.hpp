#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/theme_record.hpp"

namespace Zintra {

// Reads the text of one theme file into `record`. False, with nothing reported,
// when the text is not valid JSON or is not a theme: the top level must be an
// object whose first member (the theme's name) holds an object (the body).
bool parse_theme_json(const std::string& text, ThemeRecord& record);

// The theme named `name` with the variables and "_meta" fields of `body`; a body
// that is not an object gives the name alone.
ThemeRecord theme_from_json(const std::string& name, const nlohmann::ordered_json& body);

// Writes "Gradient.Start", "Gradient.Start Color", "Gradient.End" and
// "Gradient.End Color" from a "Gradient" value of two "position:colour" texts.
// All four or none: false and nothing written for any other value.
bool parse_gradient(const nlohmann::ordered_json& value,
                    std::map<std::string, AttrValue>& variables);

}  // namespace Zintra
