/*
 * Copies the configured update manifest URL, platform key and check interval into the app's
 * settings, only when a URL is configured, using the fixed default key when none is given.
 */
#include "desktop/update_settings.hpp"

#include "app/zapp.hpp"

namespace Zintra {

std::string default_platform_key() {
    return "windows-x86_64";
}

void write_update_settings(ZApp& app, const DesktopAppConfig& config) {
    if (config.update_manifest_url.empty()) {
        return;
    }
    app.settings["update.manifest_url"] = config.update_manifest_url;
    app.settings["update.platform_key"] =
        config.update_platform_key.empty() ? default_platform_key() : config.update_platform_key;
    app.settings["update.check_hours"] = std::to_string(config.update_check_hours);
}

}  // namespace Zintra
