/*
 * Tests the image widget in three groups: local files found through the media folders, the shared
 * box painting (gradient fill, height for width), and downloads from a local HTTP server that
 * holds each request until the test answers it. Download tests follow one order: make the widget,
 * wait for the server to count the request, optionally take the running reply, answer, then wait
 * for loading to clear. The checks cover recolouring, fit, rounded clipping, the size and pixel
 * bounds that local files share with downloads, FIFOs and file references that must never be
 * opened, cache sharing and its budget, and replies that must be released.
 */
#include "desktop/widgets/image_widget.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "desktop/services/network_reply.hpp"
#include "desktop/tests/support/hostile_images.hpp"
#include "desktop/tests/support/large_png.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/support/test_http_server.hpp"
#include "desktop/tests/widgets/media_test_support.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/image_download.hpp"
#include "desktop/widgets/pixmap_cache.hpp"
#include "desktop/widgets/raster_image.hpp"
#include "desktop/widgets/svg_frame_clock.hpp"
#include "desktop/widgets/svg_sanitizer.hpp"

namespace Zintra {
namespace {

using testing::fixture_dir;
using testing::HeldHttpServer;
using testing::near_color;
using testing::paint_widget;
using testing::wait_until;

// image_props sets only media_source and fit and leaves every other prop at its default, so each
// test adds just the props it checks.
RenderProps image_props(const std::string& source, const std::string& fit = "") {
    RenderProps props;
    props.media_source = source;
    props.fit = fit;
    return props;
}

// No render call follows, unlike make_icon, so the tests rely on construction alone to load the
// source or start its download.
std::unique_ptr<ImageWidget> make_image(const RenderProps& props, QSize size = QSize(20, 20)) {
    auto image = std::make_unique<ImageWidget>(props);
    image->resize(size);
    return image;
}

class LocalImageTest : public ::testing::Test {
protected:
    // The media folders are process-wide state, so they are set per test and cleared afterwards so
    // that relative names never leak between tests.
    void SetUp() override { set_media_dirs({fixture_dir("media")}); }
    void TearDown() override { set_media_dirs({}); }
};

TEST_F(LocalImageTest, ACapitalisedSvgSourceIsRecolouredAndFollowsTheTint) {
    // The upper-case extension must still be taken as SVG, which is why the tint recolours it and
    // the natural size is the document's 20 x 20.
    RenderProps props = image_props("tinted.SVG", "Contain");
    props.text_color = "#ff10e020";
    auto image = make_image(props);
    ASSERT_TRUE(image->playback.valid());
    EXPECT_EQ(image->natural_size(), QSize(20, 20));
    EXPECT_TRUE(near_color(paint_widget(*image).pixelColor(10, 10), QColor(0x10, 0xe0, 0x20)));

    // "#80000000" is black at alpha 0x80.
    props.text_color = "#80000000";
    image->apply_props(props);
    EXPECT_TRUE(near_color(paint_widget(*image).pixelColor(10, 10), QColor(0, 0, 0, 0x80)));
    // The tint's alpha and the widget's own opacity both apply.
    image->opacity = 0.5;
    // The two factors multiply: 0x80 × 0.5 gives the expected alpha of 0x40.
    EXPECT_TRUE(near_color(paint_widget(*image).pixelColor(10, 10), QColor(0, 0, 0, 0x40)));
}

TEST_F(LocalImageTest, AnAnimatedSvgImageMovesWithTheFrameClockUntilItsSourceChanges) {
    // An absolute path is used as given, without the media folders.
    auto image = make_image(image_props(fixture_dir("icons_second") + "/spinner.svg"));
    ASSERT_NE(image->playback.frames, nullptr);
    EXPECT_TRUE(image->playback.frames->moves());
    const QTimer* const tick = SvgFrameClock::instance().pending_tick();
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isActive());
    const std::weak_ptr<SvgFrames> frames = image->playback.frames;

