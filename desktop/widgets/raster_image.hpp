#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <optional>

namespace Zintra {

// Bytes from outside the program (a download, an embedded image) are read as
// raster images only. Qt's SVG reader would follow the document's references
// to other files, such as an <image> naming a local path or a device like
// /dev/stdin, so such bytes never reach it: only formats that decode from the
// bytes alone are read.

// A few hundred bytes of PNG can announce any size, and reading every pixel of
// it costs time however small the image is decoded: larger images are refused.
inline constexpr qint64 max_source_pixels = qint64(10000) * 10000;

// No widget shows more pixels than a 4K screen holds; larger images are
// decoded scaled down to this many pixels, keeping their aspect ratio.
inline constexpr qint64 max_decoded_pixels = qint64(3840) * 2160;

// The image's own size, when the bytes are a raster image of at most
// max_source_pixels; nothing otherwise.
std::optional<QSize> raster_image_size(const QByteArray& bytes);

// Decodes the bytes as a raster image, or gives a null image. An image wider
// than max_width (when it is above 0) is decoded at that width, and one of more
// than max_decoded_pixels at that many. PNG and JPEG scale while they read, so
// their full size is never held in memory; other formats (BMP, GIF) are read
// whole, within Qt's allocation limit, and scaled afterwards.
QImage decode_raster_image(const QByteArray& bytes, int max_width = 0);

}  // namespace Zintra
