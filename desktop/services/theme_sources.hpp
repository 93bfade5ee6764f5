#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/zapp.hpp"

namespace Zintra {

// One user theme directory.
struct Source {
    QString path;                        // as it was added
    std::vector<std::string> theme_ids;  // keys of its theme files, in load order
    bool transient = false;              // from ZINTRA_THEME_DIR: never saved
};

// "dir:" followed by the path.
std::string theme_source_key(const QString& path);

// Every "*.json" below the directory (any depth, any letter case) that is a
// regular file after following links, in path order: the folder's budget then
// keeps the same files whatever order the file system lists them in.
QStringList theme_files_below(const QString& dir);

// Told of each theme a directory's file filed: its key, and the record that the
// key held in the store before (none when the key was new).
using ThemeFiled =
    std::function<void(const std::string& key, std::optional<ThemeRecord>&& replaced)>;

// Files the themes of theme_files_below(dir), within the theme folder budget,
// into the store and returns the keys that loaded, in load order.
std::vector<std::string> load_theme_dir(ZApp& app, const QString& dir,
                                        const ThemeFiled& filed = {});

// The user's theme directories: loaded into the store, saved under
// "themes/directories", published as the list "themeSources", and managed by
// that list's "add" and "remove" actions.
class ThemeSources {
public:
    explicit ThemeSources(ZApp& app);

    void add_theme_dir(const QString& path, bool transient);
    // The saved directories and the transient one ("" for none), then one save
    // and one publication for them all.
    void load_startup_dirs(const QStringList& saved, const QString& transient_dir);
    void save_theme_dirs() const;
    void publish_theme_sources() const;
    void theme_source_action(const std::string& list, const std::string& id,
                             const std::string& action);

    const std::map<std::string, Source>& sources() const { return sources_; }

private:
    // Files the directory's themes as a new source; false when the path is
    // empty or already a source.
    bool load_source(const QString& path, bool transient);
    void keep_replaced(const std::string& theme_key, const std::string& source_key,
                       std::optional<ThemeRecord>&& replaced);
    void remove_source(const std::string& key);
    void restore_or_remove_theme(const std::string& theme_key, const std::string& removed);

    ZApp& app_;
    std::map<std::string, Source> sources_;  // by source key
    // Which source's record the store holds under a theme key ("" or no entry:
    // none of them, as for a built-in theme). A record that a later source's
    // file replaced waits in shadowed_, by theme key and then by its provider's
    // source key ("" for the record the store held before any source), until
    // the replacing source is removed. Each record is held once, there or in
    // the store, so a directory costs no second copy of its themes.
    std::map<std::string, std::string> owner_;
    std::map<std::string, std::map<std::string, ThemeRecord>> shadowed_;
};

// Creates the service, loads the saved directories and ZINTRA_THEME_DIR,
// installs the list-action handler and publishes "themeSources".
std::shared_ptr<ThemeSources> install_theme_sources(ZApp& app);

}  // namespace Zintra
