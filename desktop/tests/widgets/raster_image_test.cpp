/*
 * Tests the raster decoder's bounds. raster_image_size reports the size a header announces, or
 * nothing for non-raster bytes and sizes past its limits. decode_raster_image decodes scaled to a
 * pixel cap and an optional maximum width, refuses what its reader would allocate past a limit,
 * holds JPEGs to a progressive-pixel bound and a scan count, and gives nothing once its stop token
 * is triggered. Some fixtures come from helpers whose headers announce a size other than the one
 * their data holds.
 */
#include "desktop/widgets/raster_image.hpp"

#include <gtest/gtest.h>

#include <stop_token>

#include "desktop/tests/support/hostile_images.hpp"
#include "desktop/tests/support/large_png.hpp"
#include "desktop/tests/support/qt_test_support.hpp"

namespace Zintra {
namespace {

struct BoundedDecode {
    const char* name;
    QSize own;
    int max_width;
    QSize decoded;
};

// A PNG of a few hundred kilobytes that decodes to 6000 x 6000 (144 MB at full
// size, past Qt's own allocation limit) is read scaled down to what a widget
// can show; one within every bound keeps its size.
TEST(RasterImage, LargeImagesAreDecodedScaledToTheirBounds) {
    // Scaling keeps the aspect ratio: 6000 x 6000 becomes 2880 x 2880 and 6000 x 1500 becomes 5760
    // x 1440, both 8294400 pixels, while a maximum width of 300 scales 6000 to 300 and the height
    // follows. With a maximum width of 0, only the pixel cap applies.
    const BoundedDecode cases[] = {
        {"past the pixel cap", {6000, 6000}, 0, {2880, 2880}},
        {"past the pixel cap, wide", {6000, 1500}, 0, {5760, 1440}},
        {"wider than the column", {6000, 6000}, 300, {300, 300}},
        {"within every bound", {30, 20}, 300, {30, 20}},
        {"narrower than the column", {600, 20}, 0, {600, 20}},
    };
    for (const BoundedDecode& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = testing::large_png_bytes(Qt::red, c.own.width(), c.own.height());
        // Each file stays under 2 MiB, so the limit being tested is the decoded size, not the file
        // size.
        ASSERT_LT(bytes.size(), 2 * 1024 * 1024);
        EXPECT_EQ(raster_image_size(bytes), c.own);
        const QImage image = decode_raster_image(bytes, c.max_width).image;
        EXPECT_EQ(image.size(), c.decoded);
        EXPECT_LE(qint64(image.width()) * image.height(), max_decoded_pixels);
        // A null image has no pixel to read, so the colour is checked only on a decoded one.
        if (!image.isNull()) {
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
        }
    }
}

TEST(RasterImage, AnImageAnnouncingMorePixelsThanTheLimitIsRefusedByItsHeader) {
    // 10000 x 10000 is still reported, but one more row, 100010000 pixels, is refused from the
    // header alone, and decoding it gives a null image.
    EXPECT_EQ(raster_image_size(testing::png_head_bytes(10000, 10000)), QSize(10000, 10000));
    const QByteArray over = testing::png_head_bytes(10000, 10001);
    EXPECT_EQ(raster_image_size(over), std::nullopt);
    EXPECT_TRUE(decode_raster_image(over).image.isNull());
}

TEST(RasterImage, BytesThatAreNoRasterImageGiveNothing) {
    // SVG text is not taken by the raster reader, so it has no raster size despite its width
    // attribute.
    EXPECT_EQ(raster_image_size("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\"/>"),
              std::nullopt);
    EXPECT_TRUE(decode_raster_image("not an image").image.isNull());
    EXPECT_EQ(decode_raster_image(testing::png_bytes(Qt::blue, 4, 4)).image.size(), QSize(4, 4));
}

struct LyingImage {
    const char* name;
    QByteArray bytes;
    QSize announced;
    int max_width;
    QSize decoded;
};

// A null QImage reports 0 x 0, so this is the decoded size expected for a refused image.
const QSize kRefused(0, 0);

// What the reader makes is held to the bounds, not only what the header announces: either the
// reader may not allocate it, or it is scaled down once read.
TEST(RasterImage, ImagesWhoseHeaderLiesAreHeldToTheSameBounds) {
    using testing::IconKind;
    using testing::lying_gif_bytes;
    using testing::lying_icon_bytes;
    const QByteArray png_5700 = testing::large_png_bytes(Qt::red, 5700, 5700);
    const QByteArray png_3000 = testing::large_png_bytes(Qt::red, 3000, 3000);
    // announced is what raster_image_size reads, smaller than what the reader builds; the icon and
    // cursor cases announce 16 x 16 around a PNG 5700 or 3000 on a side.
    const LyingImage cases[] = {
        {"a GIF's screen too large to allocate",
         lying_gif_bytes({5700, 5700}),
         {1, 1},
         0,
         kRefused},
        {"a GIF's screen past the pixel bound",
         lying_gif_bytes({3000, 3000}),
         {1, 1},
         0,
         {2880, 2880}},
        {"a GIF's screen wider than the column",
         lying_gif_bytes({3000, 2000}),
         {1, 2000},
         300,
         {300, 200}},
        {"an icon around a PNG too large to allocate",
         lying_icon_bytes(IconKind::Icon, png_5700),
         {16, 16},
         0,
         kRefused},
        {"a cursor around a PNG too large to allocate",
         lying_icon_bytes(IconKind::Cursor, png_5700),
         {16, 16},
         0,
         kRefused},
        {"an icon around a PNG past the pixel bound",
         lying_icon_bytes(IconKind::Icon, png_3000),
         {16, 16},
         0,
         {2880, 2880}},
    };
    for (const LyingImage& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(raster_image_size(c.bytes), c.announced);
        const DecodedRaster decoded = decode_raster_image(c.bytes, c.max_width);
        EXPECT_EQ(decoded.image.size(), c.decoded);
        EXPECT_LE(qint64(decoded.image.width()) * decoded.image.height(), max_decoded_pixels);
        // Beyond the pixel cap, the image's bytes must also stay within the reader's allocation
        // limit, given in MiB.
        EXPECT_LE(decoded.image.sizeInBytes(), qint64(max_reader_allocation_mib) * 1024 * 1024);
        // When something is decoded, read_size reports a width beyond the announced one, so a
        // caller can tell that the header understated it.
        if (!c.decoded.isEmpty()) {
            EXPECT_GT(decoded.read_size.width(), c.announced.width()) << "the size read is told";
        }
    }
}

struct JpegCase {
    const char* name;
    QByteArray bytes;
    bool decodes;
};

// A progressive JPEG's decoder holds the whole image's coefficients and passes over them once a
// scan, so progressive ones are held to the decoded bound, and every JPEG to a few dozen scans.
TEST(RasterImage, JpegsAreHeldToTheirFrameAndScanBounds) {
    using testing::jpeg_bytes;
    using testing::jpeg_with_scans;
    // Pins the progressive bound to 2880 squared, so the cases below sit exactly at it and one
    // column past it.
    ASSERT_EQ(qint64(2880) * 2880, max_progressive_jpeg_pixels);
    const QByteArray small = jpeg_bytes({40, 30}, true);
    // A baseline JPEG one column past the bound still decodes, since only progressive ones are
    // held to it; raster_image_size already refuses one scan too many.
    const JpegCase cases[] = {
        {"a baseline JPEG past the progressive bound", jpeg_bytes({2881, 2880}, false), true},
        {"a progressive JPEG at its bound", jpeg_bytes({2880, 2880}, true), true},
        {"a progressive JPEG past its bound", jpeg_bytes({2881, 2880}, true), false},
        {"as many scans as are read", jpeg_with_scans(small, max_jpeg_scans), true},
        {"one scan more", jpeg_with_scans(small, max_jpeg_scans + 1), false},
    };
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(raster_image_size(c.bytes).has_value(), c.decodes);
        const QImage image = decode_raster_image(c.bytes).image;
        EXPECT_EQ(image.isNull(), !c.decodes);
        EXPECT_LE(qint64(image.width()) * image.height(), max_decoded_pixels);
    }
}

TEST(RasterImage, ADecodeAskedToStopReadsNoMore) {
    const QByteArray bytes = testing::large_png_bytes(Qt::red, 300, 200);
    std::stop_source stop;
    // The same bytes decode fully while the token is untriggered, so the null result after
    // request_stop comes from the stop alone.
    EXPECT_EQ(decode_raster_image(bytes, 0, stop.get_token()).image.size(), QSize(300, 200));
    stop.request_stop();
    EXPECT_TRUE(decode_raster_image(bytes, 0, stop.get_token()).image.isNull());
}

}  // namespace
}  // namespace Zintra
