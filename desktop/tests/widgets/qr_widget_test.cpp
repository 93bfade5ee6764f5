#include "desktop/widgets/qr_widget.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/tests/widgets/pixels.hpp"

namespace Zintra {
namespace {

using testing::painted;

TEST(MakeQrMatrix, EncodesAtMediumLevelInTheSmallestVersion) {
    const QrMatrix matrix = make_qr_matrix("hello");
    EXPECT_EQ(matrix.size, 21);  // version 1
    ASSERT_EQ(matrix.modules.size(), 21u * 21u);
    // The finder pattern's corner module is dark, the separator beside it light.
    EXPECT_EQ(matrix.modules[0], 1);
    EXPECT_EQ(matrix.modules[7], 0);
    EXPECT_EQ(matrix.modules[7 * 21], 0);

    // 20 bytes fit version 1 at level LOW but need version 2 at MEDIUM.
    const QrMatrix medium = make_qr_matrix("abcdefghijabcdefghij");
    EXPECT_EQ(medium.size, 25);
}

TEST(MakeQrMatrix, EmptyOrTooLongTextEncodesNothing) {
    EXPECT_EQ(make_qr_matrix("").size, 0);
    const QrMatrix too_long = make_qr_matrix(std::string(3000, 'x'));
    EXPECT_EQ(too_long.size, 0);
    EXPECT_TRUE(too_long.modules.empty());
}

TEST(QrWidget, SetTextEncodesOnceAndRetriesAFailure) {
    QrWidget widget;
    EXPECT_TRUE(widget.testAttribute(Qt::WA_TransparentForMouseEvents));
    widget.set_text("hello");
    EXPECT_EQ(widget.size, 21);
    widget.modules[0] = 0;  // an unchanged text keeps what was encoded
    widget.set_text("hello");
    EXPECT_EQ(widget.modules[0], 0);

    const std::string too_long(3000, 'x');
    widget.set_text(too_long);
    EXPECT_EQ(widget.size, 0);
    EXPECT_TRUE(widget.modules.empty());
    widget.modules = {1};  // a failed text is encoded again on the next call
    widget.set_text(too_long);
    EXPECT_TRUE(widget.modules.empty());

    widget.set_text("");
    EXPECT_EQ(widget.size, 0);
}

TEST(QrWidget, ApplyPropsEncodesTheNodesDataAndKeepsItsBox) {
    QrWidget widget;
    RenderProps props;
    props.data = "hello";
    props.padding_left = 7;
    widget.apply_props(props);
    EXPECT_EQ(widget.text, "hello");
    EXPECT_EQ(widget.size, 21);
    EXPECT_EQ(widget.props.padding_left, 7);

    props.data = "";  // an update that clears the data clears the symbol
    widget.apply_props(props);
    EXPECT_EQ(widget.size, 0);
    EXPECT_TRUE(widget.modules.empty());
}

// A widget showing a hand-set matrix with 10-pixel cells and no padding.
struct HandSet {
    QrWidget widget;

