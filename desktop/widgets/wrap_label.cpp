#include "desktop/widgets/wrap_label.hpp"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "app/render_node.hpp"
#include "desktop/widgets/fonts.hpp"

namespace Zintra {

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

void WrapLabel::apply_color() {
    QString sheet = QStringLiteral("background: transparent;");
    QColor colour = color.isEmpty() ? QColor() : QColor::fromString(color);
    if (opacity < 1 && !colour.isValid()) {
        colour = palette().color(QPalette::WindowText);
    }
    if (colour.isValid()) {
        if (opacity < 1) {
            colour.setAlphaF(colour.alphaF() * float(std::max(opacity, 0.0)));
        }
        sheet += QStringLiteral(" color: ") + colour.name(QColor::HexArgb) + QLatin1Char(';');
    }
    setStyleSheet(sheet);
}

QSize WrapLabel::sizeHint() const {
    if (!wordWrap()) {
        return QLabel::sizeHint();
    }
    ensurePolished();
    const QSize line = QFontMetrics(font()).size(0, text());
    const QMargins margins = contentsMargins();
    return {line.width() + margins.left() + margins.right() + 2 * margin(),
            line.height() + margins.top() + margins.bottom() + 2 * margin()};
}

QSize WrapLabel::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    if (wordWrap()) {
        const QMargins margins = contentsMargins();
        hint.setWidth(widths().widest_character + margins.left() + margins.right() + 2 * margin());
    }
    return hint;
}

int WrapLabel::heightForWidth(int width) const {
    const int room = text_room(width);
    const std::optional<QString> lines = broken_lines(room);
    if (!lines) {
        return QLabel::heightForWidth(width);
    }
    // Measured as Qt's label measures its own lines, below its minimum height never.
    const QRect bounds = fontMetrics().boundingRect(0, 0, room, 2000, line_flags(), *lines);
    const QMargins margins = contentsMargins();
    return std::max(bounds.height() + 2 * margin() + margins.top() + margins.bottom(),
                    minimumHeight());
}

void WrapLabel::paintEvent(QPaintEvent* event) {
    const std::optional<QString> lines = broken_lines(text_room(width()));
    if (!lines) {
        QLabel::paintEvent(event);
        return;
    }
    // As Qt's label draws a plain text, its lines now broken where no word fits them.
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption option;
    option.initFrom(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, line_flags(), option.palette, isEnabled(), *lines,
                          foregroundRole());
}

int WrapLabel::line_flags() const {
    // The direction of the text itself, as Qt's label takes it for a plain text.
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int forced =
        direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft;
    return int(QStyle::visualAlignment(direction, alignment())) | forced;
}

const TextWidths& WrapLabel::widths() const {
    if (!measured_.widths || measured_.text != text() || measured_.font != font()) {
        measured_ = Measured{text(), font(), measure_text_widths(text(), font())};
    }
    return *measured_.widths;
}

int WrapLabel::text_room(int width) const {
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right() - 2 * margin();
}

std::optional<QString> WrapLabel::broken_lines(int room) const {
    // Where its widest word fits, the text wraps at word boundaries alone, as Qt's label
    // wraps it: the common case needs no layout of its own.
    if (!wordWrap() || text().isEmpty() || widths().widest_word <= room) {
        return std::nullopt;
    }
    return lines_breaking_wide_words(text(), font(), room);
}

void WrapLabel::refresh_size_hint() {
    // Setting the indent, even to the same value, makes the label drop its hints.
    setIndent(indent());
}

namespace {

// The font of a new label of these props, built from the application's label font.
QFont label_font(const WrapLabel& label, const RenderProps& props, int default_pixel_size) {
    QFont font = QApplication::font(&label);
    font.setPixelSize(font_pixel_size(props.font_size, default_pixel_size));
    font.setWeight(font_weight(props.font_weight));
    set_font_family(font, props.font_family);
    return font;
}

}  // namespace

WrapLabel* make_label(const RenderNode& node, int default_pixel_size) {
    auto* label = new WrapLabel(QString::fromStdString(node.text));
    label->color = QString::fromStdString(node.props.text_color);
    label->apply_color();
    label->setFont(label_font(*label, node.props, default_pixel_size));
    return label;
}

WrapLabel* make_caption(const RenderNode& node) {
    WrapLabel* caption = make_label(node, default_caption_pixel_size);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A check box's caption is a sentence beside its indicator: it wraps as a Text does
    // rather than be cut when its row is narrow. A button keeps its caption on one line.
    caption->setWordWrap(node.kind == static_cast<int>(NodeKind::CheckBox));
    return caption;
}

void update_label(WrapLabel& label, const RenderNode& node, int default_pixel_size) {
    const QString text = QString::fromStdString(node.text);
    if (text.isEmpty() && !label.text().isEmpty()) {
        // To Qt a label made without text measures as one character on one line, while one
        // whose text went is a line without width: it goes back to what a new one is, whose
        // height does not follow its width either.
        label.clear();
        QSizePolicy policy = label.sizePolicy();
        policy.setHeightForWidth(false);
        label.setSizePolicy(policy);
    } else if (text != label.text()) {
        label.setText(text);
    }
    const QString color = QString::fromStdString(node.props.text_color);
    if (color != label.color) {
        label.color = color;
        label.apply_color();
    }
    const QFont font = label_font(label, node.props, default_pixel_size);
    if (font != label.font()) {
        label.setFont(font);
        // An empty label keeps the hints of its old font.
        label.refresh_size_hint();
    }
}

}  // namespace Zintra
