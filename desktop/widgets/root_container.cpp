/*
 * Forwards Qt's resize and window-state events to the installed callbacks after QWidget handles
 * them; an unset callback leaves that event to QWidget alone.
 */
#include "desktop/widgets/root_container.hpp"

#include <QEvent>
#include <QResizeEvent>

namespace Zintra {

RootContainer::RootContainer() = default;

void RootContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resize_callback) {
        resize_callback(event->size().width());
    }
}

void RootContainer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && maximized_callback) {
        maximized_callback(isMaximized());
    }
}

}  // namespace Zintra