    HandSet(int size, std::vector<std::uint8_t> modules) {
        widget.size = size;
        widget.modules = std::move(modules);
        widget.props.text_color = "#000000";
        widget.resize(size * 10, size * 10);
    }
};

bool dark(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(Qt::black);
}

bool clear(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).alpha() == 0;
}

TEST(QrWidgetPainting, IsolatedModuleHasFourRoundCorners) {
    HandSet qr(3, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    const QImage image = painted(qr.widget);
    EXPECT_TRUE(dark(image, 15, 15));
    EXPECT_TRUE(clear(image, 10, 10));
    EXPECT_TRUE(clear(image, 19, 10));
    EXPECT_TRUE(clear(image, 19, 19));
    EXPECT_TRUE(clear(image, 10, 19));
    EXPECT_TRUE(dark(image, 15, 10));  // edges stay straight
    EXPECT_TRUE(clear(image, 5, 5));   // light modules are not painted
}

TEST(QrWidgetPainting, RightAngleRoundsOnlyOuterCorners) {
    // Dark modules at (0,0), (1,0) and (0,1).
    HandSet qr(2, {1, 1, 1, 0});
    const QImage image = painted(qr.widget);
    EXPECT_TRUE(clear(image, 0, 0));   // corner module: its outer corner
    EXPECT_TRUE(dark(image, 9, 0));    // joined to the right
    EXPECT_TRUE(dark(image, 0, 9));    // joined below
    EXPECT_TRUE(dark(image, 9, 9));    // inner corner, diagonal neighbour light
    EXPECT_TRUE(dark(image, 10, 0));   // (1,0): left corner joined
    EXPECT_TRUE(clear(image, 19, 0));  // (1,0): free top-right corner
    EXPECT_TRUE(clear(image, 19, 9));  // (1,0): free bottom-right corner
    EXPECT_TRUE(dark(image, 10, 9));   // (1,0): bottom-left has a left neighbour
    EXPECT_TRUE(clear(image, 15, 15));
}

TEST(QrWidgetPainting, SolidAreaMergesWithoutSeams) {
    HandSet qr(3, std::vector<std::uint8_t>(9, 1));
    const QImage image = painted(qr.widget);
    for (const QPoint at : {QPoint(10, 10), QPoint(9, 15), QPoint(10, 15), QPoint(20, 20),
                            QPoint(15, 0), QPoint(0, 15)}) {
        EXPECT_TRUE(dark(image, at.x(), at.y())) << at.x() << "," << at.y();
    }
    EXPECT_TRUE(clear(image, 0, 0));
    EXPECT_TRUE(clear(image, 29, 29));
}

TEST(QrWidgetPainting, SymbolIsCentredInsideThePadding) {
    QrWidget widget;
    widget.set_text("hello");
    widget.props.padding_left = 10;
    widget.props.padding_right = 30;
    widget.props.padding_top = 5;
    widget.props.padding_bottom = 11;
    widget.props.text_color = "#0000ff";
    widget.resize(250, 100);  // free area 210 x 84 from (10, 5): a square of 84 at x = 73
    const QImage image = painted(widget);
    const double cell = 84.0 / 21;
    EXPECT_EQ(image.pixelColor(73 + int(cell / 2), 5 + int(cell / 2)), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(72, 7).alpha(), 0);
    EXPECT_EQ(image.pixelColor(157, 7).alpha(), 0);         // right of the last column
    EXPECT_EQ(image.pixelColor(155, 6), QColor(Qt::blue));  // top-right finder
    EXPECT_EQ(image.pixelColor(80, 4).alpha(), 0);
}

TEST(QrWidgetPainting, BackgroundAndFallbackColour) {
    QrWidget widget;
    widget.set_text("hello");
    widget.props.fill = "#ffffff";
    widget.props.text_color = "not a colour";
    widget.props.radius_top_left = 20;
    widget.props.padding_left = widget.props.padding_top = 30;
    widget.props.padding_right = widget.props.padding_bottom = 30;
    widget.resize(120, 120);
    const QImage image = painted(widget);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // the rounded background clips
    EXPECT_EQ(image.pixelColor(119, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(31, 31), QColor(Qt::black));
}

TEST(QrWidgetPainting, BoxSmallerThanItsPaddingShowsOnlyTheBackground) {
    QrWidget widget;
    widget.set_text("hello");
    widget.props.fill = "#ffffff";
    widget.props.padding_left = widget.props.padding_right = 20;
    widget.resize(30, 30);
    const QImage image = painted(widget);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
        }
    }
}

TEST(QrWidgetPainting, OpacityAndMismatchedModules) {
    HandSet qr(1, {1});
    qr.widget.opacity = 0.5;
    EXPECT_TRUE(testing::near(painted(qr.widget).pixelColor(5, 5).alpha(), 128));
    qr.widget.modules.clear();  // members written by hand that disagree paint no modules
    EXPECT_EQ(painted(qr.widget).pixelColor(5, 5).alpha(), 0);
}

}  // namespace
}  // namespace Zintra
