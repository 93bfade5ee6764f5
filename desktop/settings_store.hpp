#pragma once

#include <optional>
#include <string>

namespace Zintra {

class ZApp;

// Saves an application setting under "store/" followed by the key; an empty
// value removes the saved key. The setting-changed hook.
void persist_setting(const std::string& key, const std::string& value);

// Saves the active theme key under "themes/active_theme". The theme-changed hook.
void persist_active_theme(const std::string& key);

// The saved "themes/active_theme", or nothing when none is saved.
std::optional<std::string> saved_active_theme();

// Copies every key saved directly in the group "store" into ZApp::settings,
// replacing values already there. Writes nothing back.
void load_saved_store(ZApp& app);

}  // namespace Zintra
