#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace Zintra::testing {

// The luminance contrast of two colours as the accessibility guidelines define it: from 1
// (the same luminance) to 21 (black on white).
double contrast_ratio(QColor a, QColor b);

// How well a control shows against what surrounds it in a picture of the window: on each of
// its four sides, the better of its edge and its fill against the surface just outside; the
// weakest side counts. `control` is the control's rectangle in the picture's pixels.
double boundary_contrast(const QImage& picture, const QRect& control);

}  // namespace Zintra::testing