    // Switching to a raster frees the SVG frames (the weak_ptr expires), makes playback invalid
    // and takes the PNG's 16 x 8 as the natural size.
    image->set_source("wide.png");
    EXPECT_EQ(image->playback.frames, nullptr);
    EXPECT_TRUE(frames.expired());
    EXPECT_FALSE(image->playback.valid());
    EXPECT_EQ(image->natural_size(), QSize(16, 8));
}

TEST_F(LocalImageTest, RasterImagesAreNotRecolouredAndCoverTheirBoxByDefault) {
    // wide.png is 16 x 8, red on the left half and blue on the right.
    RenderProps props = image_props("wide.png");
    props.text_color = "#ff10e020";
    auto image = make_image(props);
    ASSERT_FALSE(image->pixmap.isNull());
    EXPECT_EQ(image->natural_size(), QSize(16, 8));
    // The tint is ignored for rasters, so red and blue survive. Covering 20 x 20 from 16 x 8 needs
    // a scale of 2.5 (20 / 8), so the image runs 40 wide and only part of its width shows.
    const QImage covered = paint_widget(*image);
    EXPECT_TRUE(near_color(covered.pixelColor(5, 1), Qt::red));
    EXPECT_TRUE(near_color(covered.pixelColor(15, 18), Qt::blue));

    // With Aspect, 16 x 8 fits as 20 x 10, so the green fill shows in the band above it at row 1
    // and the image shows at row 10.
    props.fit = "Aspect";
    props.fill = "#ff00ff00";
    image->apply_props(props);
    const QImage contained = paint_widget(*image);
    EXPECT_TRUE(near_color(contained.pixelColor(10, 1), Qt::green));
    EXPECT_TRUE(near_color(contained.pixelColor(2, 10), Qt::red));
}

TEST_F(LocalImageTest, ContentIsClippedToTheRoundedOutline) {
    RenderProps props = image_props("wide.png");
    // A radius of 10 on every corner of a 20 x 20 box leaves a circle, so the corner pixels are
    // clear and (5, 10) inside is red.
    props.radius_top_left = props.radius_top_right = 10;
    props.radius_bottom_left = props.radius_bottom_right = 10;
    auto image = make_image(props);
    const QImage painted = paint_widget(*image);
    EXPECT_EQ(painted.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(painted.pixelColor(19, 19).alpha(), 0);
    EXPECT_TRUE(near_color(painted.pixelColor(5, 10), Qt::red));
}

TEST_F(LocalImageTest, MissingFilesShowNothingAndTheSameSourceIsTriedAgain) {
    // A folder of its own under the test home becomes the only media folder, and late.png is
    // removed first in case an earlier run left it there.
    const QString dir = testing::test_home() + "/late_media";
    QDir().mkpath(dir);
    set_media_dirs({dir.toStdString()});
    QFile::remove(dir + "/late.png");

    auto image = make_image(image_props("late.png"));
    EXPECT_TRUE(image->pixmap.isNull());
    // A missing absolute path also leaves the pixmap empty.
    image->set_source((dir + "/absent.png").toStdString());
    EXPECT_TRUE(image->pixmap.isNull());

    ASSERT_TRUE(testing::write_test_file(dir + "/late.png", testing::png_bytes(Qt::red)));
    // The same name now loads because a failed source does not count as already shown.
    image->set_source("late.png");
    EXPECT_FALSE(image->pixmap.isNull());
    // Once it shows, the same source loads nothing again.
    ASSERT_TRUE(QFile::remove(dir + "/late.png"));
    // Once shown, the same source is a no-op: the file is gone, yet the pixmap stays, which proves
    // nothing was read again.
    image->set_source("late.png");
    EXPECT_FALSE(image->pixmap.isNull());
}

TEST_F(LocalImageTest, ALocalSourceThatNamesNoFileIsReportedOnceNamingIt) {
    const QString absent = testing::test_home() + "/reported-absent.png";
    ::testing::internal::CaptureStderr();
    auto image = make_image(image_props("reported-absent.png"));
    image->set_source("reported-absent.png");  // a retry of the same missing name
    auto second = make_image(image_props("reported-absent.png"));
    // An absolute missing path is reported with its full path and without the media-folder
    // wording.
    auto absolute = make_image(image_props(absent.toStdString()));
    absolute->set_source(absent.toStdString());
    auto shown = make_image(image_props("wide.png"));
    auto empty = make_image(image_props(""));
    // Exactly two lines are expected, one per missing name however often it is asked for; the
    // present file and the empty source add nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "image: No file \"reported-absent.png\" in the media folders.\n"
              "image: No file \"" +
                  absent.toStdString() + "\".\n");
}

// A case for the bounds test: the bytes written to a file and the pixmap size expected after
// loading it.
struct LocalBound {
    const char* name;
    QByteArray bytes;
    QSize shown;  // 0 x 0 when nothing is shown
};

// A file the user picked is as much from elsewhere as a download, and held to the same bounds.
TEST_F(LocalImageTest, LocalImagesAreHeldToTheBoundsOfDownloads) {
    QTemporaryDir dir;
    const QByteArray png = testing::png_bytes(Qt::red);
    // The padded PNG exactly at image_download_limit_bytes still shows its 4 x 4 image, while one
    // byte more shows nothing; both oversized images come out as 2880 x 2880.
    const LocalBound cases[] = {
        {"past the pixel bound", testing::large_png_bytes(Qt::red, 6000, 6000), {2880, 2880}},
        {"a GIF whose header lies", testing::lying_gif_bytes({3000, 3000}), {2880, 2880}},
        {"a file at the size bound",
         png + QByteArray(image_download_limit_bytes - png.size(), '\0'),
         {4, 4}},
        {"a file past the size bound",
         png + QByteArray(image_download_limit_bytes - png.size() + 1, '\0'),
         {0, 0}},
    };
    int count = 0;
    for (const LocalBound& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new file name so that no earlier load of the same path can affect it.
        const QString path = dir.path() + "/image" + QString::number(++count);
        ASSERT_TRUE(testing::write_test_file(path, c.bytes));
        auto image = make_image(image_props(path.toStdString()));
        EXPECT_EQ(image->pixmap.size(), c.shown);
    }
}

TEST_F(LocalImageTest, AnSvgFileIsHeldToTheSvgDocumentBound) {
    QTemporaryDir dir;
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
                           R"(<rect id="r" width="4" height="4"/></svg>)";
    const QString small = dir.path() + "/small.svg";
    const QString past = dir.path() + "/past.svg";
    ASSERT_TRUE(testing::write_test_file(small, svg));
    // The file is one byte past max_svg_document_bytes, padded with spaces that keep the XML well
    // formed, so only its size can explain the refusal.
    ASSERT_TRUE(testing::write_test_file(
        past, svg + QByteArray(max_svg_document_bytes - svg.size() + 1, ' ')));
    EXPECT_TRUE(make_image(image_props(small.toStdString()))->playback.valid());
    EXPECT_FALSE(make_image(image_props(past.toStdString()))->playback.valid());
}

// Writes the bytes into a FIFO as soon as something opens it for reading, until told to give up.
class FifoWriter {
public:
    // Opening a FIFO for writing with O_NONBLOCK fails while no reader has it open, so the loop
    // polls every 1 ms until a reader appears or done_ is set.
    FifoWriter(const QString& path, const QByteArray& bytes)
        : thread_([this, path = path.toLocal8Bit(), bytes] {
              using namespace std::chrono_literals;
              while (!done_) {
                  const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      // The bytes are written once and the end is closed, so a reader that opened
                      // the FIFO sees the whole image followed by end of file.
                      EXPECT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())),
                                bytes.size());
                      ::close(fd);
                      // written_ is a plain bool set on the worker thread; it is read only after
                      // join, which orders the write before the read.
                      written_ = true;
                      return;
                  }
                  std::this_thread::sleep_for(1ms);
              }
          }) {}
    // Stops the polling and waits for the thread; written() may already have joined it, hence the
    // joinable check.
    ~FifoWriter() {
        done_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Whether something opened the FIFO and was given the bytes.
    bool written() {
        // Setting done_ before the join ends a writer that never met a reader, so a false result
        // means the FIFO was never opened.
        done_ = true;
        thread_.join();
        return written_;
    }

private:
    // Atomic because the test thread sets it while the worker thread reads it in its loop.
    std::atomic<bool> done_{false};
    bool written_ = false;
    std::thread thread_;
};

