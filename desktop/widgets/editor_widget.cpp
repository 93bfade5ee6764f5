#include "desktop/widgets/editor_widget.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariantAnimation>
#include <algorithm>

#include "app/render_props.hpp"
#include "desktop/widgets/bounded_line_edit.hpp"
#include "desktop/widgets/bounded_text_edit.hpp"
#include "desktop/widgets/fonts.hpp"
#include "desktop/widgets/icon_widget.hpp"
#include "desktop/widgets/pixel_math.hpp"
#include "desktop/widgets/sheet_colors.hpp"

namespace Zintra {

namespace {

constexpr int label_animation_ms = 150;
// Room between the field's left edge (or the side icon) and its text.
constexpr int text_indent = 4;

// "Q<Class> { background: transparent; border: none; color: ...; }": the field shows the box
// painted behind it; an empty or unparsable colour keeps the palette's.
QString field_sheet(const char* qt_class, const QColor& color) {
    return QLatin1String(qt_class) + QStringLiteral(" { background: transparent; border: none;") +
           color_declaration(color) + QStringLiteral(" }");
}

QColor half_transparent(QColor color) {
    color.setAlphaF(0.5);
    return color;
}

}  // namespace

EditorWidget::EditorWidget() {
    line_edit = new BoundedLineEdit(this);
    line_edit->setFrame(false);
    line_edit->installEventFilter(this);

    label = new QLabel(this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);  // a placeholder is never markup
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);

    label_anim = new QVariantAnimation(this);
    label_anim->setDuration(label_animation_ms);
    label_anim->setEasingCurve(QEasingCurve::InOutCubic);
    connect(label_anim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& progress) { set_label_progress(progress.toDouble()); });

    // textEdited comes from the user only, never from setText.
    connect(line_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (change_callback) {
            change_callback(text.toStdString());
        }
        update_label(false);
    });
}

void EditorWidget::apply(const RenderProps& props, const std::string& placeholder,
                         const std::string& text, bool initial) {
    // A new font or mode changes the size the enclosing layout gave the widget.
    const QSize old_hint = sizeHint();
    apply_fields(props, placeholder, text, initial);
    if (sizeHint() != old_hint) {
        updateGeometry();
    }
}

