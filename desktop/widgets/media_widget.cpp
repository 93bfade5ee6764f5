#include "desktop/widgets/media_widget.hpp"

#include <QPainter>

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
    prepare_box_painter(painter, opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    fill_clipped_box(painter, QRectF(rect()), props);
}

}  // namespace Zintra