TEST_F(LocalImageTest, AnImageSourceNamingAFifoIsNeverOpened) {
    // Opening a FIFO waits for its writer, on the GUI thread; the writer here lets such a wait end
    // with an image, so that opening it shows one.
    QTemporaryDir dir;
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" )"
        R"(height="4"/></svg>)";
    const std::pair<const char*, QByteArray> fifos[] = {{"/pipe.png", testing::png_bytes(Qt::red)},
                                                        {"/pipe.svg", svg}};
    for (const auto& [name, bytes] : fifos) {
        SCOPED_TRACE(name);
        const QString path = dir.path() + name;
        ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        // The writer runs while the widget is built, so opening the FIFO would yield a picture; an
        // empty pixmap, invalid playback and empty natural size show it was never opened.
        const FifoWriter writer(path, bytes);
        auto image = make_image(image_props(path.toStdString()));
        EXPECT_TRUE(image->pixmap.isNull());
        EXPECT_FALSE(image->playback.valid());
        EXPECT_TRUE(image->natural_size().isEmpty());
    }
}

TEST_F(LocalImageTest, AnSvgFileNeverOpensTheFilesItNames) {
    // Every file named is red; the document's own rect is blue. A FIFO that is opened is given
    // a red image, so a read shows instead of hanging.
    QTemporaryDir dir;
    const QString svg_path = dir.path() + "/named.svg";
    const QString png_path = dir.path() + "/red.png";
    const QString fifo_path = dir.path() + "/pipe.png";
    ASSERT_TRUE(testing::write_test_file(png_path, testing::png_bytes(Qt::red)));
    ASSERT_EQ(::mkfifo(fifo_path.toLocal8Bit().constData(), 0600), 0);
    const QByteArray open =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
        R"(width="4" height="4"><rect width="4" height="4" fill="#0000ff"/>)";
    // Builds an SVG image element whose xlink:href points at the given reference, covering the
    // whole 4 x 4 document.
    const auto image_of = [](const QString& reference) {
        return R"(<image width="4" height="4" xlink:href=")" + reference.toUtf8() + R"("/>)";
    };
    // An SVG that draws the red PNG, to be embedded below as a base64 data URI so that the
    // reference sits one document deeper.
    const QByteArray nested_svg = open + image_of(png_path) + "</svg>";
    struct Case {
        const char* what;
        QByteArray svg;
    };
    for (const Case& c : {
             Case{"its own file", open + image_of(svg_path) + "</svg>"},
             Case{"a local image", open + image_of(png_path) + "</svg>"},
             Case{"a FIFO", open + image_of(fifo_path) + "</svg>"},
             Case{"a local image from an embedded SVG",
                  open + image_of("data:image/svg+xml;base64," + nested_svg.toBase64()) + "</svg>"},
             // Qt's reader lets the document's own fill win over the style sheet's, so only
             // the FIFO shows that the sheet was read.
             Case{"a style sheet", R"(<?xml-stylesheet type="text/css" href=")" +
                                       fifo_path.toUtf8() + R"("?>)" + open + "</svg>"},
         }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testing::write_test_file(svg_path, c.svg));
        // A new writer for each case, because the thread ends after one write or once written() is
        // asked.
        FifoWriter writer(fifo_path, testing::png_bytes(Qt::red));
        auto image = make_image(image_props(svg_path.toStdString()));
        ASSERT_TRUE(image->playback.valid());
        // Blue at the centre means no named red file was drawn over the rect, and written() being
        // false means the FIFO was never opened.
        EXPECT_TRUE(near_color(paint_widget(*image).pixelColor(10, 10), Qt::blue));
        EXPECT_FALSE(writer.written());
    }
}

