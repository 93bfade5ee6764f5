#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zintra {

class ZApp;

// The settings saved in the user's settings store. Reading and saving do
// nothing while a settings file is no regular file.

// True when a key saved under "store/" comes back as itself at the next start.
bool restorable_setting_key(std::string_view key);

// Saves an application setting under "store/" followed by the key; an empty
// value removes the saved key. The setting-changed hook. A key that would not
// come back is not saved, with a line on standard error.
void persist_setting(const std::string& key, const std::string& value);

// Saves the active theme key under "themes/active_theme". The theme-changed hook.
void persist_active_theme(const std::string& key);

// The saved "themes/active_theme", or nothing when none is saved.
std::optional<std::string> saved_active_theme();

// Copies every key saved in the group "store" into ZApp::settings, replacing
// values already there. Writes nothing back.
void load_saved_store(ZApp& app);

// One line on standard error when a settings file is no regular file, so that
// a run that neither reads nor saves its settings says so.
void report_unusable_settings();

}  // namespace Zintra
