#include "desktop/tests/support/contrast.hpp"

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Zintra::testing {

namespace {

double linear_channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relative_luminance(QColor colour) {
    return 0.2126 * linear_channel(colour.red()) + 0.7152 * linear_channel(colour.green()) +
           0.0722 * linear_channel(colour.blue());
}

// One side of the control, walked from the surface outside it inwards: `at(depth)` is the
// pixel `depth` pixels inside the control's outer edge (negative depths lie outside).
template <typename PixelAt>
double side_contrast(PixelAt at) {
    // Three pixels out stands clear of the edge's antialiasing; the edge itself may fall on
    // either of its two outermost pixel rows; four pixels in lies on the fill, away from the
    // edge and from the text, which starts further in.
    const QColor surface = at(-3);
    double best = 0;
    for (const int depth : {0, 1, 4}) {
        best = std::max(best, contrast_ratio(at(depth), surface));
    }
    return best;
}

}  // namespace

double contrast_ratio(QColor a, QColor b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double boundary_contrast(const QImage& picture, const QRect& control) {
    const int middle_x = control.center().x();
    const int middle_y = control.center().y();
    const auto pixel = [&picture](int x, int y) { return picture.pixelColor(x, y); };
    return std::min({
        side_contrast([&](int d) { return pixel(middle_x, control.top() + d); }),
        side_contrast([&](int d) { return pixel(middle_x, control.bottom() - d); }),
        side_contrast([&](int d) { return pixel(control.left() + d, middle_y); }),
        side_contrast([&](int d) { return pixel(control.right() - d, middle_y); }),
    });
}

}  // namespace Zintra::testing