TEST_F(LocalImageTest, AnSvgFileShowsItsEmbeddedRastersWithinTheDocumentsBudget) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/embedded.svg";
    // Each within the raster bounds once scaled, but together past the budget.
    const QByteArray href =
        "data:image/png;base64," + testing::large_png_bytes(Qt::red, 4000, 2200).toBase64();
    // Two images of 4000 × 2200 pixels at 4 bytes each come to 70,400,000 bytes, which the
    // assertion requires to exceed max_svg_embedded_image_bytes.
    ASSERT_GT(2 * qint64(4000) * 2200 * 4, max_svg_embedded_image_bytes);
    ASSERT_TRUE(testing::write_test_file(
        path,
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
        R"(width="4" height="4"><rect width="4" height="4" fill="#0000ff"/>)"
        R"(<image width="4" height="2" xlink:href=")" +
            href +
            R"("/>)"
            R"(<image y="2" width="4" height="2" xlink:href=")" +
            href + R"("/></svg>)"));
    auto image = make_image(image_props(path.toStdString()));
    ASSERT_TRUE(image->playback.valid());
    const QImage painted = paint_widget(*image);
    // The first image, in the top half, is drawn red; the second is left out once the budget is
    // spent, so the blue rect shows at row 15.
    EXPECT_TRUE(near_color(painted.pixelColor(10, 5), Qt::red));
    EXPECT_TRUE(near_color(painted.pixelColor(10, 15), Qt::blue));
}

TEST(MediaBoxTest, AGradientFillRunsFromTopToBottomAndFadesWithTheWidget) {
    RenderProps props;
    // The fill is a list of stop:colour pairs, read as a gradient only because fill_is_gradient is
    // set.
    props.fill = "0:#ff0000,1:#0000ff";
    props.fill_is_gradient = true;
    auto image = make_image(props);
    const QImage painted = paint_widget(*image);
    const QColor top_left = painted.pixelColor(0, 0);
    EXPECT_GT(top_left.red(), 230);
    EXPECT_LT(top_left.blue(), 25);
    // The top-right pixel matching the top-left one shows the colour does not change across a row,
    // only down the column.
    EXPECT_TRUE(near_color(painted.pixelColor(19, 0), top_left));
    const QColor bottom = painted.pixelColor(10, 19);
    EXPECT_LT(bottom.red(), 25);
    EXPECT_GT(bottom.blue(), 230);

    image->opacity = 0.5;
    // An opacity of 0.5 takes alpha from 255 to about 128, allowing 3 either way.
    EXPECT_NEAR(paint_widget(*image).pixelColor(10, 0).alpha(), 128, 3);
}

