#pragma once

#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

namespace Zintra {

// The layout of a modal dialog window. The dialog takes the size its content asks for, but
// never more than its room: a dialog as tall as a long list would reach past the main window
// and the screen, with its buttons out of reach. Content that asks for more is cut at the
// dialog's edge; what may grow long, such as a list, scrolls inside it instead.
class DialogLayout : public QVBoxLayout {
public:
    explicit DialogLayout(QWidget* dialog);

    void set_room(QSize room);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

private:
    QSize room_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

// The room of a dialog opened over the window: the window's size, within the available area
// of its screen.
QSize dialog_room(const QWidget* window);

}  // namespace Zintra
