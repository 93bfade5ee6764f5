#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/theme_folder.hpp"
#include "app/theme_json.hpp"
#include "app/zapp.hpp"
#include "style/attribute.hpp"
#include "style/layer.hpp"

namespace Zintra {

namespace fs = std::filesystem;

namespace {

// A theme whose key is empty could not be told from a refusal by add_theme's
// result, nor picked from a theme list; it is not filed.
bool read_theme(const std::string& text, ThemeRecord& record) {
    return parse_theme_json(text, record) && !record.display_key().empty();
}

// The ".json" files directly inside `directory`, in ascending path order, so that
// which of two files with the same key wins does not hang on the listing order.
std::vector<fs::path> theme_files_in(const fs::path& directory) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        return files;
    }
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() == ".json" && is_theme_file(path)) {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool ZApp::load_styles_and_themes(const std::string& themes_dir, const std::string& styles_dir,
                                  const std::string& theme_key,
                                  const std::vector<std::string>& extra_style_dirs) {
    engine.load_directory(styles_dir + "/widgets", "Zintra");
    engine.load_directory(styles_dir + "/mounts", "");
    for (const auto& directory : extra_style_dirs) {
        engine.load_directory(directory, "");
    }
    // Only now, after the last directory, does a base that names nothing fail for good.
    engine.root()->report_missing_bases();
    engine.root()->resolve_links();

    const fs::path folder = Plexil::path_from_utf8(themes_dir);
    read_theme_folder(folder, theme_files_in(folder), [this](const std::string& text) {
        ThemeRecord record;
        if (read_theme(text, record)) {
            themes[record.display_key()] = std::move(record);
        }
    });

    auto chosen = themes.find(theme_key);
    if (chosen == themes.end()) {
        if (themes.empty()) {
            return false;
        }
        chosen = themes.begin();
    }
    const ThemeRecord record = chosen->second;
    const std::string key = chosen->first;
    apply_theme(record);
    set_active_theme(key);
    return true;
}

void ZApp::apply_theme(const ThemeRecord& theme) {
    Plexil::PLayer* layer = engine.find_layer("Theme");
    if (layer == nullptr) {
        return;
    }
    for (const auto& [name, fallback] : builtin_theme_variables()) {
        Plexil::PAttribute* attribute = layer->attribute(name);
        if (attribute == nullptr) {
            continue;
        }
        const AttrValue* value = theme.find(name);
        attribute->set_value(value != nullptr ? *value : fallback);
    }
}

void ZApp::set_active_theme(const std::string& key_in) {
    const std::string key = key_in;
    const bool changed = key != active_theme;
    active_theme = key;
    if (changed && theme_changed_hook) {
        auto hook = theme_changed_hook;
        hook(key);
    }
}

bool ZApp::select_theme(const std::string& key_in) {
    // The key may be a member (the active key, a theme-list entry) that the
    // operations below rewrite.
    const std::string key = key_in;
    const auto it = themes.find(key);
    if (it == themes.end()) {
        return false;
    }
    const ThemeRecord record = it->second;
    apply_theme(record);
    set_active_theme(key);
    return true;
}

std::string ZApp::add_theme(const std::string& json_text, std::optional<ThemeRecord>* replaced) {
    ThemeRecord record;
    if (!read_theme(json_text, record)) {
        return {};
    }
    const std::string key = record.display_key();
    const auto previous = themes.find(key);
    if (replaced != nullptr && previous != themes.end()) {
        *replaced = std::move(previous->second);
    }
    themes[key] = record;
    if (key == active_theme) {
        apply_theme(record);
    }
    return key;
}

bool ZApp::remove_theme(const std::string& key_in) {
    // Copied first: `remove_theme(active_theme)` must erase the theme it named,
    // not the one that replaces it.
    const std::string key = key_in;
    if (!themes.contains(key) || themes.size() <= 1) {
        return false;
    }
    if (key == active_theme) {
        const auto next = std::find_if(themes.begin(), themes.end(),
                                       [&key](const auto& entry) { return entry.first != key; });
        const ThemeRecord record = next->second;
        const std::string next_key = next->first;
        apply_theme(record);
        set_active_theme(next_key);
    }
    themes.erase(key);
    return true;
}

}  // namespace Zintra
