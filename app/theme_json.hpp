#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/theme_record.hpp"

namespace Zintra {

// Bounds on what one theme file puts into the store, far beyond any real theme,
// so that a hostile file costs neither memory nor time where its texts are shown
// or copied into nodes. The theme's name and its "_meta" texts are cut to
// max_theme_text_chars characters; a variable whose name is longer than
// max_theme_variable_name_bytes is left out.
inline constexpr std::size_t max_theme_text_chars = 256;
inline constexpr std::size_t max_theme_variable_name_bytes = 256;
// A theme's texts are colours, and the longest colour text is some 20 characters
// (an SVG colour name); a text variable or gradient colour longer than this is
// not used.
inline constexpr std::size_t max_theme_color_bytes = 64;
// A theme file nests three deep (the document, the theme, "_meta"); one nested
// deeper than this is not a theme, so that a file of nested arrays cannot cost
// far more memory than its size.
inline constexpr std::size_t max_theme_json_depth = 16;
// Applying a theme writes only the built-in variables. The others stay in the
// record for an application that reads them, but only the first
// max_theme_extra_variables names in file order: a file of a hundred thousand
// short members would otherwise cost some twenty times its size for as long as
// the theme is in the store.
inline constexpr std::size_t max_theme_extra_variables = 32;

// Reads the text of one theme file into `record`. False, with nothing reported,
// when the text is not valid JSON or is not a theme: the top level must be an
// object whose first member (the theme's name) holds an object (the body), and
// nothing may nest deeper than max_theme_json_depth.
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
