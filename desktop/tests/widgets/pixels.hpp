#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace Zintra::testing {

// What the widget paints itself, on a transparent background (grab() would put
// a top-level widget on its window background first).
inline QImage painted(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A colour channel within a rounding step of the expected one.
inline bool near(int value, int expected, int tolerance = 3) {
    return value >= expected - tolerance && value <= expected + tolerance;
}

inline bool near(QColor colour, QColor expected, int tolerance = 3) {
    return near(colour.red(), expected.red(), tolerance) &&
           near(colour.green(), expected.green(), tolerance) &&
           near(colour.blue(), expected.blue(), tolerance) &&
           near(colour.alpha(), expected.alpha(), tolerance);
}

}  // namespace Zintra::testing
