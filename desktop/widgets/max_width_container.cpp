#include "desktop/widgets/max_width_container.hpp"

#include <QEvent>
#include <algorithm>

namespace Zintra {

MaxWidthContainer::MaxWidthContainer(QWidget* wrapped, int width)
    : child(wrapped), max_width(width) {
    child->setParent(this);
    child->installEventFilter(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void MaxWidthContainer::layout_child() {
    // A container being replaced may still see events after its child has moved elsewhere.
    if (child->parentWidget() != this) {
        return;
    }
    const int shown = std::min(width(), max_width);
    child->setGeometry((width() - shown) / 2, 0, shown, height());
}

void MaxWidthContainer::set_capped(bool on) {
    capped = on;
    if (capped) {
        setMaximumWidth(max_width);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    } else {
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    updateGeometry();
    layout_child();
}

void MaxWidthContainer::set_max_width(int width) {
    max_width = width;
    if (capped) {
        setMaximumWidth(max_width);
    }
    updateGeometry();
    layout_child();
}

bool MaxWidthContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == child && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layout_child();
    }
    return QWidget::eventFilter(watched, event);
}

bool MaxWidthContainer::event(QEvent* event) {
    // A child without a layout of its own (a label) asks its parent, not itself, to lay out
    // again when its hint changes: the container's own hint changes with it.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layout_child();
    }
    return QWidget::event(event);
}

int MaxWidthContainer::bounded_height(int height) const {
    // A layout holding the child itself would bound its hints by the child's own minimum and
    // maximum height; standing in for it, the container does the same. A label's hints keep
    // the minimum it had when they were measured, such as a step of an unfolding animation.
    // A negative height says "no preference" and stays so.
    return height < 0 ? height : std::clamp(height, child->minimumHeight(), child->maximumHeight());
}

QSize MaxWidthContainer::sizeHint() const {
    QSize hint = child->sizeHint();
    if (hint.width() > max_width && child->hasHeightForWidth()) {
        hint.setHeight(child->heightForWidth(max_width));
    }
    hint.setWidth(capped ? max_width : std::min(hint.width(), max_width));
    hint.setHeight(bounded_height(hint.height()));
    return hint;
}

QSize MaxWidthContainer::minimumSizeHint() const {
    QSize hint = child->minimumSizeHint();
    hint.setWidth(0);
    hint.setHeight(bounded_height(hint.height()));
    return hint;
}

int MaxWidthContainer::heightForWidth(int width) const {
    const int height = child->heightForWidth(std::min(width, max_width));
    return bounded_height(height);
}

bool MaxWidthContainer::hasHeightForWidth() const {
    return child->hasHeightForWidth();
}

void MaxWidthContainer::resizeEvent(QResizeEvent* /*event*/) {
    layout_child();
}

void MaxWidthContainer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt tells a parent without a layout of its child's new hints only while the parent is
    // visible: what the child changed before the container showed (the window's first resize
    // comes before the window becomes visible) reaches the layout around it now.
    updateGeometry();
    layout_child();
}

}  // namespace Zintra