TEST(MediaBoxTest, ATinyAspectRatioGivesAHeightALayoutCanHold) {
    ImageWidget image(RenderProps{});
    // The ratio is so small that the raw height for a width of 100 would leave the int range, so
    // the test requires the result to be clamped into 1 to QWIDGETSIZE_MAX.
    image.aspect_ratio = 1e-12;
    const int height = image.heightForWidth(100);
    EXPECT_GT(height, 0);
    EXPECT_LE(height, QWIDGETSIZE_MAX);
}

class DownloadedImageTest : public ::testing::Test {
protected:
    // A fresh address per test: the cache outlives every test.
    QString address(const char* path) const {
        // The path is "/" plus the running test's name plus the given path, so no two tests share
        // a URL.
        return QString::fromUtf8(server_.url(QByteArray("/") + test_name() + path));
    }
    static const char* test_name() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // The server holds each request until answer_all, so tests can inspect the widget and the
    // reply while loading.
    HeldHttpServer server_;
    const QByteArray png_ = testing::png_bytes(Qt::red);
};

TEST_F(DownloadedImageTest, ASecondWidgetShowsTheCachedPixmapWithoutARequest) {
    const QString url = address("/logo.png");
    auto first = make_image(image_props(url.toStdString()));
    EXPECT_TRUE(first->loading);
    ASSERT_TRUE(wait_until([&] { return server_.request_count() == 1; }));
    QNetworkReply* reply = testing::running_reply();
    ASSERT_NE(reply, nullptr);
    // The widget's request carries a transfer timeout of 30000 ms.
    EXPECT_EQ(reply->request().transferTimeout(), 30000);
    // A QPointer becomes null when the reply is deleted, so waiting for isNull shows that the
    // widget released it.
    const QPointer<QNetworkReply> guard(reply);
    // The same address while it downloads asks for nothing more.
    first->set_source(url.toStdString());
    EXPECT_TRUE(first->loading);
    server_.answer_all(testing::TestHttpServer::answer(200, "OK", png_));
    ASSERT_TRUE(wait_until([&] { return !first->loading; }));
    EXPECT_FALSE(first->pixmap.isNull());
    EXPECT_TRUE(near_color(paint_widget(*first).pixelColor(10, 10), Qt::red));
    EXPECT_TRUE(wait_until([&] { return guard.isNull(); })) << "the reply was not released";

    // The second widget finds the pixmap in the cache while it is built, so it never enters
    // loading.
    auto second = make_image(image_props(url.toStdString()));
    EXPECT_FALSE(second->loading);
    EXPECT_FALSE(second->pixmap.isNull());
    // Spinning for a while gives any stray request time to reach the server before the count is
    // checked.
    testing::spin_for(50);
    EXPECT_EQ(server_.request_count(), 1);
}

TEST_F(DownloadedImageTest, AnImageThatDecodesLargeIsScaledDownOffTheGuiThread) {
    const QString url = address("/avatar.png");
    auto image = make_image(image_props(url.toStdString()));
    ASSERT_TRUE(wait_until([&] { return server_.request_count() == 1; }));
    QNetworkReply* reply = testing::running_reply();
    ASSERT_NE(reply, nullptr);
    // Connected after the widget's own handler of the signal, so it runs after it.
    std::optional<bool> loading_after_reply;
    // The reply is the connection's context, and because the slot is connected after the widget's,
    // it sees loading still true if decoding has moved off the reply's handler.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [&] { loading_after_reply = image->loading; });
    // About a megabyte of PNG that decodes to 6000 x 6000, 144 MB at full size.
    server_.answer_all(
        testing::TestHttpServer::answer(200, "OK", testing::large_png_bytes(Qt::red, 6000, 6000)));
    ASSERT_TRUE(wait_until([&] { return !image->loading; }, 20000));
    EXPECT_EQ(loading_after_reply, true) << "the reply's handler decoded the image itself";
    EXPECT_EQ(image->pixmap.size(), QSize(2880, 2880));
    // The size must also stay within max_decoded_pixels.
    EXPECT_LE(qint64(image->pixmap.width()) * image->pixmap.height(), max_decoded_pixels);
    EXPECT_TRUE(near_color(paint_widget(*image).pixelColor(10, 10), Qt::red));
}

