/*
 * Tests ZBoxWidget's painting and mouse handling. Painting tests render a sized box through
 * painted and sample pixels for fill, border inset, corner radius, gradients and clamped opacity.
 * Input tests replace the process-wide window_system hooks with recorders in SetUp and restore
 * them in TearDown. They then send synthetic presses and moves to a resize box nested inside a
 * drag box, checking which edges start a native resize, when a window move starts instead, and
 * which hover cursor each zone shows.
 */
#include "desktop/widgets/box_widget.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <optional>
#include <vector>

#include "desktop/tests/widgets/pixels.hpp"
#include "desktop/widgets/window_system.hpp"

namespace Zintra {
namespace {

using testing::near;
using testing::painted;

// Returns the same box so it can be passed straight to painted.
ZBoxWidget& sized(ZBoxWidget& box, int width, int height) {
    box.resize(width, height);
    return box;
}

TEST(BoxPainting, FillCoversTheWholeBoxWithoutBorder) {
    ZBoxWidget box;
    box.props.fill = "#ff0000";
    const QImage image = painted(sized(box, 40, 20));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(39, 19), QColor(Qt::red));
}

// On a 40 x 20 box with a 4-pixel border, columns 0 and 39 and row 0 are blue while the centre
// (20,10) stays red, so the border lies within the widget's rectangle and the fill inside it.
TEST(BoxPainting, BorderLiesInsideTheBoxAroundTheFill) {
    ZBoxWidget box;
    box.props.fill = "#ff0000";
    box.props.border_fill = "#0000ff";
    box.props.border_width = 4;
    const QImage image = painted(sized(box, 40, 20));
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(39, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(20, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::red));
}

// Even with no border colour, the fill stops short of the edge: column 0 stays transparent while
// column 3 is already red.
TEST(BoxPainting, BorderWithoutColourStillInsetsTheFill) {
    ZBoxWidget box;
    box.props.fill = "#ff0000";
    box.props.border_width = 4;
    const QImage image = painted(sized(box, 40, 20));
    EXPECT_EQ(image.pixelColor(0, 10).alpha(), 0);
    EXPECT_EQ(image.pixelColor(3, 10), QColor(Qt::red));
}

// A 10-pixel top-left radius leaves pixel (0,0) transparent, while the other top corner (39,0)
// stays square and red.
TEST(BoxPainting, RoundedCornerIsTransparent) {
    ZBoxWidget box;
    box.props.fill = "#ff0000";
    box.props.radius_top_left = 10;
    const QImage image = painted(sized(box, 40, 40));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(39, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::red));
}

TEST(BoxPainting, NothingToPaintLeavesTheBoxTransparent) {
    ZBoxWidget box;
    const QImage image = painted(sized(box, 10, 10));
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
}

// A gradient fill text lists position:colour stops; stop 0 lands on the top row and stop 1 on the
// bottom row. Both are checked with a tolerance of 8 to allow for interpolation.
TEST(BoxPainting, GradientRunsFromRedAtTheTopToBlueAtTheBottom) {
    ZBoxWidget box;
    box.props.fill = "0:#ff0000, 1:#0000ff";
    box.props.fill_is_gradient = true;
    const QImage image = painted(sized(box, 20, 100));
    EXPECT_TRUE(near(image.pixelColor(10, 0), QColor(Qt::red), 8))
        << image.pixelColor(10, 0).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(10, 99), QColor(Qt::blue), 8))
        << image.pixelColor(10, 99).name().toStdString();
}

// A border gradient with two equal stops paints solid green at the edge, and with no fill set the
// centre stays transparent.
TEST(BoxPainting, GradientBorder) {
    ZBoxWidget box;
    box.props.border_fill = "0:#00ff00,1:#00ff00";
    box.props.border_is_gradient = true;
    box.props.border_width = 4;
    const QImage image = painted(sized(box, 40, 40));
    EXPECT_EQ(image.pixelColor(0, 20), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0);
}

// Each parameter pairs an opacity with the alpha expected at the centre of a red box.
class BoxOpacityTest : public ::testing::TestWithParam<std::pair<double, int>> {};

