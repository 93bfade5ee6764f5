/*
 * Holds the process-wide icon and media directory lists and resolves names against them in list
 * order, where the first hit wins; the setters replace a list whole. Missing icons and media are
 * each reported through their own MissingNames, and URLs are told apart by prefix alone.
 */
#include "desktop/widgets/asset_dirs.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <utility>

#include "desktop/widgets/missing_names.hpp"

namespace Zintra {

namespace {

std::vector<std::string>& icon_dirs() {
    // A function-local static is built on its first use, so the list exists before any setter or
    // lookup runs, whatever order static objects are built in.
    static std::vector<std::string> dirs;
    return dirs;
}

std::vector<std::string>& media_dirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

// For dir "icons" and "save.svg" this gives "icons/save.svg".
QString below(const std::string& dir, std::string_view relative) {
    return QString::fromStdString(dir) + u'/' +
           QString::fromUtf8(relative.data(), static_cast<qsizetype>(relative.size()));
}

}  // namespace

void set_icon_dirs(std::vector<std::string> dirs) {
    icon_dirs() = std::move(dirs);
}

void set_media_dirs(std::vector<std::string> dirs) {
    media_dirs() = std::move(dirs);
}

QString load_icon_svg(std::string_view name) {
    const std::string file_name = std::string(name) + ".svg";
    for (const std::string& dir : icon_dirs()) {
        QFile file(below(dir, file_name));
        // A file that exists but does not open is passed over, and the search goes on to the next
        // directory.
        if (file.open(QIODevice::ReadOnly)) {
            return QString::fromUtf8(file.readAll());
        }
    }
    return {};
}

QString resolve_media_path(std::string_view source) {
    if (source.empty()) {
        return {};
    }
    const QString path = QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size()));
    // An absolute path ignores the media directories; only its own existence counts.
    if (!QDir::isRelativePath(path)) {
        return QFileInfo::exists(path) ? path : QString();
    }
    for (const std::string& dir : media_dirs()) {
        const QString candidate = below(dir, source);
        if (QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

void report_missing_icon(std::string_view name) {
    static MissingNames reported("icon");
    if (const std::optional<std::string> shown = reported.first_report(name)) {
        std::fprintf(stderr, "icon: No icon named \"%s\": no icon folder holds %s.svg.\n",
                     shown->c_str(), shown->c_str());
    }
}

void report_missing_media(std::string_view source) {
    static MissingNames reported("image");
    if (const std::optional<std::string> shown = reported.first_report(source)) {
        std::fprintf(
            stderr, "image: No file \"%s\"%s.\n", shown->c_str(),
            QDir::isRelativePath(QString::fromStdString(*shown)) ? " in the media folders" : "");
    }
}

bool is_http_url(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

}  // namespace Zintra