TEST_F(DownloadedImageTest, WidgetsAskingForAnAddressWhileItDownloadsWaitForThatDownload) {
    const QString url = address("/avatar.png");
    std::vector<std::unique_ptr<ImageWidget>> images;
    // Twenty widgets ask for one URL at once; the server must see only one request.
    for (int k = 0; k < 20; ++k) {
        images.push_back(make_image(image_props(url.toStdString())));
        EXPECT_TRUE(images.back()->loading);
    }
    ASSERT_TRUE(wait_until([&] { return server_.request_count() >= 1; }));
    // One destroyed and one sent elsewhere while they wait.
    images[3].reset();
    images[4]->set_source("");
    server_.answer_all(testing::TestHttpServer::answer(200, "OK", png_));
    ASSERT_TRUE(wait_until([&] { return !images.back()->loading; }));
    // Every remaining widget must share this cache key, which means they all show the one decoded
    // pixmap.
    const qint64 shown_key = images.front()->pixmap.cacheKey();
    EXPECT_FALSE(images.front()->pixmap.isNull());
    for (std::size_t k = 0; k < images.size(); ++k) {
        SCOPED_TRACE(k);
        if (k == 3) {
            continue;
        }
        EXPECT_FALSE(images[k]->loading);
        EXPECT_EQ(images[k]->pixmap.isNull(), k == 4);
        if (k != 4) {
            EXPECT_EQ(images[k]->pixmap.cacheKey(), shown_key);
        }
    }
    testing::spin_for(50);
    EXPECT_EQ(server_.request_count(), 1);
}

TEST_F(DownloadedImageTest, AGifWhoseHeaderLiesIsShownWithinThePixelBound) {
    // 35 bytes each, announcing 1 x 1: one too large to decode, one decoded past the bound.
    const QString refused = address("/huge.gif");
    const QString scaled = address("/large.gif");
    // Waits for one more request than before, then answers it with a GIF whose true screen size is
    // the one given.
    const auto show = [&](const QString& url, QSize screen) {
        auto image = make_image(image_props(url.toStdString()));
        const int requests = server_.request_count();
        EXPECT_TRUE(wait_until([&] { return server_.request_count() == requests + 1; }));
        server_.answer_all(
            testing::TestHttpServer::answer(200, "OK", testing::lying_gif_bytes(screen)));
        EXPECT_TRUE(wait_until([&] { return !image->loading; }, 20000));
        return image;
    };
    const auto huge = show(refused, {5700, 5700});
    // The 5700 x 5700 image is refused outright and never enters the cache.
    EXPECT_TRUE(huge->pixmap.isNull());
    EXPECT_FALSE(pixmap_cache().contains(refused));
    const auto large = show(scaled, {3000, 3000});
    EXPECT_EQ(large->pixmap.size(), QSize(2880, 2880));
    // The scaled image is counted in the cache at 2880 × 2880 × 4 = 33,177,600 bytes.
    EXPECT_GE(pixmap_cache().total_bytes(), qint64(2880) * 2880 * 4) << "the cache counts it";
}

TEST_F(DownloadedImageTest, ImagesShownAndDestroyedInTurnKeepTheCacheWithinItsBudget) {
    // Each decodes to 16 MB: twelve pass the budget three times over.
    const QByteArray png = testing::large_png_bytes(Qt::green, 2000, 2000);
    const auto show = [&](const QString& url) {
        auto image = make_image(image_props(url.toStdString()));
        const int requests = server_.request_count();
        EXPECT_TRUE(wait_until([&] { return server_.request_count() == requests + 1; }));
        server_.answer_all(testing::TestHttpServer::answer(200, "OK", png));
        EXPECT_TRUE(wait_until([&] { return !image->loading; }));
        EXPECT_FALSE(image->pixmap.isNull());
        return image;
    };
    const QString kept_url = address("/kept");
    const auto kept = show(kept_url);
    QString last_url;
    for (int k = 0; k < 12; ++k) {
        last_url = address(("/avatar?id=" + QByteArray::number(k)).constData());
        // The returned widget is destroyed at the end of the statement, so each image loses its
        // only viewer at once and becomes a candidate for eviction.
        show(last_url);
        EXPECT_LE(pixmap_cache().total_bytes(), pixmap_cache_budget_bytes) << k;
    }
    EXPECT_TRUE(pixmap_cache().contains(kept_url)) << "an image a widget shows stays";
    EXPECT_TRUE(pixmap_cache().contains(last_url)) << "the last one is kept for whoever asks next";
    // An equal cache key proves the kept image was taken from the cache and not downloaded again.
    auto again = make_image(image_props(kept_url.toStdString()));
    EXPECT_EQ(again->pixmap.cacheKey(), kept->pixmap.cacheKey());
}

TEST_F(DownloadedImageTest, ALateReplyFillsTheCacheButLeavesTheNewSource) {
    const QString url = address("/late.png");
    auto image = make_image(image_props(url.toStdString()));
    ASSERT_TRUE(wait_until([&] { return server_.request_count() == 1; }));
    // Clearing the source while the request is held turns loading off at once.
    image->set_source("");
    EXPECT_FALSE(image->loading);

    server_.answer_all(testing::TestHttpServer::answer(200, "OK", png_));
    ASSERT_TRUE(wait_until([&] { return pixmap_cache().contains(url); }));
    // The late answer still enters the cache but is not applied to a widget that moved on.
    EXPECT_EQ(image->source, "");
    EXPECT_TRUE(image->pixmap.isNull());
    EXPECT_FALSE(image->loading);
}