TEST_P(BoxOpacityTest, PaintsWithTheClampedOpacity) {
    ZBoxWidget box;
    box.props.fill = "#ff0000";
    box.opacity = GetParam().first;
    const QImage image = painted(sized(box, 10, 10));
    EXPECT_TRUE(near(image.pixelColor(5, 5).alpha(), GetParam().second))
        << image.pixelColor(5, 5).alpha();
}

// 0.5 gives about 128 of 255. -1 and 2 are clamped to 0 and 1, giving alpha 0 and 255.
INSTANTIATE_TEST_SUITE_P(Values, BoxOpacityTest,
                         ::testing::Values(std::pair{0.5, 128}, std::pair{-1.0, 0},
                                           std::pair{2.0, 255}, std::pair{1.0, 255}));

TEST(BoxWidget, ApplyPropsReplacesTheProperties) {
    ZBoxWidget box;
    RenderProps props;
    props.fill = "#00ff00";
    box.apply_props(props);
    EXPECT_EQ(painted(sized(box, 10, 10)).pixelColor(5, 5), QColor(Qt::green));
}

// The first resize after show may fire the callback more than once, so only the second resize,
// from 120 to 130 wide, must add exactly one call.
TEST(BoxWidget, ResizeCallsTheResizeCallback) {
    ZBoxWidget box;
    int calls = 0;
    box.resize_callback = [&calls] { ++calls; };
    box.show();
    box.resize(120, 80);
    EXPECT_GE(calls, 1);
    const int before = calls;
    box.resize(130, 80);
    EXPECT_EQ(calls, before + 1);
}

// Records what boxes ask of the window system, which does nothing offscreen.
class BoxInputTest : public ::testing::Test {
protected:
    // saved_ keeps the real hooks. Both hooks are replaced by recorders so a test can see what a
    // press asked for even where no window manager acts.
    void SetUp() override {
        saved_ = window_system();
        window_system().start_move = [this](QWindow&) { moves_ += 1; };
        window_system().start_resize = [this](QWindow&, Qt::Edges edges) {
            resizes_.push_back(edges);
        };
    }
    void TearDown() override { window_system() = saved_; }

    // The event goes straight to the given widget, so no hit testing picks a child. The result
    // tells whether that widget accepted the press.
    static bool press(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), widget.mapToGlobal(QPointF(at)),
                          button, button, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }

    // held names the buttons down during the move; the hover test uses it to show that a move with
    // a button held keeps the cursor.
    static void move(QWidget& widget, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)),
                          Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    int moves_ = 0;
    std::vector<Qt::Edges> resizes_;

private:
    WindowSystem saved_;
};

// A resize box 500 x 100 inside a drag box that is the window.
struct ResizeInsideDrag {
    ZBoxWidget window;
    // Parented to window, so Qt deletes it with the window.
    ZBoxWidget* resize_box = new ZBoxWidget(&window);

    ResizeInsideDrag() {
        window.window_drag = true;
        window.resize(600, 200);
        resize_box->window_resize = true;
        resize_box->setMouseTracking(true);
        resize_box->setGeometry(0, 0, 500, 100);
        window.show();
    }
};

struct PressCase {
    QPoint at;
    std::optional<Qt::Edges> resize;  // none: the press reaches the drag box
};

// Each parameter is a press point in the 500 x 100 resize box, paired with the edges expected, or
// with none when the press should fall through to the window drag.
class BoxZoneTest : public BoxInputTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(BoxZoneTest, PressResizesFromTheZoneOrReachesTheDragBox) {
    ResizeInsideDrag boxes;
    ASSERT_NE(boxes.window.windowHandle(), nullptr);
    // The press is accepted in either case: it is taken by the resize zone or by the drag box,
    // even with the right button.
    EXPECT_TRUE(press(*boxes.resize_box, GetParam().at, Qt::RightButton));
    if (GetParam().resize) {
        ASSERT_EQ(resizes_.size(), 1u);
        EXPECT_EQ(resizes_[0], *GetParam().resize);
        EXPECT_EQ(moves_, 0);
    } else {
        EXPECT_TRUE(resizes_.empty());
        EXPECT_EQ(moves_, 1);
    }
}

