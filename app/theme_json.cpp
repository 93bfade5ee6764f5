#include "app/theme_json.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "app/ordered_json_reader.hpp"
#include "app/utf8_text.hpp"
#include "numbers/number_text.hpp"

namespace Zintra {

namespace {

using Json = nlohmann::ordered_json;

// A theme's texts are colours, and one too long to be a colour is not used: the
// member is passed over as if the file lacked it.
std::optional<AttrValue> variable_value(const Json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.size() > max_theme_color_bytes) {
            return std::nullopt;
        }
        return text;
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>();
    }
    return AttrValue{};
}

void read_meta(const Json& meta, ThemeRecord& record) {
    if (!meta.is_object()) {
        return;
    }
    const auto text_of = [&meta](const char* key, std::string& field) {
        const auto it = meta.find(key);
        if (it != meta.end() && it->is_string()) {
            field = utf8_prefix(it->get_ref<const std::string&>(), max_theme_text_chars);
        }
    };
    text_of("publisher", record.publisher);
    text_of("uuid", record.uuid);
    text_of("type", record.type);
}

bool is_builtin_variable(const std::string& name) {
    const auto& table = builtin_theme_variables();
    return std::any_of(table.begin(), table.end(),
                       [&name](const auto& entry) { return entry.first == name; });
}

// Writes one variable unless it would be a new one past the bound on those that
// applying the theme does not use.
class VariableWriter {
public:
    explicit VariableWriter(std::map<std::string, AttrValue>& variables) : variables_(variables) {}

    void write(const std::string& name, AttrValue value) {
        const auto it = variables_.find(name);
        if (it != variables_.end()) {
            it->second = std::move(value);
            return;
        }
        if (!is_builtin_variable(name)) {
            if (extras_ == max_theme_extra_variables) {
                return;
            }
            ++extras_;
        }
        variables_.emplace(name, std::move(value));
    }

private:
    std::map<std::string, AttrValue>& variables_;
    std::size_t extras_ = 0;
};

}  // namespace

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
        const auto colon = text.find(':');
        if (colon == std::string::npos) {
            return false;  // also the empty text
        }
        if (text.size() - colon - 1 > max_theme_color_bytes) {
            return false;  // too long to be a colour
        }
        stops[i] = {leading_number(std::string_view(text).substr(0, colon)),
                    text.substr(colon + 1)};
    }
    variables["Gradient.Start"] = stops[0].first;
    variables["Gradient.Start Color"] = stops[0].second;
    variables["Gradient.End"] = stops[1].first;
    variables["Gradient.End Color"] = stops[1].second;
    return true;
}

ThemeRecord theme_from_json(const std::string& name, const Json& body) {
    ThemeRecord record;
    record.name = utf8_prefix(name, max_theme_text_chars);
    if (!body.is_object()) {
        return record;
    }
    VariableWriter writer(record.variables);
    // Members in file order: a later one writes over an earlier variable.
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() == "_meta") {
            read_meta(it.value(), record);
        } else if (it.key() == "Gradient") {
            if (!parse_gradient(it.value(), record.variables)) {
                writer.write("Gradient", AttrValue{});
            }
        } else if (it.key().size() <= max_theme_variable_name_bytes) {
            if (std::optional<AttrValue> value = variable_value(it.value())) {
                writer.write(it.key(), std::move(*value));
            }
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
        if (!read_ordered_json(text, document, max_theme_json_depth) || !document.is_object() ||
            document.empty()) {
            return false;
        }
        const auto first = document.begin();
        if (!first.value().is_object()) {
            return false;
        }
        record = theme_from_json(first.key(), first.value());
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace Zintra
