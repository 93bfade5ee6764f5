#include "desktop/widgets/bounded_text_edit.hpp"

#include <QDropEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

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

BoundedTextEdit::BoundedTextEdit(QWidget* parent) : QTextEdit(parent) {
    // The bars' own actions: dragged, clicked, or the wheel, which the viewport hands them.
    // Emitted before the value moves.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QScrollBar::actionTriggered, this, [this] { moved_by_user = true; });
    }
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
    moved_by_user = true;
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
    moved_by_user = true;
    deliver_within(*event, max_multiline_chars, kept(),
                   [this](QInputMethodEvent& within) { QTextEdit::inputMethodEvent(&within); });
}

void BoundedTextEdit::mousePressEvent(QMouseEvent* event) {
    moved_by_user = true;
    QTextEdit::mousePressEvent(event);
}

void BoundedTextEdit::dropEvent(QDropEvent* event) {
    moved_by_user = true;
    QTextEdit::dropEvent(event);
}

void BoundedTextEdit::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    drop_needless_vertical_bar();
}

void BoundedTextEdit::drop_needless_vertical_bar() {
    QScrollBar* const bar = verticalScrollBar();
    // Without wrapping, the width takes nothing from the text's height.
    if (dropping_bar_ || verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded ||
        lineWrapMode() == NoWrap || !bar->isVisibleTo(this)) {
        return;
    }
    // Each paragraph takes a line at least: a text of more paragraphs than the field has room
    // for needs the bar at any width, and laying it out again would only cost time.
    const QTextDocument* const text = document();
    const double line = std::floor(QFontMetricsF(text->defaultFont()).height());
    if (text->blockCount() * line + 2 * text->documentMargin() > maximumViewportSize().height()) {
        return;
    }
    // Without the bar the text is laid out at the full width: it fits, and the bar stays away,
    // or it needs the bar, which comes back where it stood.
    dropping_bar_ = true;
    const int position = bar->value();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    bar->setValue(position);
    dropping_bar_ = false;
}

}  // namespace Zintra