TEST_F(DownloadedImageTest, AWidgetDestroyedDuringItsDownloadStillFillsTheCache) {
    const QString url = address("/orphan.png");
    auto image = make_image(image_props(url.toStdString()));
    ASSERT_TRUE(wait_until([&] { return server_.request_count() == 1; }));
    const QPointer<QNetworkReply> reply(testing::running_reply());
    ASSERT_FALSE(reply.isNull());
    // The widget goes while the server still holds its request, and the download carries on
    // without it.
    image.reset();

    server_.answer_all(testing::TestHttpServer::answer(200, "OK", png_));
    ASSERT_TRUE(wait_until([&] { return pixmap_cache().contains(url); }));
    EXPECT_TRUE(wait_until([&] { return reply.isNull(); })) << "the reply was not released";
}

TEST_F(DownloadedImageTest, AWidgetDestroyedWhileItsImageDecodesStillFillsTheCache) {
    const QString url = address("/decoding.png");
    auto image = make_image(image_props(url.toStdString()));
    ASSERT_TRUE(wait_until([&] { return server_.request_count() == 1; }));
    QNetworkReply* reply = testing::running_reply();
    ASSERT_NE(reply, nullptr);
    // Connected after the widget's own handler, which hands the body to the decode: the widget
    // goes before the decode can answer.
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] { image.reset(); });
    server_.answer_all(
        testing::TestHttpServer::answer(200, "OK", testing::large_png_bytes(Qt::red, 2000, 2000)));
    // Decoding 2000 x 2000 may be slow, hence the 20000 wait for the cache entry.
    ASSERT_TRUE(wait_until([&] { return pixmap_cache().contains(url); }, 20000));
    EXPECT_EQ(image, nullptr);
}

struct FailedDownload {
    const char* name;
    QByteArray answer;
};

TEST_F(DownloadedImageTest, FailedDownloadsAreNotCachedAndTheSameSourceTriesAgain) {
    // Announces 100 more bytes than it sends, then closes, so the reply ends short of its length.
    const QByteArray truncated_png =
        "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(png_.size() + 100) +
        "\r\nConnection: close\r\n\r\n" + png_;
    const FailedDownload cases[] = {
        {"not found", testing::TestHttpServer::answer(404, "Not Found", png_)},
        {"not an image", testing::TestHttpServer::answer(200, "OK", "<html></html>")},
        {"cut short", truncated_png},
    };
    int count = 0;
    for (const FailedDownload& c : cases) {
        SCOPED_TRACE(c.name);
        const QString url = address(("/failed" + QByteArray::number(++count)).constData());
        auto image = make_image(image_props(url.toStdString()));
        // Each case makes two requests, the first load and a retry, so case n waits for 2n - 1 and
        // then 2n; for case 2 that is 3 and then 4.
        ASSERT_TRUE(wait_until([&] { return server_.request_count() == 2 * count - 1; }));
        const QPointer<QNetworkReply> reply(testing::running_reply());
        server_.answer_all(c.answer);
        ASSERT_TRUE(wait_until([&] { return !image->loading; }));
        EXPECT_TRUE(image->pixmap.isNull());
        EXPECT_FALSE(pixmap_cache().contains(url));
        EXPECT_TRUE(wait_until([&] { return reply.isNull(); })) << "the reply was not released";

        // The same source after a failure must start a new request instead of treating the failure
        // as final.
        image->set_source(url.toStdString());
        EXPECT_TRUE(image->loading);
        ASSERT_TRUE(wait_until([&] { return server_.request_count() == 2 * count; }));
        // The retry is answered with a 404 so that the widget stops loading before the next case.
        server_.answer_all(testing::TestHttpServer::answer(404, "Not Found", ""));
        ASSERT_TRUE(wait_until([&] { return !image->loading; }));
    }
}

TEST_F(DownloadedImageTest, ABodyOverTheSizeLimitIsRefusedWithoutWaitingForIt) {
    const QString url = address("/huge.png");
    auto image = make_image(image_props(url.toStdString()));
    ASSERT_TRUE(wait_until([&] { return server_.request_count() == 1; }));
    const QPointer<QNetworkReply> reply(testing::running_reply());
    // One byte over 32 MB announced, a little sent, the connection left open.
    server_.answer_all("HTTP/1.1 200 OK\r\nContent-Length: 33554433\r\n\r\n" + png_,
                       HeldHttpServer::KeepOpen);
    ASSERT_TRUE(wait_until([&] { return !image->loading; }));
    EXPECT_TRUE(image->pixmap.isNull());
    EXPECT_FALSE(pixmap_cache().contains(url));
    EXPECT_TRUE(wait_until([&] { return reply.isNull(); })) << "the reply was not released";
}