// The resize zone reaches x 8 from the left and starts at x 492 (500 - 8) on the right, so 491 and
// the middle start a move instead. Corners combine two edges, and y 92 (100 - 8) is on the bottom
// edge.
INSTANTIATE_TEST_SUITE_P(Presses, BoxZoneTest,
                         ::testing::Values(PressCase{{8, 50}, Qt::LeftEdge},
                                           PressCase{{492, 50}, Qt::RightEdge},
                                           PressCase{{491, 50}, std::nullopt},
                                           PressCase{{250, 50}, std::nullopt},
                                           PressCase{{0, 0}, Qt::LeftEdge | Qt::TopEdge},
                                           PressCase{{499, 99}, Qt::RightEdge | Qt::BottomEdge},
                                           PressCase{{250, 92}, Qt::BottomEdge}));

// A click callback takes the press ahead of any window action, even in the top-left resize corner
// and with the middle button.
TEST_F(BoxInputTest, ClickCallbackWinsOverTheWindowIntent) {
    ResizeInsideDrag boxes;
    int clicks = 0;
    boxes.resize_box->click_callback = [&clicks] { ++clicks; };
    EXPECT_TRUE(press(*boxes.resize_box, {2, 2}, Qt::MiddleButton));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(resizes_.empty());
    EXPECT_EQ(moves_, 0);
}

// With no drag, resize or click set, the press is left unaccepted so that it can reach the parent.
TEST_F(BoxInputTest, PlainBoxIgnoresThePress) {
    ZBoxWidget box;
    box.resize(50, 50);
    box.show();
    EXPECT_FALSE(press(box, {25, 25}));
    EXPECT_EQ(moves_, 0);
}

// The box is never shown, so it has no native window. The presses at the corner and at the centre
// are both declined, and no move or resize is asked for.
TEST_F(BoxInputTest, DragBoxWithoutNativeWindowIgnoresThePress) {
    ZBoxWidget box;
    box.window_drag = true;
    box.window_resize = true;
    box.resize(50, 50);
    ASSERT_EQ(box.windowHandle(), nullptr);
    EXPECT_FALSE(press(box, {1, 1}));
    EXPECT_FALSE(press(box, {25, 25}));
    EXPECT_EQ(moves_, 0);
    EXPECT_TRUE(resizes_.empty());
}

// Corners show the diagonal cursors, edges the horizontal or vertical one, and the middle an
// arrow. Moving to the middle with the left button held keeps the corner cursor from before, and a
// Leave event unsets the cursor entirely.
TEST_F(BoxInputTest, HoverCursorsFollowTheZones) {
    ResizeInsideDrag boxes;
    ZBoxWidget& box = *boxes.resize_box;
    const std::vector<std::pair<QPoint, Qt::CursorShape>> cases = {
        {{2, 2}, Qt::SizeFDiagCursor},   {{497, 97}, Qt::SizeFDiagCursor},
        {{497, 2}, Qt::SizeBDiagCursor}, {{2, 97}, Qt::SizeBDiagCursor},
        {{2, 50}, Qt::SizeHorCursor},    {{497, 50}, Qt::SizeHorCursor},
        {{250, 2}, Qt::SizeVerCursor},   {{250, 97}, Qt::SizeVerCursor},
        {{250, 50}, Qt::ArrowCursor},
    };
    for (const auto& [at, cursor] : cases) {
        move(box, at, Qt::NoButton);
        EXPECT_EQ(box.cursor().shape(), cursor) << at.x() << "," << at.y();
    }
    move(box, {2, 2}, Qt::NoButton);
    move(box, {250, 50}, Qt::LeftButton);
    EXPECT_EQ(box.cursor().shape(), Qt::SizeFDiagCursor);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    EXPECT_FALSE(box.testAttribute(Qt::WA_SetCursor));
}

// Without window_resize, a hovering move near the corner sets no cursor at all.
TEST_F(BoxInputTest, BoxWithoutResizeIntentKeepsItsCursor) {
    ZBoxWidget box;
    box.setMouseTracking(true);
    box.resize(50, 50);
    move(box, {1, 1}, Qt::NoButton);
    EXPECT_FALSE(box.testAttribute(Qt::WA_SetCursor));
}

}  // namespace
}  // namespace Zintra
