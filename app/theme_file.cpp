/*
 * Turns the text of a theme JSON file into a ThemeRecord. parse_theme_json reads ordered JSON and
 * takes the first top-level member as the theme's name and body. theme_from_json then walks the
 * body in file order, sending "_meta" to the record's text fields, "Gradient" to four split
 * variables, and any other member to a variable of the same name. Any JSON exception becomes a
 * false result.
 */
#include "app/theme_file.hpp"

#include <array>

#include "app/ordered_json_reader.hpp"
#include "numbers/number_text.hpp"

namespace Zintra {

namespace {

using Json = nlohmann::ordered_json;

// Strings, booleans and numbers keep their value; null, arrays and objects give an empty
// AttrValue, so the variable still exists.
AttrValue variable_value(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>();
    }
    return {};
}

void read_meta(const Json& meta, ThemeRecord& record) {
    if (!meta.is_object()) {
        return;
    }
    // A key that is missing or not a string leaves the field as it was.
    const auto text_of = [&meta](const char* key, std::string& field) {
        const auto it = meta.find(key);
        if (it != meta.end() && it->is_string()) {
            field = it->get<std::string>();
        }
    };
    text_of("publisher", record.publisher);
    text_of("uuid", record.uuid);
    text_of("type", record.type);
}

}  // namespace

// Nothing is written until both stops parse, so a failure leaves `variables` unchanged.
bool parse_gradient(const Json& value, std::map<std::string, AttrValue>& variables) {
    if (!value.is_array() || value.size() != 2) {
        return false;
    }
    std::array<std::pair<double, std::string>, 2> stops;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (!value[i].is_string()) {
            return false;
        }
        const auto& text = value[i].get_ref<const std::string&>();
        // Only the first colon splits a stop: "5:x:y" gives position text "5" and colour "x:y".
        const auto colon = text.find(':');
        if (colon == std::string::npos) {
            return false;  // also the empty text
        }
        stops[i] = {leading_number(std::string_view(text).substr(0, colon)),
                    text.substr(colon + 1)};
    }
    // operator[] overwrites any Gradient.* variables written earlier.
    variables["Gradient.Start"] = stops[0].first;
    variables["Gradient.Start Color"] = stops[0].second;
    variables["Gradient.End"] = stops[1].first;
    variables["Gradient.End Color"] = stops[1].second;
    return true;
}

ThemeRecord theme_from_json(const std::string& name, const Json& body) {
    ThemeRecord record;
    record.name = name;
    if (!body.is_object()) {
        return record;
    }
    // Members in file order: a later one writes over an earlier variable.
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() == "_meta") {
            read_meta(it.value(), record);
        } else if (it.key() == "Gradient") {
            if (!parse_gradient(it.value(), record.variables)) {
                // A bad gradient is kept as an empty "Gradient" variable, while a good one stores
                // only the four split variables.
                record.variables["Gradient"] = AttrValue{};
            }
        } else {
            record.variables[it.key()] = variable_value(it.value());
        }
    }
    return record;
}

bool parse_theme_json(const std::string& text, ThemeRecord& record) {
    try {
        Json document;
        // Only an object whose first member holds an object is a theme; other
        // JSON files that happen to sit in a theme folder (package manifests,
        // arrays, plain values) are not.
        if (!read_ordered_json(text, document) || !document.is_object() || document.empty()) {
            return false;
        }
        // ordered_json keeps file order, so this is the first member in the text; later top-level
        // members are ignored.
        const auto first = document.begin();
        if (!first.value().is_object()) {
            return false;
        }
        // `record` is assigned only after the whole body parses, so a false result leaves it
        // untouched.
        record = theme_from_json(first.key(), first.value());
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace Zintra
