#include "desktop/widgets/raster_image.hpp"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <string_view>

namespace Zintra {

namespace {

// The raster formats of Qt and its image-format plugins, as the reader names
// the format it finds in the content.
constexpr std::array<std::string_view, 16> raster_formats = {
    "bmp", "cur", "gif", "icns", "ico",  "jpeg", "pbm", "pgm",
    "png", "ppm", "tga", "tiff", "wbmp", "webp", "xbm", "xpm",
};

bool is_raster_format(const QByteArray& format) {
    const std::string_view name(format.constData(), static_cast<std::size_t>(format.size()));
    return std::find(raster_formats.begin(), raster_formats.end(), name) != raster_formats.end();
}

}  // namespace

QImage decode_raster_image(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Without a file name the reader picks the format from the content alone.
    QImageReader reader(&buffer);
    if (!is_raster_format(reader.format())) {
        return {};
    }
    return reader.read();
}

}  // namespace Zintra
