#pragma once

#include <QString>
#include <QTextEdit>

class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QResizeEvent;
class QTextDocument;

namespace Zintra {

// The most UTF-16 code units a multi-line editor holds. Every keystroke hands the whole text to
// the application, and Qt's own relayout of a keystroke grows with the text after the cursor, so
// at this length a keystroke still fits in a frame; a longer text, the application's or pasted,
// is cut here.
inline constexpr int max_multiline_chars = 1 << 19;

// The text cut to at most `limit` code units, never between the two halves of a surrogate pair.
QString bounded_text(const QString& text, int limit = max_multiline_chars);

// The code units the document holds beyond max_multiline_chars (0 while within it).
int excess_chars(const QTextDocument& document);

// The multi-line field: a QTextEdit whose pastes, drops and input-method texts bring in only as
// much as the room left below max_multiline_chars, so a paste or pre-edit of gigabytes is cut
// before Qt lays it out, and which takes no typed character once full. Edits that arrive
// another way (a line break) are cut by its editor afterwards. It shows a vertical bar only
// while its text, laid out at the field's full width, needs one.
class BoundedTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit BoundedTextEdit(QWidget* parent);

    // The user moved what the field shows since the flag was last cleared: scrolled it, or
    // moved its cursor (typing, clicking, keys, a drop), which Qt then keeps in view.
    bool moved_by_user = false;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The code units of the text that an insertion leaves: all but the selection it replaces.
    int kept() const;
    // The code units an insertion may bring: the room below the bound, plus the selection that
    // it replaces.
    int room() const;

    // Qt decides on the vertical bar from the text laid out at the viewport's width of the time:
    // with the bar shown, wrapped text is narrower and may stay tall enough to keep a bar that a
    // fresh field, laying it out at its full width, never shows. The bar is decided again from
    // the full width.
    void drop_needless_vertical_bar();

    // Qt hands the viewport's resizes to resizeEvent too, and dropping the bar resizes the
    // viewport: the check does not run again inside itself.
    bool dropping_bar_ = false;
};

}  // namespace Zintra