void EditorWidget::apply_fields(const RenderProps& props, const std::string& placeholder,
                                const std::string& text, bool initial) {
    font_px = props.font_size > 0 ? props.font_size : 14;
    label_px = std::max(font_px * 0.72, 9.0);
    insets = box_insets(props);
    value = QString::fromStdString(text);
    font_family = props.font_family;
    const QColor text_color = parse_color(props.text_color);
    const bool text_changed = initial ? !value.isEmpty() : value != applied_value;

    if (props.multiline) {
        const bool turning = !is_multiline;
        is_multiline = true;
        ensure_text_edit();
        line_edit->hide();
        label->hide();
        // A multi-line field has no side icon, as a fresh multi-line editor has none.
        if (side_icon != nullptr) {
            side_icon->hide();
        }
        text_edit->show();
        text_edit->setReadOnly(props.read_only);
        if (props.wrap) {
            text_edit->setLineWrapMode(QTextEdit::WidgetWidth);
            text_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        } else {
            text_edit->setLineWrapMode(QTextEdit::NoWrap);
            text_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        text_edit->setStyleSheet(field_sheet("QTextEdit", text_color));
        QFont font = text_edit->font();
        font.setPixelSize(font_pixels(font_px));
        set_font_family(font, font_family);
        text_edit->setFont(font);
        text_edit->setPlaceholderText(QString::fromStdString(placeholder));
        QPalette palette = text_edit->palette();
        palette.setColor(
            QPalette::All, QPalette::PlaceholderText,
            half_transparent(text_color.isValid() ? text_color
                                                  : palette.color(QPalette::WindowText)));
        text_edit->setPalette(palette);
        // The new field takes over what the line showed: the node's text, which the guard
        // below sees as written already, or what the user typed. Otherwise it keeps what it
        // shows, which is not read: the text may be long, and updates come with every pass.
        if (turning || text_changed) {
            const QString shown = bounded_text(text_changed ? value : line_edit->text());
            // Rewriting the same text would put the cursor back at the start.
            if (text_edit->toPlainText() != shown) {
                write_multiline_text(shown);
                stick_to_bottom_ = props.read_only;
                if (props.read_only) {
                    // The cursor goes too, or the next ensureCursorVisible scrolls back to the
                    // top.
                    text_edit->moveCursor(QTextCursor::End);
                    text_edit->verticalScrollBar()->setValue(
                        text_edit->verticalScrollBar()->maximum());
                }
            }
        }
        applied_value = value;
        layout_children();
        return;
    }

    line_edit->setStyleSheet(field_sheet("QLineEdit", text_color));
    const QColor label_color =
        text_color.isValid() ? text_color : palette().color(QPalette::WindowText);
    label->setStyleSheet(QStringLiteral("background: transparent; color: rgba(%1, %2, %3, 0.5);")
                             .arg(label_color.red())
                             .arg(label_color.green())
                             .arg(label_color.blue()));
    line_edit->setEchoMode(props.secret ? QLineEdit::Password : QLineEdit::Normal);
    line_edit->setReadOnly(props.read_only);
    QFont font = label->font();
    font.setPixelSize(font_pixels(font_px));
    font.setItalic(false);
    set_font_family(font, font_family);
    line_edit->setFont(font);
    label->setText(QString::fromStdString(placeholder));
    // Rewriting the same text would put the cursor at the end while the user types.
    if (text_changed && line_edit->text() != value) {
        line_edit->setText(value);
    }
    applied_value = value;

    if (!props.source.empty()) {
        if (side_icon != nullptr) {
            side_icon->set_icon(props.source);
        } else {
            side_icon = new IconWidget(props.source, this);
            side_icon->opacity = 0.5;
        }
        side_icon->color = props.text_color;
        side_icon->render();
        side_icon->raise();
        side_icon->setVisible(!is_multiline);
        icon_size = round_px(font_px * 1.15);
        icon_inset = icon_size + round_px(font_px * 0.4);
    } else if (side_icon != nullptr) {
        side_icon->hide();
        icon_inset = 0;
    }
    layout_children();
    update_label(true);
}

void EditorWidget::set_text(const std::string& text) {
    const QString new_text = QString::fromStdString(text);
    if (is_multiline) {
        ensure_text_edit();
        const QString bounded = bounded_text(new_text);
        if (text_edit->toPlainText() != bounded) {
            write_multiline_text(bounded);
        }
        return;
    }
    if (line_edit->text() != new_text) {
        line_edit->setText(new_text);
    }
    update_label(true);
}

void EditorWidget::ensure_text_edit() {
    if (text_edit != nullptr) {
        return;
    }
    text_edit = new BoundedTextEdit(this);
    text_edit->setFrameShape(QFrame::NoFrame);
    text_edit->setAcceptRichText(false);
    text_edit->setLineWrapMode(QTextEdit::WidgetWidth);
    text_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text_edit->viewport()->setAutoFillBackground(false);
    QScrollBar* const bar = text_edit->verticalScrollBar();
    // The range changes when the text is laid out, which for a new widget happens only once it
    // has its size; the value follows the user's scrolling.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (stick_to_bottom_ && text_edit->isReadOnly()) {
            bar->setValue(maximum);
        }
    });
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int position) {
        stick_to_bottom_ = text_edit->isReadOnly() && position == bar->maximum();
        // A field the user has not moved shows its text from the top. Qt scrolls on its own to
        // keep the cursor in view, also in a field too short for a line (folded, or not laid
        // out yet), and the offset would stay once the field grows.
        if (!text_edit->isReadOnly() && !text_edit->moved_by_user && position != 0) {
            bar->setValue(0);
        }
    });
    connect(text_edit, &QTextEdit::textChanged, this, [this] {
        // A cut reports the text it leaves through its own change.
        if (echo_guard || cut_to_bound()) {
            return;
        }
        if (change_callback) {
            change_callback(text_edit->toPlainText().toStdString());
        }
    });
}

void EditorWidget::write_multiline_text(const QString& text) {
    text_edit->moved_by_user = false;
    echo_guard = true;
    text_edit->setPlainText(text);
    echo_guard = false;
}

bool EditorWidget::cut_to_bound() {
    const int excess = excess_chars(*text_edit->document());
    if (excess == 0) {
        return false;
    }
    // What went past the bound came with the edit, which ends at the cursor.
    QTextCursor cursor = text_edit->textCursor();
    const int end = cursor.position();
    int start = std::max(end - excess, 0);
    if (start > 0 && text_edit->document()->characterAt(start).isLowSurrogate()) {
        --start;
    }
    // Undone together with the edit.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    return start < end;
}

