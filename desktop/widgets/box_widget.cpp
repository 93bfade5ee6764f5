/*
 * A painted box that can also act as a click target, a window drag handle or a window resize
 * frame. A press goes first to the click callback, then to window_system()'s start_resize if it
 * lands in the edge frame, then to its start_move, each only with a native window handle;
 * otherwise it is ignored and reaches the parent. Hovering sets the resize cursor and leaving
 * unsets it; painting draws the fill and border from the props last applied, and each resize runs
 * the resize callback.
 */
#include "desktop/widgets/box_widget.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "desktop/widgets/painting.hpp"
#include "desktop/widgets/window_system.hpp"

namespace Zintra {

namespace {

// The frame a resize box grabs, in pixels from each edge.
constexpr int resize_zone = 8;

Qt::Edges border_zones(QPoint point, QSize size) {
    Qt::Edges edges;
    // A corner sets two edges: in a 100x60 box, point (95, 3) gives RightEdge and TopEdge, a
    // diagonal resize. In a box so small that the zones overlap, left and top win.
    if (point.x() <= resize_zone) {
        edges |= Qt::LeftEdge;
    } else if (point.x() >= size.width() - resize_zone) {
        edges |= Qt::RightEdge;
    }
    if (point.y() <= resize_zone) {
        edges |= Qt::TopEdge;
    } else if (point.y() >= size.height() - resize_zone) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

Qt::CursorShape zone_cursor(Qt::Edges edges) {
    const bool left = edges.testFlag(Qt::LeftEdge);
    const bool right = edges.testFlag(Qt::RightEdge);
    const bool top = edges.testFlag(Qt::TopEdge);
    const bool bottom = edges.testFlag(Qt::BottomEdge);
    if ((top && left) || (bottom && right)) {
        return Qt::SizeFDiagCursor;
    }
    if ((top && right) || (bottom && left)) {
        return Qt::SizeBDiagCursor;
    }
    if (left || right) {
        return Qt::SizeHorCursor;
    }
    if (top || bottom) {
        return Qt::SizeVerCursor;
    }
    return Qt::ArrowCursor;
}

}  // namespace

ZBoxWidget::ZBoxWidget(QWidget* parent) : QWidget(parent) {}

void ZBoxWidget::apply_props(const RenderProps& new_props) {
    props = new_props;
    update();
}

void ZBoxWidget::mousePressEvent(QMouseEvent* event) {
    if (click_callback) {
        click_callback();
        event->accept();
        return;
    }
    QWindow* const handle = window()->windowHandle();
    if (window_resize && handle != nullptr) {
        const Qt::Edges edges = border_zones(event->position().toPoint(), size());
        if (edges) {
            window_system().start_resize(*handle, edges);
            event->accept();
            return;
        }
    }
    if (window_drag && handle != nullptr) {
        window_system().start_move(*handle);
        event->accept();
        return;
    }
    event->ignore();
}

void ZBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    // Only while no button is held: during a press the cursor keeps its shape.
    if (window_resize && event->buttons() == Qt::NoButton) {
        setCursor(zone_cursor(border_zones(event->position().toPoint(), size())));
    }
    QWidget::mouseMoveEvent(event);
}

void ZBoxWidget::leaveEvent(QEvent* event) {
    if (window_resize) {
        unsetCursor();
    }
    QWidget::leaveEvent(event);
}

void ZBoxWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    prepare_box_painter(painter, opacity);
    const double border = props.border_width;
    // The stroke is centred on the outline, so insetting by half the border keeps the whole stroke
    // inside the widget: a 4-pixel border on a 100-wide box puts the path from 2 to 98.
    const QRectF area = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QPainterPath outline = rounded_rect_path(area, props);
    fill_outline(painter, outline, props, area);
    if (border > 0 && !props.border_fill.empty()) {
        QPen pen(fill_brush(props.border_fill, props.border_is_gradient, area), border);
        painter.strokePath(outline, pen);
    }
}

void ZBoxWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resize_callback) {
        resize_callback();
    }
}

}  // namespace Zintra
