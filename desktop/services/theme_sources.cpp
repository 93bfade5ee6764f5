/*
 * Loads theme files from the user's directories into the app's theme store, tracks which directory
 * supplied each theme key, and brings back an overwritten record when the directory that overwrote
 * it is removed. load_source calls load_theme_dir, whose callback feeds keep_replaced, so owner_
 * and shadowed_ record each replacement as it happens. remove_source passes each key of the
 * removed directory through restore_or_remove_theme. Every change to the set of sources ends by
 * saving the non-transient paths and republishing the "themeSources" list. install_theme_sources
 * builds the service from the settings and the environment, then routes list actions to it.
 */
#include "desktop/services/theme_sources.hpp"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "app/theme_folder.hpp"
#include "desktop/services/user_settings.hpp"
#include "style/engine.hpp"

namespace Zintra {

namespace {

// Settings key holding the non-transient directory paths as a string list.
const char* const directories_setting = "themes/directories";
const char* const sources_list = "themeSources";

}  // namespace

// The key keeps the path exactly as given, so "/t" and "/t/" become two distinct sources.
std::string theme_source_key(const QString& path) {
    return "dir:" + path.toStdString();
}

QStringList theme_files_below(const QString& dir) {
    QStringList files;
    // The iterator lists links whatever they lead to; only those that reach a
    // regular file are kept.
    QDirIterator it(dir, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (is_theme_file(Plexil::path_from_utf8(path.toStdString()))) {
            files << path;
        }
    }
    // QStringList::sort compares case-sensitively by default, so the order depends only on the
    // path strings.
    files.sort();
    return files;
}

std::vector<std::string> load_theme_dir(ZApp& app, const QString& dir, const ThemeFiled& filed) {
    std::vector<std::filesystem::path> files;
    for (const QString& path : theme_files_below(dir)) {
        files.push_back(Plexil::path_from_utf8(path.toStdString()));
    }
    std::vector<std::string> keys;
    read_theme_folder(Plexil::path_from_utf8(dir.toStdString()), files,
                      [&app, &filed, &keys](const std::string& text) {
                          std::optional<ThemeRecord> replaced;
                          // A null pointer asks add_theme for no copy of the replaced record when
                          // no one listens; an empty key is treated as a file that did not load
                          // and is neither reported nor listed.
                          std::string key = app.add_theme(text, filed ? &replaced : nullptr);
                          if (key.empty()) {
                              return;
                          }
                          if (filed) {
                              filed(key, std::move(replaced));
                          }
                          keys.push_back(std::move(key));
                      });
    return keys;
}

ThemeSources::ThemeSources(ZApp& app) : app_(app) {}

void ThemeSources::add_theme_dir(const QString& path, bool transient) {
    if (!load_source(path, transient)) {
        return;
    }
    if (!transient) {
        save_theme_dirs();
    }
    publish_theme_sources();
}

void ThemeSources::load_startup_dirs(const QStringList& saved, const QString& transient_dir) {
    bool loaded_saved = false;
    for (const QString& path : saved) {
        // load_source comes before the ||, so every saved path is loaded even after an earlier one
        // succeeded.
        loaded_saved = load_source(path, false) || loaded_saved;
    }
    // An empty transient_dir is refused by load_source's empty check, so no source is added for
    // it.
    load_source(transient_dir, true);
    // Saved once, in key order, rather than rewritten after every directory.
    if (loaded_saved) {
        save_theme_dirs();
    }
    publish_theme_sources();
}

bool ThemeSources::load_source(const QString& path, bool transient) {
    if (path.isEmpty()) {
        return false;
    }
    const std::string key = theme_source_key(path);
    // A path that is already a source is not reloaded, and the caller then neither saves nor
    // publishes.
    if (sources_.count(key) != 0) {
        return false;
    }
    // key outlives the callback, because load_theme_dir returns before this function does; the
    // source itself is entered only after all its files have loaded.
    std::vector<std::string> ids = load_theme_dir(
        app_, path,
        [this, &key](const std::string& theme_key, std::optional<ThemeRecord>&& replaced) {
            keep_replaced(theme_key, key, std::move(replaced));
        });
    sources_.emplace(key, Source{path, std::move(ids), transient});
    return true;
}

void ThemeSources::keep_replaced(const std::string& theme_key, const std::string& source_key,
                                 std::optional<ThemeRecord>&& replaced) {
    // operator[] creates an empty owner for a key no directory held, so a record that existed
    // before any directory is shadowed under "". For example, if dir A replaces built-in "dark",
    // then dir B replaces it again, shadowed_["dark"] holds "" and "dir:A", and B owns it.
    std::string& owner = owner_[theme_key];
    // A second file of the same directory with that key replaces the first for good.
    if (replaced && owner != source_key) {
        shadowed_[theme_key][owner] = std::move(*replaced);
    }
    owner = source_key;
}

void ThemeSources::save_theme_dirs() const {
    QStringList paths;
    // The map iterates in key order, so the saved list is ordered by source key, not by the order
    // of adding.
    for (const auto& [key, source] : sources_) {
        if (!source.transient) {
            paths << source.path;
        }
    }
    // When the settings cannot be opened, the list is simply not saved.
    if (const std::unique_ptr<QSettings> settings = open_user_settings()) {
        settings->setValue(directories_setting, paths);
    }
}

void ThemeSources::publish_theme_sources() const {
    std::vector<ListEntry> entries;
    for (const auto& [key, source] : sources_) {
        // A path ending in a separator, such as "/t/", has an empty file name, so the whole path
        // becomes the label.
        QString label = QFileInfo(source.path).fileName();
        if (label.isEmpty()) {
            label = source.path;
        }
        entries.push_back(ListEntry{key, {{"label", label.toStdString()}}});
    }
    app_.set_list(sources_list, std::move(entries));
}

void ThemeSources::theme_source_action(const std::string& list, const std::string& id,
                                       const std::string& action) {
    if (list != sources_list) {
        return;
    }
    if (action == "add") {
        // A cancelled dialog yields "", which load_source refuses, so nothing changes.
        const QString dir = QFileDialog::getExistingDirectory(QApplication::activeModalWidget(),
                                                              QStringLiteral("Add Theme Directory"),
                                                              QString(), QFileDialog::ShowDirsOnly);
        add_theme_dir(dir, false);
    } else if (action == "remove") {
        remove_source(id);
    }
}

void ThemeSources::remove_source(const std::string& key) {
    const auto it = sources_.find(key);
    if (it == sources_.end()) {
        return;
    }
    // The source is moved out before the erase, which would invalidate it.
    const Source removed = std::move(it->second);
    sources_.erase(it);
    // A key listed twice (two files of the directory) is harmless: after the first pass the
    // removed source no longer owns it.
    for (const std::string& theme_key : removed.theme_ids) {
        restore_or_remove_theme(theme_key, key);
    }
    save_theme_dirs();
    publish_theme_sources();
}

// A key that another directory or the built-in themes also provide stays in the
// store, with that provider's record in place of the removed one.
void ThemeSources::restore_or_remove_theme(const std::string& theme_key,
                                           const std::string& removed) {
    const auto waiting = shadowed_.find(theme_key);
    std::map<std::string, ThemeRecord>* providers =
        waiting == shadowed_.end() ? nullptr : &waiting->second;
    if (providers != nullptr) {
        // Once its directory is gone, that record must never be restored.
        providers->erase(removed);  // a record of the removed source that was replaced
    }
    const auto owner = owner_.find(theme_key);
    // Only a key the removed source currently owns needs a new record; otherwise its shadowed
    // copy, dropped above, was all it had.
    if (owner != owner_.end() && owner->second == removed) {
        if (providers == nullptr || providers->empty()) {
            owner_.erase(owner);
            app_.remove_theme(theme_key);
        } else {
            // The directory with the greatest key, else the record from before any directory.
            const auto chosen = std::prev(providers->end());
            owner->second = chosen->first;
            ThemeRecord& record = app_.themes[theme_key];
            record = std::move(chosen->second);
            providers->erase(chosen);
            // The active theme's record changed underneath it, so it is applied again.
            if (theme_key == app_.active_theme) {
                app_.apply_theme(record);
            }
        }
    }
    // Empty inner maps are dropped so that an entry in shadowed_ always means a record waits.
    if (providers != nullptr && providers->empty()) {
        shadowed_.erase(waiting);
    }
}

std::shared_ptr<ThemeSources> install_theme_sources(ZApp& app) {
    auto service = std::make_shared<ThemeSources>(app);
    // qEnvironmentVariable, not qgetenv: on Windows the raw bytes are in the
    // local code page, not UTF-8, and a non-ASCII path would be garbled.
    const std::unique_ptr<QSettings> settings = open_user_settings();
    // Without settings the saved list is empty and only the environment directory can load.
    service->load_startup_dirs(
        settings ? settings->value(directories_setting).toStringList() : QStringList(),
        qEnvironmentVariable("ZINTRA_THEME_DIR"));
    // The handler holds the shared pointer, keeping the service alive as long as the app keeps the
    // handler.
    app.list_action_handler = [service](const std::string& list, const std::string& id,
                                        const std::string& action) {
        service->theme_source_action(list, id, action);
    };
    return service;
}

}  // namespace Zintra
