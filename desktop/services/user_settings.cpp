/*
 * Looks for the application's and then the organization's settings file and reports the first that
 * exists but is not a regular file. open_user_settings makes no QSettings while such a file is
 * found.
 */
#include "desktop/services/user_settings.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace Zintra {

QString unusable_settings_file() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString organization = folder + '/' + QCoreApplication::organizationName();
    // Given an application "app" of an organization "org", the paths are <folder>/org/app.conf and
    // then <folder>/org.conf.
    for (const QString& path : {organization + '/' + QCoreApplication::applicationName() + ".conf",
                                organization + ".conf"}) {
        const QFileInfo file(path);
        if (file.exists() && !file.isFile()) {
            return path;
        }
    }
    return {};
}

std::unique_ptr<QSettings> open_user_settings() {
    // Checked on every call, so a file that turns into a FIFO during the run stops later reads and
    // saves too.
    if (!unusable_settings_file().isEmpty()) {
        return nullptr;
    }
    return std::make_unique<QSettings>();
}

}  // namespace Zintra
