#include "desktop/widgets/bounded_text_edit.hpp"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "desktop/widgets/input_method_bounds.hpp"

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

int BoundedTextEdit::kept() const {
    const QTextCursor cursor = textCursor();
    return text_length(*document()) - (cursor.selectionEnd() - cursor.selectionStart());
}

int BoundedTextEdit::room() const {
    return std::max(max_multiline_chars - kept(), 0);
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

void BoundedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    deliver_within(*event, max_multiline_chars, kept(),
                   [this](QInputMethodEvent& within) { QTextEdit::inputMethodEvent(&within); });
}

}  // namespace Zintra
