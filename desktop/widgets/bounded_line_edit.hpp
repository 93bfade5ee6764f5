#pragma once

#include <QLineEdit>

class QInputMethodEvent;

namespace Zintra {

// The one-line field: a QLineEdit whose input-method texts are cut to the room its length bound
// (Qt's 32,767 characters) leaves before Qt sees them. Qt holds typed and pasted text to that
// bound itself, but lays a pre-edit text out whole, however long.
class BoundedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit BoundedLineEdit(QWidget* parent) : QLineEdit(parent) {}

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
};

}  // namespace Zintra
