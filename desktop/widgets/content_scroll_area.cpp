#include "desktop/widgets/content_scroll_area.hpp"

#include <QEvent>
#include <QScrollBar>

namespace Zintra {

ContentScrollArea::ContentScrollArea(QWidget* parent) : QScrollArea(parent) {}

QSize ContentScrollArea::sizeHint() const {
    // What QScrollArea answers the first time, without keeping it.
    const int frame = 2 * frameWidth();
    const int line = fontMetrics().height();
    QSize hint(frame, frame);
    if (QWidget* content = widget()) {
        hint += widgetResizable() ? content->sizeHint() : content->size();
    } else {
        hint += QSize(12 * line, 8 * line);
    }
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
    }
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        hint.rheight() += horizontalScrollBar()->sizeHint().height();
    }
    return hint.boundedTo(QSize(36 * line, 24 * line));
}

bool ContentScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // The content's layout changed: its hint, and so this one, may have changed with it.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace Zintra
