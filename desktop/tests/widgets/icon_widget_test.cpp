/*
 * Tests the icon widget by building icons from two fixture icon folders and checking either their
 * playback state or the pixels that paint_widget produces. make_icon always sets the size and
 * colour before calling render, so every test starts from a rendered frame. Animated icons work
 * with the shared SvgFrameClock. render_at picks a frame by time, so tests compare fixed moments
 * instead of waiting for the timer. Other tests cover missing names, tint, fit, rotation and
 * stderr reporting, using the alpha or colour at chosen coordinates.
 */
#include "desktop/widgets/icon_widget.hpp"

#include <gtest/gtest.h>

#include <QTimer>
#include <memory>

#include "desktop/tests/widgets/media_test_support.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/svg_frame_clock.hpp"

namespace Zintra {
namespace {

using testing::fixture_dir;
using testing::near_color;
using testing::paint_widget;

class IconWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both fixture folders are set before each test, so names such as spinner, badge and
        // left_half resolve to fixture files.
        set_icon_dirs({fixture_dir("icons_first"), fixture_dir("icons_second")});
    }
    // The icon folders are process-wide state, so clearing them keeps later tests from resolving
    // names against these fixtures.
    void TearDown() override { set_icon_dirs({}); }

    // An icon as the desktop view makes one: sized, tinted, rendered.
    static std::unique_ptr<IconWidget> make_icon(const std::string& name, const std::string& color,
                                                 QSize size = QSize(20, 20)) {
        auto icon = std::make_unique<IconWidget>(name);
        icon->resize(size);
        icon->color = color;
        // render comes last, so the size and tint it sees are the final ones; every caller paints
        // or inspects playback right after.
        icon->render();
        return icon;
    }
};

TEST_F(IconWidgetTest, AnimatedIconsRunTheFrameClockAndMoveWithIt) {
    auto icon = make_icon("spinner", "");
    ASSERT_NE(icon->playback.frames, nullptr);
    EXPECT_TRUE(icon->playback.frames->moves());
    // The test needs the clock's shared timer to be running at an interval of 16 or less, which is
    // at least about 60 ticks a second.
    const QTimer* const tick = SvgFrameClock::instance().pending_tick();
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isActive());
    EXPECT_LE(tick->interval(), 16);

    // The step of 250 is called a quarter turn, so a full turn of the spinner spans 1000 of the
    // same units.
    icon->render_at(0);
    const QImage start = paint_widget(*icon);
    icon->render_at(250);  // a quarter turn later
    const QImage quarter = paint_widget(*icon);
    EXPECT_NE(start, quarter);
    // The bar covers the left half first, then the top half.
    EXPECT_EQ(start.pixelColor(3, 17).alpha(), 255);
    // Pixel (3, 17) sits in the lower left and (16, 3) in the upper right, so the bar has left the
    // first and reached the second.
    EXPECT_EQ(quarter.pixelColor(3, 17).alpha(), 0);
    EXPECT_EQ(quarter.pixelColor(16, 3).alpha(), 255);

    // The view hands the same name on every update: the animation goes on.
    const SvgFrames* const running = icon->playback.frames.get();
    // Comparing pointers proves the unchanged name kept the same SvgFrames object instead of
    // loading the icon again.
    icon->set_icon("spinner");
    EXPECT_EQ(icon->playback.frames.get(), running);
}

TEST_F(IconWidgetTest, ApplyPropsShowsTheNewIconTintAndRotation) {
    auto icon = make_icon("badge", "");
    RenderProps props;
    props.source = "left_half";
    props.text_color = "#00ff00";
    // In apply_props, source names the icon and text_color tints it, so badge gives way to
    // left_half painted green on the left only.
    icon->apply_props(props);
    QImage painted = paint_widget(*icon);
    EXPECT_TRUE(near_color(painted.pixelColor(3, 10), QColor("#00ff00")));
    EXPECT_EQ(painted.pixelColor(16, 10).alpha(), 0);

    props.text_color = "#ff00ff";
    // A turn of 180 moves the left half to the right, so columns 3 and 16 swap roles in the
    // checks.
    props.rotation = 180;
    icon->apply_props(props);
    painted = paint_widget(*icon);
    EXPECT_TRUE(near_color(painted.pixelColor(16, 10), QColor("#ff00ff")));
    EXPECT_EQ(painted.pixelColor(3, 10).alpha(), 0);
}

TEST_F(IconWidgetTest, ApplyPropsLeavesTheFrameToTheTimerWhenNothingItShowsChanged) {
    auto icon = make_icon("spinner", "");
    icon->render_at(250);
    const QImage quarter = paint_widget(*icon);
    RenderProps props;
    props.source = "spinner";
    props.opacity = 0.5;  // the view fades icons itself; the frame stays
    // Only opacity differs and the source is unchanged, so the painted frame must still equal the
    // quarter-turn image.
    icon->apply_props(props);
    EXPECT_EQ(paint_widget(*icon), quarter);
}

