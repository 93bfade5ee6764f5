/*
 * Gives a theme record its store key and typed lookups of its variables, and holds the default
 * values of the built-in variables that applying a theme writes.
 */
#include "app/theme_record.hpp"

namespace Zintra {

std::string ThemeRecord::display_key() const {
    // The publisher wins over the uuid, so two records that differ only in uuid get the same key
    // here.
    if (!publisher.empty()) {
        return name + " (" + publisher + ")";
    }
    if (!uuid.empty()) {
        return name + " (" + uuid + ")";
    }
    return name;
}

const AttrValue* ThemeRecord::find(const std::string& variable) const {
    const auto it = variables.find(variable);
    return it == variables.end() ? nullptr : &it->second;
}

std::string ThemeRecord::string_value(const std::string& variable) const {
    const AttrValue* value = find(variable);
    if (value == nullptr) {
        return {};
    }
    // A variable holding a number, such as Gradient.Start, gives an empty text here, the same as a
    // missing one.
    const auto* text = std::get_if<std::string>(value);
    return text == nullptr ? std::string() : *text;
}

const std::vector<std::pair<std::string, AttrValue>>& builtin_theme_variables() {
    static const std::vector<std::pair<std::string, AttrValue>> table = {
        {"Foreground", std::string("#e3e3e3")},
        {"Gradient.Start", 0.0},
        {"Gradient.Start Color", std::string("#3a3c42")},
        {"Gradient.End", 1.0},
        {"Gradient.End Color", std::string("#42454d")},
        {"Primary", std::string("#36393f")},
        {"Secondary", std::string("#2f3136")},
        {"Tertiary", std::string("#25272b")},
    };
    return table;
}

}  // namespace Zintra
