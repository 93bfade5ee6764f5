#include "desktop/widgets/media_widget.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/render_props.hpp"
#include "desktop/widgets/painting.hpp"
#include "desktop/widgets/pixel_math.hpp"

namespace Zintra {

bool MediaWidget::hasHeightForWidth() const {
    return aspect_ratio > 0;
}

int MediaWidget::heightForWidth(int width) const {
    if (aspect_ratio > 0) {
        // A tiny ratio from a style file would give a height no int holds.
        return round_px(width / aspect_ratio);
    }
    return QWidget::heightForWidth(width);
}

void MediaWidget::paint_box(QPainter& painter, const RenderProps& props) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (opacity < 1) {
        painter.setOpacity(std::max(opacity, 0.0));
    }
    const QRectF box(rect());
    const QPainterPath outline = rounded_rect_path(box, props);
    painter.setClipPath(outline);
    fill_outline(painter, outline, props, box);
}

}  // namespace Zintra
