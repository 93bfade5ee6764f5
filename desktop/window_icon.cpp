/*
 * Builds a multi-size window icon from a logo name. A name ending in .png is looked up as a file
 * across the icon directories and scaled; any other name is fetched as SVG text, passed through
 * the sanitizer and rendered. Both paths add one normal-mode pixmap per entry of window_icon_sizes
 * to the same QIcon. A failure on either path leaves the icon empty rather than partly filled.
 */
#include "desktop/window_icon.hpp"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/svg_sanitizer.hpp"

namespace Zintra {

namespace {

bool names_png_file(const std::string& logo) {
    return QString::fromStdString(logo).endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

void add_png_sizes(QIcon& icon, const std::string& path) {
    const QImage image(QString::fromStdString(path));
    if (image.isNull()) {
        return;
    }
    // KeepAspectRatio lets a non-square PNG come out smaller than size on one side; a 200x100
    // image at size 32 becomes 32x16.
    for (const int size : window_icon_sizes) {
        const QImage scaled =
            image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        icon.addPixmap(QPixmap::fromImage(scaled), QIcon::Normal, QIcon::Off);
    }
}

void add_svg_sizes(QIcon& icon, const std::string& svg) {
    // When the sanitizer gives no value, the renderer gets an empty byte array and reports itself
    // invalid, so no pixmap is added.
    QSvgRenderer renderer(sanitized_svg(QByteArray::fromStdString(svg)).value_or(QByteArray()));
    if (!renderer.isValid()) {
        return;
    }
    for (const int size : window_icon_sizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared to transparent first; otherwise
        // stray pixels would show around the rendered shapes.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, size, size));
        // Painting is finished before the image is copied into a pixmap.
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
    }
}

}  // namespace

std::string find_icon_file(const std::vector<std::string>& icon_dirs,
                           const std::string& file_name) {
    for (const std::string& dir : icon_dirs) {
        const std::string path = dir + "/" + file_name;
        if (QFileInfo::exists(QString::fromStdString(path))) {
            return path;
        }
    }
    // An empty path means no directory holds the file, and build_window_icon then leaves the icon
    // empty.
    return {};
}

std::string icon_svg_text(const std::string& icon_name) {
    return load_icon_svg(icon_name).toStdString();
}

QIcon build_window_icon(const std::vector<std::string>& icon_dirs, const std::string& logo) {
    QIcon icon;
    if (names_png_file(logo)) {
        const std::string path = find_icon_file(icon_dirs, logo);
        if (!path.empty()) {
            add_png_sizes(icon, path);
        }
    } else {
        const std::string svg = icon_svg_text(logo);
        if (!svg.empty()) {
            add_svg_sizes(icon, svg);
        }
    }
    return icon;
}

}  // namespace Zintra
