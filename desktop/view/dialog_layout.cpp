#include "desktop/view/dialog_layout.hpp"

#include <QScreen>
#include <algorithm>

namespace Zintra {

DialogLayout::DialogLayout(QWidget* dialog) : QVBoxLayout(dialog) {
    setContentsMargins(0, 0, 0, 0);
    // The dialog follows its content's size; the hint below keeps it within the room.
    setSizeConstraint(QLayout::SetFixedSize);
}

void DialogLayout::set_room(QSize room) {
    room_ = room;
    invalidate();
}

QSize DialogLayout::sizeHint() const {
    return QVBoxLayout::sizeHint().boundedTo(room_);
}

int DialogLayout::heightForWidth(int width) const {
    // A fixed-size layout whose content wraps takes its height from here, not from the hint.
    return std::min(QVBoxLayout::heightForWidth(width), room_.height());
}

QSize dialog_room(const QWidget* window) {
    QSize room = window->size();
    if (const QScreen* screen = window->screen()) {
        room = room.boundedTo(screen->availableGeometry().size());
    }
    return room;
}

}  // namespace Zintra
