#pragma once

#include <QRectF>
#include <QSizeF>
#include <string_view>

namespace Zintra {

// How content is placed in its box.
enum class FitMode {
    Stretch,  // fills the whole box, aspect ratio ignored
    Contain,  // the largest size inside the box that keeps the aspect ratio
    Cover,    // the smallest size covering the box that keeps the aspect ratio
};

// The widgets differ in what an empty fit and "Aspect" mean.
enum class FitWidget { Icon, Image, Video };

// The fit mode of a "Fit" text for a widget kind.
FitMode fit_mode(FitWidget widget, std::string_view fit);

// The content's rectangle in the box, centred on the box's centre. Content
// without a size (or an empty box) is stretched, since no ratio can be kept.
QRectF fit_rect(const QSizeF& content, const QRectF& box, FitMode mode);

}  // namespace Zintra
