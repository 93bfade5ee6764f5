#include "desktop/widgets/raster_image.hpp"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "desktop/widgets/jpeg_markers.hpp"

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

// Bytes in memory that give no more once a stop is asked for: a reader then
// meets the end of its data and gives up (the JPEG reader finishes at once
// with what it has).
class StoppableBuffer : public QBuffer {
public:
    explicit StoppableBuffer(std::stop_token stop) : stop_(std::move(stop)) {}

protected:
    qint64 readData(char* data, qint64 max_size) override {
        return stop_.stop_requested() ? -1 : QBuffer::readData(data, max_size);
    }

private:
    std::stop_token stop_;
};

// A reader of bytes in memory. Without a file name it picks the format from
// the content alone.
struct ContentReader {
    explicit ContentReader(const QByteArray& bytes, std::stop_token stop = {})
        : buffer(std::move(stop)), reader(&buffer) {
        buffer.setData(bytes);
        // Every read asks the buffer, so a stop holds from the next one.
        buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    StoppableBuffer buffer;
    QImageReader reader;
};

bool within_jpeg_bounds(const QByteArray& bytes, QSize size) {
    const JpegMarkers markers = read_jpeg_markers(bytes, max_jpeg_scans);
    return markers.scans <= max_jpeg_scans &&
           (!markers.progressive ||
            qint64(size.width()) * size.height() <= max_progressive_jpeg_pixels);
}

// The size the reader announces, when its format is a raster one and the size
// and (for a JPEG) its frame and scans are within the bounds.
std::optional<QSize> readable_size(QImageReader& reader, const QByteArray& bytes) {
    const QByteArray format = reader.format();
    if (!is_raster_format(format)) {
        return std::nullopt;
    }
    const QSize size = reader.size();
    if (size.isEmpty() || qint64(size.width()) * size.height() > max_source_pixels) {
        return std::nullopt;
    }
    if (format == "jpeg" && !within_jpeg_bounds(bytes, size)) {
        return std::nullopt;
    }
    return size;
}

// The size to decode an image of that size at: as large as it is, but no wider
// than max_width (when above 0) and of no more than max_decoded_pixels.
QSize bounded_size(QSize size, int max_width) {
    if (max_width > 0 && size.width() > max_width) {
        const qint64 height = qint64(size.height()) * max_width / size.width();
        size = QSize(max_width, int(std::max<qint64>(height, 1)));
    }
    const double pixels = double(size.width()) * size.height();
    if (pixels <= double(max_decoded_pixels)) {
        return size;
    }
    // Rounded down, so the product stays within the cap.
    const double scale = std::sqrt(double(max_decoded_pixels) / pixels);
    return {std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))};
}

}  // namespace

void limit_image_reader_allocations() {
    QImageReader::setAllocationLimit(max_reader_allocation_mib);
}

std::optional<QSize> raster_image_size(const QByteArray& bytes) {
    ContentReader content(bytes);
    return readable_size(content.reader, bytes);
}

DecodedRaster decode_raster_image(const QByteArray& bytes, int max_width, std::stop_token stop) {
    ContentReader content(bytes, std::move(stop));
    const std::optional<QSize> size = readable_size(content.reader, bytes);
    if (!size) {
        return {};
    }
    if (const QSize decoded = bounded_size(*size, max_width); decoded != *size) {
        content.reader.setScaledSize(decoded);
    }
    DecodedRaster decoded{content.reader.read(), {}};
    decoded.read_size = decoded.image.size();
    if (const QSize bounded = bounded_size(decoded.read_size, max_width);
        bounded != decoded.read_size) {
        decoded.image =
            decoded.image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return decoded;
}

}  // namespace Zintra
