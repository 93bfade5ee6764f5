#include "desktop/widgets/media_widget.hpp"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/render_props.hpp"
#include "desktop/widgets/painting.hpp"

namespace Zintra {

bool MediaWidget::hasHeightForWidth() const {
    return aspect_ratio > 0;
}

int MediaWidget::heightForWidth(int width) const {
    if (aspect_ratio > 0) {
        return static_cast<int>(width / aspect_ratio + 0.5);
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
    if (props.fill_is_gradient) {
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setStops(parse_gradient_stops(props.fill));
        painter.fillPath(outline, gradient);
    } else if (!props.fill.empty()) {
        painter.fillPath(outline, QColor::fromString(QString::fromStdString(props.fill)));
    }
}

}  // namespace Zintra