TEST_F(IconWidgetTest, StaticIconsDoNotMoveAndASourceChangeReleasesTheOldFrames) {
    auto icon = make_icon("spinner", "");
    // The weak_ptr does not keep the spinner frames alive, so expired() shows that the widget gave
    // up its share when the source changed.
    const std::weak_ptr<SvgFrames> old_frames = icon->playback.frames;
    icon->set_icon("badge");
    EXPECT_TRUE(old_frames.expired());
    ASSERT_NE(icon->playback.frames, nullptr);
    EXPECT_FALSE(icon->playback.frames->moves());
    EXPECT_TRUE(icon->playback.valid());
    EXPECT_TRUE(near_color(paint_widget(*icon).pixelColor(10, 10), QColor("#0000ff")));
}

TEST_F(IconWidgetTest, TheTintReachesShapesAndGradientStopsInItsColourAndAlpha) {
    // Node colours arrive as "#aarrggbb"; Qt SVG would paint that form black.
    for (const char* name : {"badge", "gradient"}) {
        SCOPED_TRACE(name);
        // The leading byte is alpha: ff gives opaque green and 80 gives alpha 0x80, 128 of 255,
        // both on a plain shape and on a gradient.
        auto opaque = make_icon(name, "#ff10e020");
        EXPECT_TRUE(near_color(paint_widget(*opaque).pixelColor(10, 10), QColor(0x10, 0xe0, 0x20)));

        auto faded = make_icon(name, "#8010e020");
        const QColor half = paint_widget(*faded).pixelColor(10, 10);
        EXPECT_TRUE(near_color(half, QColor(0x10, 0xe0, 0x20, 0x80)))
            << half.name(QColor::HexArgb).toStdString();
    }
}

TEST_F(IconWidgetTest, WithoutATintTheIconKeepsItsOwnColours) {
    auto icon = make_icon("badge", "");
    EXPECT_TRUE(near_color(paint_widget(*icon).pixelColor(10, 10), QColor("#0000ff")));
    // An opacity of 0.5 scales the icon's own alpha from 255 to about 128.
    icon->opacity = 0.5;
    EXPECT_TRUE(near_color(paint_widget(*icon).pixelColor(10, 10), QColor(0, 0, 255, 128)));
}

TEST_F(IconWidgetTest, AMissingIconPaintsNothing) {
    auto icon = make_icon("absent", "#ff10e020");
    // An unknown name leaves the frames null and playback invalid, and painting must still work
    // and leave the pixel transparent.
    EXPECT_FALSE(icon->playback.valid());
    EXPECT_EQ(icon->playback.frames, nullptr);
    const QImage image = paint_widget(*icon);
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
}

TEST_F(IconWidgetTest, AnIconNameThatNamesNoIconIsReportedOnceNamingIt) {
    ::testing::internal::CaptureStderr();
    // Each call below meets the missing name again: default props, the same name via set_icon,
    // another render and a second widget.
    auto icon = make_icon("reported-missing-icon", "#ff0000");
    icon->apply_props(RenderProps{});
    icon->set_icon("reported-missing-icon");
    icon->render();
    auto second = make_icon("reported-missing-icon", "");
    auto shown = make_icon("spinner", "");
    auto nameless = make_icon("", "");
    // The expected stderr is exactly one line, so none of the repeats is reported again, and
    // neither the present spinner nor the empty name adds a line.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "icon: No icon named \"reported-missing-icon\": no icon folder holds "
              "reported-missing-icon.svg.\n")
        << "one line for every widget and render pass that shows the name, none for an icon "
           "that is there or for no name";
}

TEST_F(IconWidgetTest, AnEmptyFitStretchesAndContainKeepsTheAspectRatio) {
    // "wide" is twice as wide as high; the widget is square.
    auto icon = make_icon("wide", "", QSize(40, 40));
    // The default empty fit stretches the 2:1 icon over all 40 x 40, so row 2 is already covered.
    EXPECT_EQ(paint_widget(*icon).pixelColor(20, 2).alpha(), 255);

    // Contain scales the icon to 40 x 20, so row 2 falls outside it while row 20 at columns 2 and
    // 20 falls inside.
    icon->set_fit("Contain");
    const QImage contained = paint_widget(*icon);
    EXPECT_EQ(contained.pixelColor(20, 2).alpha(), 0);
    EXPECT_EQ(contained.pixelColor(20, 20).alpha(), 255);
    EXPECT_EQ(contained.pixelColor(2, 20).alpha(), 255);
}

TEST_F(IconWidgetTest, RotationTurnsClockwiseAboutTheCentre) {
    auto icon = make_icon("left_half", "");
    const QImage upright = paint_widget(*icon);
    EXPECT_EQ(upright.pixelColor(3, 10).alpha(), 255);
    EXPECT_EQ(upright.pixelColor(16, 10).alpha(), 0);

    // A clockwise turn of 90 about the centre moves the left half to the top: (10, 3) is filled,
    // while (10, 16) and (3, 10) are clear.
    icon->rotation = 90;
    const QImage turned = paint_widget(*icon);
    EXPECT_EQ(turned.pixelColor(10, 3).alpha(), 255);
    EXPECT_EQ(turned.pixelColor(10, 16).alpha(), 0);
    EXPECT_EQ(turned.pixelColor(3, 10).alpha(), 0);
}

}  // namespace
}  // namespace Zintra
