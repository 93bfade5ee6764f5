#include "desktop/widgets/bounded_text_edit.hpp"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace Zintra {

QString bounded_text(const QString& text, int limit) {
    if (text.size() <= limit) {
        return text;
    }
    const int cut = limit > 0 && text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    return text.left(cut);
}

namespace {

// The document counts one more character than its text: the final paragraph separator.
int text_length(const QTextDocument& document) {
    return document.characterCount() - 1;
}

}  // namespace

int excess_chars(const QTextDocument& document) {
    return std::max(text_length(document) - max_multiline_chars, 0);
}

int BoundedTextEdit::room() const {
    const QTextCursor cursor = textCursor();
    const int kept = text_length(*document()) - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max(max_multiline_chars - kept, 0);
}

void BoundedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData cut;
    cut.setText(bounded_text(source->text(), room()));
    QTextEdit::insertFromMimeData(&cut);
}

void BoundedTextEdit::keyPressEvent(QKeyEvent* event) {
    // Typing into a full field would insert the character and cut it again, laying the long
    // text out twice for nothing.
    const QString typed = event->text();
    if (!isReadOnly() && !typed.isEmpty() && typed.front().isPrint() && room() < typed.size()) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

}  // namespace Zintra
