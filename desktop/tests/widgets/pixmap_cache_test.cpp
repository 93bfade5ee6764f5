/*
 * Tests the pixmap cache's byte budget and holds, then the background decoder's threading. The
 * cache counts each entry as its pixel bytes plus its address and evicts the least recently used
 * unheld entries once over budget. Held entries stay until their last hold goes, and the cache
 * then evicts at once if it is over budget. decode_in_background decodes on another thread and
 * later calls back on the GUI thread; death tests cover queued and running decodes when the
 * application object is deleted.
 */
#include "desktop/widgets/pixmap_cache.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <stop_token>

#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/widgets/background_decode.hpp"

namespace Zintra {
namespace {

QPixmap square(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::red);
    return pixmap;
}

// Each 10 x 10 image costs 400 bytes and 2 for its one-letter address: two fit.
constexpr qint64 kTwoImages = 900;

TEST(PixmapCache, ImagesNobodyShowsGoLeastRecentlyUsedFirst) {
    PixmapCache cache(kTwoImages);
    cache.insert("a", square(10));
    cache.insert("b", square(10));
    // Two 10 x 10 entries at 402 bytes each make 804, within the 900 budget.
    EXPECT_EQ(cache.total_bytes(), 804);
    ASSERT_TRUE(cache.find("a"));  // now "b" is the least recently used
    // A third would make 1206, over 900, so the unheld least recently used "b" is evicted and the
    // total returns to 804.
    cache.insert("c", square(10));
    EXPECT_TRUE(cache.contains("a"));
    EXPECT_FALSE(cache.contains("b"));
    EXPECT_TRUE(cache.contains("c"));
    EXPECT_EQ(cache.total_bytes(), 804);
}

TEST(PixmapCache, ShownImagesStayWhateverTheyCostUntilTheirLastHoldGoes) {
    PixmapCache cache(kTwoImages);
    // "a" costs 1602 bytes alone, over the whole budget, yet the returned hold keeps it; a find on
    // the same address hands back that same hold.
    std::optional<PixmapCache::Found> shown = cache.insert("a", square(20));
    PixmapCache::Hold second_view = cache.find("a")->hold;
    EXPECT_EQ(shown->hold, second_view) << "everyone showing an address shares one hold";
    cache.insert("b", square(10));
    cache.insert("c", square(10));
    EXPECT_TRUE(cache.contains("a"));
    EXPECT_FALSE(cache.contains("b")) << "over the budget, the unshown image goes";
    EXPECT_TRUE(cache.contains("c"));

    // Resetting one of two copies of the hold does not release "a"; it becomes evictable only when
    // second_view, the last copy, is reset, and the next insert then removes it.
    shown.reset();
    cache.insert("d", square(10));
    EXPECT_TRUE(cache.contains("a")) << "one widget still shows it";
    second_view.reset();
    cache.insert("e", square(10));
    EXPECT_FALSE(cache.contains("a"));
    EXPECT_LE(cache.total_bytes(), kTwoImages);
}

TEST(PixmapCache, ImagesShownPastTheBudgetGoOnceNobodyShowsThem) {
    PixmapCache cache(kTwoImages);
    std::optional<PixmapCache::Found> big = cache.insert("a", square(20));
    const PixmapCache::Found small = cache.insert("b", square(10));
    cache.insert("c", square(10));
    // 1602 + 402 + 402 = 2406: "a" and "b" are held and "c" is the newest.
    EXPECT_EQ(cache.total_bytes(), 2406) << "shown, and the most recently used, stay";
    // Releasing the last hold on "a" evicts it at once because the total is over budget, bringing
    // it down to 804.
    big.reset();
    EXPECT_FALSE(cache.contains("a")) << "evicted without waiting for another image";
    EXPECT_TRUE(cache.contains("b"));
    EXPECT_TRUE(cache.contains("c"));
    EXPECT_EQ(cache.total_bytes(), 804);

    PixmapCache::Hold outliving;
    {
        PixmapCache gone(kTwoImages);
        // The cache is destroyed at the end of this block while the hold it handed out is still
        // alive.
        outliving = gone.insert("a", square(20)).hold;
    }
    outliving.reset();  // a hold that outlives its cache touches nothing
}

TEST(PixmapCache, AnAddressCachedTwiceKeepsTheFirstImage) {
    PixmapCache cache(kTwoImages);
    const PixmapCache::Found first = cache.insert("a", square(10));
    // A second insert at an existing address returns the cached 10 x 10 pixmap with the same
    // cacheKey and drops the 12 x 12 one, so the total stays at one entry's 402 bytes.
    const PixmapCache::Found second = cache.insert("a", square(12));
    EXPECT_EQ(second.pixmap.size(), QSize(10, 10));
    EXPECT_EQ(second.pixmap.cacheKey(), first.pixmap.cacheKey());
    EXPECT_EQ(cache.total_bytes(), 402);
}

TEST(BackgroundDecode, DecodesOffTheGuiThreadAndAnswersOnIt) {
    QThread* decoded_on = nullptr;
    QThread* answered_on = nullptr;
    QImage answer;
    decode_in_background(
        [&](std::stop_token) {
            decoded_on = QThread::currentThread();
            QImage image(3, 2, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            return image;
        },
        [&](const QImage& image) {
            answered_on = QThread::currentThread();
            answer = image;
        });
    // The callback goes through the event loop, so it cannot run before decode_in_background
    // returns; the test then waits for it.
    EXPECT_EQ(answered_on, nullptr) << "never answered inside the call";
    ASSERT_TRUE(testing::wait_until([&] { return answered_on != nullptr; }));
    EXPECT_NE(decoded_on, QCoreApplication::instance()->thread());
    EXPECT_EQ(answered_on, QCoreApplication::instance()->thread());
    EXPECT_EQ(answer.size(), QSize(3, 2));

    bool failed_answered = false;
    // A decode that throws still gets its callback, with a null image, so the caller learns that
    // the decode has ended.
    decode_in_background([](std::stop_token) -> QImage { throw std::bad_alloc(); },
                         [&](const QImage& image) {
                             failed_answered = true;
                             EXPECT_TRUE(image.isNull());
                         });
    EXPECT_TRUE(testing::wait_until([&] { return failed_answered; }));
}

// In a process of its own, which goes with its application object.
TEST(BackgroundDecodeDeathTest, DecodesStillQueuedWhenTheApplicationGoesAreDropped) {
    // The threadsafe style re-runs the test binary for the child, so the child has its own threads
    // and application object.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Four decodes per ideal thread, each sleeping 200 ms, queue more work than can run at once;
    // the exit code is 0 if some never started, 1 if all started, and 2 if a callback ran.
    EXPECT_EXIT(
        {
            const int queued = 4 * QThread::idealThreadCount();
            static std::atomic<int> started{0};
            for (int k = 0; k < queued; ++k) {
                decode_in_background(
                    [](std::stop_token) {
                        ++started;
                        QThread::msleep(200);
                        return QImage();
                    },
                    [](const QImage&) { std::_Exit(2); });
            }
            // The test environment's application object; the process ends before it would be
            // destroyed again.
            delete QCoreApplication::instance();
            std::_Exit(started < queued ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(BackgroundDecodeDeathTest, ADecodeRunningWhenTheApplicationGoesIsAskedToStop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::atomic<bool> running{false};
            static std::atomic<bool> asked_to_stop{false};
            decode_in_background(
                [](std::stop_token stop) {
                    running = true;
                    // Far longer than a decode asked to stop takes to return.
                    for (int k = 0; k < 10000 && !stop.stop_requested(); ++k) {
                        QThread::msleep(1);
                    }
                    // The main thread reads this straight after deleting the application object,
                    // so the test passes only if the stop was requested and the decode had
                    // returned by the time the delete finished.
                    asked_to_stop = stop.stop_requested();
                    return QImage();
                },
                [](const QImage&) { std::_Exit(2); });
            while (!running) {
                // Waiting until the decode is running ensures the delete meets a running decode,
                // not a queued one.
                QThread::msleep(1);
            }
            delete QCoreApplication::instance();
            std::_Exit(asked_to_stop ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Zintra
