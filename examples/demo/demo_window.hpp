#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "examples/demo/window_tabs.hpp"

namespace Zintra {

class ZApp;

// (tab name, pane name)
using TabNames = std::vector<std::pair<std::string, std::string>>;

// The documentation page that the theme directories dialog's Learn More opens.
inline constexpr const char* custom_themes_docs_url =
    "https://docs.zintra.example/zintra/docs/custom-themes";

// The demo's build function: names the root view "App" and wires "Demo Window".
void build_demo_app(ZApp& app);

// Wires the title-bar tabs, the settings menu and its tabs, the theme
// directories dialog and the update checker; returns the title-bar tab group.
std::shared_ptr<WindowTabs> wire_demo_window(ZApp& app, const std::string& root,
                                             const std::string& window,
                                             const TabNames& extra_title_tabs,
                                             const TabNames& extra_settings_tabs);

}  // namespace Zintra
