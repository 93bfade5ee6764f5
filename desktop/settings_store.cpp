#include "desktop/settings_store.hpp"

#include <QSettings>
#include <QString>

#include "app/zapp.hpp"

namespace Zintra {

namespace {

const QString store_group = QStringLiteral("store");
const QString active_theme_key = QStringLiteral("themes/active_theme");

}  // namespace

void persist_setting(const std::string& key, const std::string& value) {
    QSettings settings;
    const QString saved_key = store_group + '/' + QString::fromStdString(key);
    if (value.empty()) {
        settings.remove(saved_key);
    } else {
        settings.setValue(saved_key, QString::fromStdString(value));
    }
}

void persist_active_theme(const std::string& key) {
    QSettings settings;
    settings.setValue(active_theme_key, QString::fromStdString(key));
}

std::optional<std::string> saved_active_theme() {
    const QSettings settings;
    if (!settings.contains(active_theme_key)) {
        return std::nullopt;
    }
    return settings.value(active_theme_key).toString().toStdString();
}

void load_saved_store(ZApp& app) {
    QSettings settings;
    settings.beginGroup(store_group);
    for (const QString& key : settings.childKeys()) {
        app.settings[key.toStdString()] = settings.value(key).toString().toStdString();
    }
}

}  // namespace Zintra
