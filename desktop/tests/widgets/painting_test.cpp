/*
 * Tests the painting helpers: reading gradient stop text into Qt stops, building a
 * rounded-rectangle path from per-corner radii, choosing a solid or vertical-gradient brush, and
 * filling an outline with the node's fill. Results are checked through counts, bounding boxes, hit
 * tests or single pixels rather than whole images.
 */
#include "desktop/widgets/painting.hpp"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <string>
#include <vector>

#include "app/render_props.hpp"

namespace Zintra {
namespace {

struct StopsCase {
    std::string text;
    // The stops expected, as position and colour, in the order the text gives them.
    std::vector<std::pair<double, QColor>> stops;
};

class GradientStopsTest : public ::testing::TestWithParam<StopsCase> {};

TEST_P(GradientStopsTest, ReadsPairsInTextOrder) {
    const QGradientStops stops = parse_gradient_stops(GetParam().text);
    // ASSERT stops the test on a count mismatch, so the loop never indexes past the shorter list.
    ASSERT_EQ(stops.size(), qsizetype(GetParam().stops.size()));
    for (qsizetype i = 0; i < stops.size(); ++i) {
        EXPECT_DOUBLE_EQ(stops[i].first, GetParam().stops[std::size_t(i)].first) << i;
        EXPECT_EQ(stops[i].second, GetParam().stops[std::size_t(i)].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GradientStopsTest,
    ::testing::Values(StopsCase{"0:#ff0000, 1:#0000ff", {{0, Qt::red}, {1, Qt::blue}}},
                      StopsCase{"", {}},
                      // Empty pieces and pieces without ':' add nothing.
                      StopsCase{",0.5:#00ff00,,nocolon,", {{0.5, Qt::green}}},
                      // Blanks around the position and the colour are allowed.
                      StopsCase{" 0.25 :  #ff0000 ", {{0.25, Qt::red}}},
                      // A position that is no number reads 0; the colour is Qt's answer.
                      StopsCase{"x:#0000ff,1:nonsense", {{0, Qt::blue}, {1, QColor()}}},
                      // Stops are kept as written, not sorted.
                      StopsCase{"1:#0000ff,0:#ff0000", {{1, Qt::blue}, {0, Qt::red}}}));

// rounded_rect_path uses each radius as given, so the bounding box grows past the rectangle once
// the radii exceed half its height.
TEST(RoundedRectPath, RadiiAreNotClampedToTheBox) {
    RenderProps props;
    props.radius_top_left = props.radius_top_right = 50;
    props.radius_bottom_left = props.radius_bottom_right = 50;
    const QPainterPath path = rounded_rect_path(QRectF(0, 0, 100, 20), props);
    // Arcs with radius 50 on a 20-pixel box reach far beyond it.
    EXPECT_GT(path.boundingRect().height(), 40);
}

TEST(RoundedRectPath, ZeroRadiiGiveSquareCorners) {
    const QPainterPath path = rounded_rect_path(QRectF(0, 0, 100, 40), RenderProps{});
    // A default RenderProps gives zero radii here, so points half a pixel in from opposite corners
    // lie inside and the bounds equal the rectangle exactly.
    EXPECT_TRUE(path.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(path.contains(QPointF(99.5, 39.5)));
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 40));
}

TEST(RoundedRectPath, ClippedFormRoundsOnlyCornersWithARadius) {
    // Clockwise from the top-left: only the top-right corner is round.
    const QPainterPath path = rounded_rect_path_clipped(QRectF(0, 0, 40, 40), 0, 10, 0, 0);
    EXPECT_TRUE(path.contains(QPointF(0.5, 0.5)));
    // The point half a pixel in from the top-right corner falls outside the 10-pixel arc, while
    // the three square corners keep theirs; the bounds stay 40 x 40 because every edge is still
    // reached.
    EXPECT_FALSE(path.contains(QPointF(39.5, 0.5)));
    EXPECT_TRUE(path.contains(QPointF(39.5, 39.5)));
    EXPECT_TRUE(path.contains(QPointF(0.5, 39.5)));
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 40, 40));
}

TEST(FillBrush, GradientRunsFromTopToBottomOfTheRectangle) {
    // With is_gradient true the text becomes a linear gradient from the rectangle's top-left (10,
    // 20) to its bottom-left (10, 20 + 40 = 60); with false the text is read as one colour and the
    // rectangle goes unused.
    const QBrush brush = fill_brush("0:#ff0000,1:#0000ff", true, QRectF(10, 20, 30, 40));
    ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
    const auto* gradient = static_cast<const QLinearGradient*>(brush.gradient());
    EXPECT_EQ(gradient->start(), QPointF(10, 20));
    EXPECT_EQ(gradient->finalStop(), QPointF(10, 60));
    EXPECT_EQ(gradient->stops().size(), 2);
    EXPECT_EQ(fill_brush("#00ff00", false, QRectF()).color(), QColor(Qt::green));
}

TEST(FillOutline, PaintsTheFillAndNothingWithoutOne) {
    struct Case {
        std::string fill;
        bool is_gradient;
        QColor centre;
    };
    // An empty fill paints nothing, so the transparent start remains; a gradient whose two stops
    // share a colour gives that colour at the centre, whatever the position.
    for (const Case& c :
         {Case{"", false, QColor(Qt::transparent)}, Case{"#ff0000", false, QColor(Qt::red)},
          Case{"0:#0000ff,1:#0000ff", true, QColor(Qt::blue)}}) {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        RenderProps props;
        props.fill = c.fill;
        props.fill_is_gradient = c.is_gradient;
        {
            QPainter painter(&image);
            const QRectF area(0, 0, 20, 20);
            fill_outline(painter, rounded_rect_path(area, props), props, area);
        }
        EXPECT_EQ(image.pixelColor(10, 10), c.centre) << c.fill;
    }
}

}  // namespace
}  // namespace Zintra
