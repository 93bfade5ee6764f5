#pragma once

#include <QString>

#include "desktop/desktop_app_config.hpp"

namespace Zintra {

// Points the configuration at the installed asset layout beside the executable
// when it is there; otherwise leaves the developer paths as they are.
void resolve_asset_paths(DesktopAppConfig& config);

// resolve_asset_paths for an application directory D: when D/assets/zintra/styles
// exists, the source root becomes D/assets/zintra and the application's style,
// icon and media directories become those below D/assets/app (media only when
// that folder exists).
void resolve_asset_paths_in(DesktopAppConfig& config, const QString& app_dir);

}  // namespace Zintra
