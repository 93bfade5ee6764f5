#pragma once

#include "desktop/desktop_app_config.hpp"

namespace Zintra {

// The whole life of the desktop application: start-up, the event loop and
// tear-down. Returns the event loop's result, or 1 (after a failure line on
// standard error) when the configuration has no build hook or no theme could
// be loaded.
int run_desktop(int argc, char** argv, const DesktopAppConfig& config);

}  // namespace Zintra
