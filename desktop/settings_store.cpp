#include "desktop/settings_store.hpp"

#include <QSettings>
#include <QString>
#include <cstdio>
#include <memory>

#include "app/zapp.hpp"
#include "desktop/services/user_settings.hpp"

namespace Zintra {

namespace {

const QString store_group = QStringLiteral("store");
const QString active_theme_key = QStringLiteral("themes/active_theme");

}  // namespace

bool restorable_setting_key(std::string_view key) {
    // The settings file folds empty segments away: "/a", "a/" and "a//b" would come back
    // as other keys, and "" as none.
    return !key.empty() && !key.starts_with('/') && !key.ends_with('/') &&
           key.find("//") == std::string_view::npos;
}

void persist_setting(const std::string& key, const std::string& value) {
    if (!restorable_setting_key(key)) {
        // Nothing can be saved under such a key, so removing it needs no word.
        if (value.empty()) {
            return;
        }
        std::fprintf(stderr,
                     "settings: Not saved: the key `%s` would not come back at the next start "
                     "(a key is not empty and has no '/' at its start, at its end or twice in "
                     "a row).\n",
                     key.c_str());
        return;
    }
    const std::unique_ptr<QSettings> settings = open_user_settings();
    if (!settings) {
        return;
    }
    const QString saved_key = store_group + '/' + QString::fromStdString(key);
    if (value.empty()) {
        settings->remove(saved_key);
    } else {
        settings->setValue(saved_key, QString::fromStdString(value));
    }
}

void persist_active_theme(const std::string& key) {
    if (const std::unique_ptr<QSettings> settings = open_user_settings()) {
        settings->setValue(active_theme_key, QString::fromStdString(key));
    }
}

std::optional<std::string> saved_active_theme() {
    const std::unique_ptr<QSettings> settings = open_user_settings();
    if (!settings || !settings->contains(active_theme_key)) {
        return std::nullopt;
    }
    return settings->value(active_theme_key).toString().toStdString();
}

void load_saved_store(ZApp& app) {
    const std::unique_ptr<QSettings> settings = open_user_settings();
    if (!settings) {
        return;
    }
    settings->beginGroup(store_group);
    // A key holding '/' is saved as a subgroup of the group; all of them come back.
    for (const QString& key : settings->allKeys()) {
        app.settings[key.toStdString()] = settings->value(key).toString().toStdString();
    }
}

void report_unusable_settings() {
    const QString path = unusable_settings_file();
    if (!path.isEmpty()) {
        std::fprintf(stderr,
                     "Zintra: The settings file %s is not a regular file: no setting is read or "
                     "saved, and the program starts with its defaults.\n",
                     path.toUtf8().constData());
    }
}

}  // namespace Zintra