TEST_F(DownloadedImageTest, ABodyWithoutALengthIsRefusedOnceItPassesTheSizeLimit) {
    // A whole image followed by padding past the limit, announcing no length:
    // the image would decode if it were let through. Closed at once, the body
    // may arrive in one piece; left open, it must be cut off, not waited for.
    const HeldHttpServer::Ending endings[] = {HeldHttpServer::Close, HeldHttpServer::KeepOpen};
    int requests = 0;
    for (const HeldHttpServer::Ending ending : endings) {
        SCOPED_TRACE(ending == HeldHttpServer::Close ? "closed" : "left open");
        const QString url = address(ending == HeldHttpServer::Close ? "/closed" : "/open");
        auto image = make_image(image_props(url.toStdString()));
        ASSERT_TRUE(wait_until([&] { return server_.request_count() == requests + 1; }));
        ++requests;
        const QPointer<QNetworkReply> reply(testing::running_reply());
        ASSERT_FALSE(reply.isNull());
        // The body is the PNG followed by image_download_limit_bytes zeros, so it exceeds the
        // limit by the PNG's size while the image at its start is whole.
        server_.answer_all("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + png_ +
                               QByteArray(image_download_limit_bytes, '\0'),
                           ending);
        ASSERT_TRUE(wait_until([&] { return !image->loading; }, 20000));
        EXPECT_TRUE(image->pixmap.isNull());
        EXPECT_FALSE(pixmap_cache().contains(url));
        EXPECT_TRUE(wait_until([&] { return reply.isNull(); })) << "the reply was not released";
    }
}

TEST_F(DownloadedImageTest, AnSvgBodyIsNotDecodedSoItsFileReferencesAreNeverOpened) {
    // Qt's SVG reader would draw the local file the document names.
    QTemporaryDir dir;
    const QString local = dir.path() + "/local.png";
    ASSERT_TRUE(testing::write_test_file(local, png_));
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
        R"(width="4" height="4"><image xlink:href=")" +
        local.toUtf8() + R"(" width="4" height="4"/></svg>)";
    const QString url = address("/picture");
    auto image = make_image(image_props(url.toStdString()));
    ASSERT_TRUE(wait_until([&] { return server_.request_count() == 1; }));
    // The server answers with an SVG body whose image element names the local PNG.
    server_.answer_all(testing::TestHttpServer::answer(200, "OK", svg));
    ASSERT_TRUE(wait_until([&] { return !image->loading; }));
    // The body is not decoded: the pixmap stays empty, nothing is cached and the widget paints
    // transparent.
    EXPECT_TRUE(image->pixmap.isNull());
    EXPECT_FALSE(pixmap_cache().contains(url));
    EXPECT_EQ(paint_widget(*image).pixelColor(10, 10).alpha(), 0);
}

TEST_F(DownloadedImageTest, ADownloadThatKeepsTricklingIsGivenUpAtItsDeadline) {
    // A byte every 100 ms never lets the connection fall idle.
    testing::TestHttpServer server([this](const QByteArray&) {
        return "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + png_;
    });
    server.keep_sending("x", 100);
    // The second argument is the download's deadline; a trickle of one byte every 100 ms keeps the
    // connection busy well past it.
    const QPointer<QNetworkReply> reply(start_image_download(server.url("/slow.png"), 400));
    ASSERT_FALSE(reply.isNull());
    ASSERT_TRUE(wait_until([&] { return reply.isNull() || reply->isFinished(); }));
    ASSERT_FALSE(reply.isNull());
    // A reply ended at its deadline yields no body.
    EXPECT_FALSE(image_reply_body(*reply).has_value());
    // The test started this download itself and so deletes the reply itself.
    delete reply.data();
}

TEST_F(DownloadedImageTest, TheSharedNetworkManagerIsMadeAgainOnceDestroyed) {
    // Two calls return the same manager until it is deleted; after that the next call must build a
    // new one owned by the application, and downloads must still work through it.
    QNetworkAccessManager* manager = &service_network_manager();
    EXPECT_EQ(&service_network_manager(), manager);
    delete manager;
    QNetworkAccessManager& fresh = service_network_manager();
    EXPECT_EQ(fresh.parent(), QCoreApplication::instance());

    const QString url = address("/after.png");
    auto image = make_image(image_props(url.toStdString()));
    ASSERT_TRUE(wait_until([&] { return server_.request_count() == 1; }));
    server_.answer_all(testing::TestHttpServer::answer(200, "OK", png_));
    ASSERT_TRUE(wait_until([&] { return !image->loading; }));
    EXPECT_FALSE(image->pixmap.isNull());
}

}  // namespace
}  // namespace Zintra
