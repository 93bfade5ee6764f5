#pragma once

#include <QString>
#include <QTextEdit>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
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
// another way (a line break) are cut by its editor afterwards.
class BoundedTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit BoundedTextEdit(QWidget* parent) : QTextEdit(parent) {}

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The code units of the text that an insertion leaves: all but the selection it replaces.
    int kept() const;
    // The code units an insertion may bring: the room below the bound, plus the selection that
    // it replaces.
    int room() const;
};

}  // namespace Zintra
