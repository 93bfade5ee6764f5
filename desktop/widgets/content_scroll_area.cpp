/*
 * Builds the hints from the content on every call, bounded to 36 by 24 text lines. Layout requests
 * from the content reach the filter, which asks for a new geometry and queues one vertical-bar
 * check; each resize runs the same check. Height-for-width applies only to resizable content that
 * has one, with the horizontal bar always off. The bar check likewise needs such content and an
 * as-needed vertical bar.
 */
#include "desktop/widgets/content_scroll_area.hpp"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace Zintra {

ContentScrollArea::ContentScrollArea(QWidget* parent) : QScrollArea(parent) {}

QSize ContentScrollArea::sizeHint() const {
    // What QScrollArea answers the first time, without keeping it.
    const int frame = 2 * frameWidth();
    const int line = fontMetrics().height();
    QSize hint(frame, frame);
    if (QWidget* content = widget()) {
        // Resizable content is asked for its hint; fixed content counts with its current size.
        hint += widgetResizable() ? content->sizeHint() : content->size();
    } else {
        // No content: with a 16 px line and a 1 px frame, 12 by 8 lines make 194 by 130.
        hint += QSize(12 * line, 8 * line);
    }
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
    }
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        hint.rheight() += horizontalScrollBar()->sizeHint().height();
    }
    // With a 16 px line the hint never exceeds 576 by 384.
    return hint.boundedTo(largest_hint());
}

bool ContentScrollArea::hasHeightForWidth() const {
    const QWidget* content = widget();
    return content != nullptr && widgetResizable() && content->hasHeightForWidth() &&
           horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

int ContentScrollArea::heightForWidth(int width) const {
    if (!hasHeightForWidth()) {
        return QScrollArea::heightForWidth(width);
    }
    const int frame = 2 * frameWidth();
    // The content gets the width less the frame and any always-shown bar, clamped at zero: 300
    // with a 1 px frame gives it 298.
    int inner = width - frame;
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        inner -= verticalScrollBar()->sizeHint().width();
    }
    const int height = widget()->heightForWidth(std::max(inner, 0)) + frame;
    // Capped like sizeHint, so tall content scrolls instead of growing the area.
    return std::min(height, largest_hint().height());
}

QSize ContentScrollArea::largest_hint() const {
    const int line = fontMetrics().height();
    return {36 * line, 24 * line};
}

bool ContentScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // The content's layout changed: its hint, and so this one, may have changed with it.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // After Qt's own handling of the request, which places the bars first; one check
        // serves a burst of requests.
        if (!bar_check_pending_) {
            // Later requests skip queuing until the queued check clears the flag.
            bar_check_pending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    bar_check_pending_ = false;
                    drop_needless_vertical_bar();
                },
                Qt::QueuedConnection);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void ContentScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    drop_needless_vertical_bar();
}

void ContentScrollArea::drop_needless_vertical_bar() {
    QWidget* content = widget();
    const QScrollBar* bar = verticalScrollBar();
    if (dropping_bar_ || content == nullptr || !widgetResizable() ||
        !content->hasHeightForWidth() || verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded ||
        !bar->isVisible()) {
        return;
    }
    const QSize full = maximumViewportSize();
    // Content whose minimum width exceeds the viewport's would need the horizontal room, so the
    // bar stays.
    const int width = std::max(full.width(), content->minimumSizeHint().width());
    if (width > full.width() || content->heightForWidth(width) > full.height()) {
        return;
    }
    // At the full width nothing scrolls vertically, so no scroll position is lost.
    dropping_bar_ = true;
    // Switching the policy off and back makes Qt decide on the bar again at the full width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    dropping_bar_ = false;
}

}  // namespace Zintra
