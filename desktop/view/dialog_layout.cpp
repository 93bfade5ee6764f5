#include "desktop/view/dialog_layout.hpp"

#include <QScreen>
#include <algorithm>

namespace Zintra {

DialogLayout::DialogLayout(QWidget* dialog) : QVBoxLayout(dialog) {
    setContentsMargins(0, 0, 0, 0);
    // The dialog follows its content's size; the hint below keeps it within the room.
    setSizeConstraint(QLayout::SetFixedSize);
}

void DialogLayout::set_room(DialogRoom room) {
    // A window resized by hand reports many sizes; only a new room lays the dialog out again.
    if (room.window == room_.window && room.screen == room_.screen) {
        return;
    }
    room_ = room;
    invalidate();
}

QSize DialogLayout::sizeHint() const {
    return QVBoxLayout::sizeHint().boundedTo(largest());
}

int DialogLayout::heightForWidth(int width) const {
    // A fixed-size layout whose content wraps takes its height from here, not from the hint.
    return std::min(QVBoxLayout::heightForWidth(width), largest().height());
}

QSize DialogLayout::largest() const {
    // Cut at the window's edge, a row of buttons would lose the ones a user came for.
    return room_.window.expandedTo(minimumSize()).boundedTo(room_.screen);
}

DialogRoom dialog_room(const QWidget* window) {
    DialogRoom room{window->size()};
    if (const QScreen* screen = window->screen()) {
        room.screen = screen->availableGeometry().size();
    }
    return room;
}

}  // namespace Zintra
