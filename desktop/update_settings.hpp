#pragma once

#include <string>

#include "desktop/desktop_app_config.hpp"

namespace Zintra {

class ZApp;

// The platform key of the update manifest when the configuration names none.
std::string default_platform_key();

// With a manifest URL configured: "update.manifest_url", "update.platform_key"
// and "update.check_hours" in ZApp::settings, in memory only.
void write_update_settings(ZApp& app, const DesktopAppConfig& config);

}  // namespace Zintra
