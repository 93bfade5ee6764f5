/*
 * Maps a widget kind and its "Fit" text to a FitMode, then sizes content by that mode and centres
 * it in a box.
 */
#include "desktop/widgets/media_fit.hpp"

namespace Zintra {

FitMode fit_mode(FitWidget widget, std::string_view fit) {
    if (fit.empty()) {
        // An empty fit stretches an icon over its box, but makes an image or video cover it.
        return widget == FitWidget::Icon ? FitMode::Stretch : FitMode::Cover;
    }
    if (fit == "Contain") {
        return FitMode::Contain;
    }
    if (fit == "Aspect") {
        // A video fills its box for "Aspect"; icons and images keep inside it.
        return widget == FitWidget::Video ? FitMode::Cover : FitMode::Contain;
    }
    return FitMode::Cover;
}

QRectF fit_rect(const QSizeF& content, const QRectF& box, FitMode mode) {
    if (mode == FitMode::Stretch || content.isEmpty() || box.isEmpty()) {
        return box;
    }
    // A 200x100 content in a 100x100 box becomes 100x50 for Contain and 200x100 for Cover, then is
    // centred on the box.
    const QSizeF size =
        content.scaled(box.size(), mode == FitMode::Contain ? Qt::KeepAspectRatio
                                                            : Qt::KeepAspectRatioByExpanding);
    QRectF rect(QPointF(0, 0), size);
    rect.moveCenter(box.center());
    return rect;
}

}  // namespace Zintra
