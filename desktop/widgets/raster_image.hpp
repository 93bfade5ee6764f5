#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <optional>
#include <stop_token>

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

// The decoder of a progressive JPEG holds the coefficients of the whole image,
// 6 to 8 bytes a pixel, until its last scan, whatever size it is read at (a
// 10000 x 10000 one holds 664 MB): larger progressive JPEGs are refused, so
// that one decode holds at most about 100 MB.
inline constexpr qint64 max_progressive_jpeg_pixels = max_decoded_pixels;

// Encoders write a JPEG in at most a few dozen scans, and every scan is a pass
// over the whole image: one that repeats a scan thousands of times takes
// minutes to decode, so JPEGs of more scans are refused.
inline constexpr int max_jpeg_scans = 64;

// What Qt's readers may allocate for one image, whatever its header announced
// (a GIF's first frame on a far larger screen, an icon's directory entry
// around a far larger PNG). Twice the bytes of max_decoded_pixels at 4 bytes a
// pixel: the JPEG reader decodes in eighths of the full size and scales from
// there, up to (4/3)² the pixels asked for.
inline constexpr int max_reader_allocation_mib = 64;

// Sets that limit for the whole process. Start-up calls it before anything decodes an image:
// Qt's SVG reader and its icons decode with Qt's own readers too.
void limit_image_reader_allocations();

// The image's own size, when the bytes are a raster image of at most
// max_source_pixels (and, for a JPEG, within the bounds above); nothing
// otherwise.
std::optional<QSize> raster_image_size(const QByteArray& bytes);

struct DecodedRaster {
    QImage image;  // null when the bytes did not decode
    // The size the reader made the image at, before it was held to the
    // bounds: larger than announced when the header lies.
    QSize read_size;
};

// Decodes the bytes as a raster image of the size raster_image_size gives. An
// image wider than max_width (when it is above 0) is decoded at that width,
// and one of more than max_decoded_pixels at that many. PNG and JPEG scale
// while they read, so their full size is never held in memory; other formats
// (BMP, GIF) are read whole, within the allocation limit above, and scaled
// afterwards. An image that the reader makes larger than its header announced
// is scaled down to the same bounds. Once `stop` is asked for, the reader gets
// no more bytes: the decode ends soon after, and its image is of no use.
DecodedRaster decode_raster_image(const QByteArray& bytes, int max_width = 0,
                                  std::stop_token stop = {});

}  // namespace Zintra
