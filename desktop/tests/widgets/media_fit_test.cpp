/*
 * Checks three things: how each widget kind reads its fit text, where fit_rect places sized
 * content inside a box for each mode, and how the video and image widgets turn an aspect ratio
 * into a height for a given width.
 */
#include "desktop/widgets/media_fit.hpp"

#include <gtest/gtest.h>

#include <QApplication>

#include "desktop/widgets/image_widget.hpp"
#include "desktop/widgets/video_widget.hpp"

namespace Zintra {
namespace {

struct FitCase {
    FitWidget widget;
    const char* fit;
    FitMode mode;
};

TEST(FitModeTest, EachWidgetReadsTheFitTextAsItsTableSays) {
    // Each widget has its own default for empty or unknown text, and matching is case-sensitive,
    // so lower-case "contain" falls back to Cover on an image; "Aspect" means Contain except on
    // video.
    const FitCase cases[] = {
        {FitWidget::Icon, "", FitMode::Stretch},
        {FitWidget::Icon, "Contain", FitMode::Contain},
        {FitWidget::Icon, "Aspect", FitMode::Contain},
        {FitWidget::Icon, "Fill", FitMode::Cover},
        {FitWidget::Image, "", FitMode::Cover},
        {FitWidget::Image, "Contain", FitMode::Contain},
        {FitWidget::Image, "Aspect", FitMode::Contain},
        {FitWidget::Image, "contain", FitMode::Cover},
        {FitWidget::Video, "", FitMode::Cover},
        {FitWidget::Video, "Contain", FitMode::Contain},
        {FitWidget::Video, "Aspect", FitMode::Cover},
        {FitWidget::Video, "Cover", FitMode::Cover},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fit_mode(c.widget, c.fit), c.mode)
            << "widget " << static_cast<int>(c.widget) << " fit \"" << c.fit << '"';
    }
}

TEST(FitRectTest, ContentIsScaledAndCentredOnTheBox) {
    const QRectF box(10, 10, 100, 50);
    // Contain scales 20 x 20 by min(100/20, 50/20) = 2.5 to 50 x 50 and centres it at x = 10 +
    // (100 - 50) / 2 = 35; Cover scales by 5 to 100 x 100 at y = 10 + (50 - 100) / 2 = -15.
    EXPECT_EQ(fit_rect(QSizeF(20, 20), box, FitMode::Contain), QRectF(35, 10, 50, 50));
    EXPECT_EQ(fit_rect(QSizeF(20, 20), box, FitMode::Cover), QRectF(10, -15, 100, 100));
    EXPECT_EQ(fit_rect(QSizeF(20, 20), box, FitMode::Stretch), box);
    // Without a size no ratio can be kept.
    EXPECT_EQ(fit_rect(QSizeF(), box, FitMode::Contain), box);
}

TEST(HeightForWidthTest, AnAspectRatioGivesTheRoundedHeight) {
    VideoWidget video;
    EXPECT_FALSE(video.hasHeightForWidth());
    // The height is the width over the ratio, rounded to the nearest: 100 / 1.5 = 66.7 gives 67,
    // 99 / 1.5 gives 66, and 101 / 2 = 50.5 gives 51.
    video.aspect_ratio = 1.5;
    EXPECT_TRUE(video.hasHeightForWidth());
    EXPECT_EQ(video.heightForWidth(100), 67);
    EXPECT_EQ(video.heightForWidth(99), 66);

    ImageWidget image(RenderProps{});
    image.aspect_ratio = 2;
    EXPECT_EQ(image.heightForWidth(101), 51);
}

}  // namespace
}  // namespace Zintra
