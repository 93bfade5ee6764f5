#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Zintra {

class ZApp;

// Everything a desktop application built on the framework gives its start-up.
// Paths are UTF-8 with '/' separators. run_desktop works on its own copy.
struct DesktopAppConfig {
    std::string organization = "plindor";  // with app_name, the scope of the saved settings
    std::string app_name = "Zintra";
    std::string window_title = "Zintra";
    std::string logo;                 // icon name of the window icon; "" for none
    std::string app_id;               // desktop file name; "" for none
    std::string version;              // Qt application version and ZApp::app_version
    std::string update_manifest_url;  // "" leaves the update settings out
    std::string update_platform_key;  // "" means default_platform_key()
    int update_check_hours = 24;
    std::string default_theme = "Dark (plindorllc)";
    std::string source_root;              // holds the framework's "/styles", "/themes" and "/icons"
    std::vector<std::string> style_dirs;  // loaded into the root after the framework's
    std::vector<std::string> icon_dirs;   // searched before the source root's "/icons"
    std::vector<std::string> media_dirs;  // for relative media paths
    std::function<void(ZApp&)> build;     // wires the application; required
};

}  // namespace Zintra
