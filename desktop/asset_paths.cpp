#include "desktop/asset_paths.hpp"

#include <QCoreApplication>
#include <QFileInfo>

namespace Zintra {

void resolve_asset_paths(DesktopAppConfig& config) {
    resolve_asset_paths_in(config, QCoreApplication::applicationDirPath());
}

void resolve_asset_paths_in(DesktopAppConfig& config, const QString& app_dir) {
    const QString root = app_dir + "/assets/zintra";
    if (!QFileInfo(root + "/styles").exists()) {
        return;
    }
    const QString app_assets = app_dir + "/assets/app";
    config.source_root = root.toStdString();
    // The application's own folders replace the developer ones whether or not
    // they exist: a missing one simply holds nothing.
    config.style_dirs = {(app_assets + "/styles").toStdString()};
    config.icon_dirs = {(app_assets + "/icons").toStdString()};
    const QString media = app_assets + "/media";
    config.media_dirs.clear();
    if (QFileInfo(media).exists()) {
        config.media_dirs.push_back(media.toStdString());
    }
}

}  // namespace Zintra