void EditorWidget::update_label(bool immediate) {
    if (is_multiline) {
        return;
    }
    const bool raised = line_edit->hasFocus() || !line_edit->text().isEmpty();
    if (immediate) {
        label_up = raised;
        label_anim->stop();
        set_label_progress(raised ? 1 : 0);
        return;
    }
    if (raised == label_up) {
        return;
    }
    label_up = raised;
    label_anim->stop();
    label_anim->setStartValue(label_progress);
    label_anim->setEndValue(raised ? 1.0 : 0.0);
    label_anim->start(QAbstractAnimation::KeepWhenStopped);
}

void EditorWidget::set_label_progress(double t) {
    label_progress = t;
    const QPoint position(truncate_px((label_raised.x() - label_rest.x()) * t + label_rest.x()),
                          truncate_px((label_raised.y() - label_rest.y()) * t + label_rest.y()));
    QFont font = label->font();
    font.setPixelSize(font_pixels((label_px - font_px) * t + font_px));
    set_font_family(font, font_family);
    font.setItalic(true);
    label->setFont(font);
    label->move(position);
}

QFont EditorWidget::label_font(double px) const {
    QFont font = label->font();
    font.setPixelSize(font_pixels(px));
    font.setItalic(false);
    set_font_family(font, font_family);
    return font;
}

void EditorWidget::layout_children() {
    const QRect inner(insets.left(), insets.top(),
                      std::max(width() - insets.right() - insets.left(), 0),
                      std::max(height() - insets.bottom() - insets.top(), 0));
    if (is_multiline && text_edit != nullptr) {
        text_edit->setGeometry(inner);
        return;
    }
    const int small = QFontMetrics(label_font(label_px)).height();
    const int big = QFontMetrics(label_font(font_px)).height();
    const int text_left = icon_inset + text_indent;
    line_edit->setGeometry(inner);
    line_edit->setTextMargins(text_left, small, 0, 0);
    label_rest = QPoint(inner.left() + text_left, (height() - big) / 2);
    label_raised = QPoint(label_rest.x(), std::max(insets.top() - 3, 0));
    label->resize(std::max(inner.width() - text_left, 0), big);
    if (side_icon != nullptr && icon_inset > 0) {
        side_icon->setGeometry(inner.left() + text_indent, (height() - icon_size) / 2, icon_size,
                               icon_size);
    }
    set_label_progress(label_progress);
}

bool EditorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == line_edit) {
        if (event->type() == QEvent::FocusIn) {
            update_label(false);
        } else if (event->type() == QEvent::FocusOut) {
            // A field left empty shows the node's text again, and the model hears it back.
            // A line that the widget hides itself, turning multi-line, loses the focus without
            // the user leaving it: the text it would take was never shown in it, and the model
            // must not hear it as typed.
            if (!line_edit->isHidden() && line_edit->text().isEmpty() && !value.isEmpty()) {
                line_edit->setText(value);
                if (change_callback) {
                    change_callback(value.toStdString());
                }
            }
            update_label(false);
        }
    }
    return ZBoxWidget::eventFilter(watched, event);
}

QSize EditorWidget::sizeHint() const {
    const int big = QFontMetrics(label_font(font_px)).height();
    const int vertical = insets.top() + insets.bottom();
    if (is_multiline) {
        // As wide as a line edit asks to be (seventeen 'x' of the font), so that a column
        // which centres its children does not show the field 0 wide.
        const int width =
            QFontMetrics(label_font(font_px)).horizontalAdvance(QLatin1Char('x')) * 17 +
            insets.left() + insets.right();
        return {width, 3 * big + vertical + 8};
    }
    const int small = QFontMetrics(label_font(label_px)).height();
    return {line_edit->sizeHint().width(), small + vertical + big + 4};
}

QSize EditorWidget::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void EditorWidget::mousePressEvent(QMouseEvent* event) {
    QWidget* const field = is_multiline ? static_cast<QWidget*>(text_edit) : line_edit;
    field->setFocus(Qt::OtherFocusReason);
    event->accept();
}

void EditorWidget::resizeEvent(QResizeEvent* event) {
    ZBoxWidget::resizeEvent(event);  // also runs resize_callback
    layout_children();
}

}  // namespace Zintra
