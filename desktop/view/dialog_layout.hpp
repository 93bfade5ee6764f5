#pragma once

#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

namespace Zintra {

// Where a dialog may stand: the main window it opens over, and the available area of that
// window's screen.
struct DialogRoom {
    QSize window{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QSize screen{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

// The layout of a modal dialog window. The dialog takes the size its content asks for, but
// never more than the main window: a dialog as tall as a long list would reach past the
// window and the screen, with its buttons out of reach. What may grow long, such as a list,
// scrolls inside it instead. Content that cannot shrink to the window, such as a fixed width or
// a row of buttons, takes the room it needs up to the screen's edge, where the rest is cut.
class DialogLayout : public QVBoxLayout {
public:
    explicit DialogLayout(QWidget* dialog);

    void set_room(DialogRoom room);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

private:
    QSize largest() const;

    DialogRoom room_;
};

DialogRoom dialog_room(const QWidget* window);

}  // namespace Zintra
