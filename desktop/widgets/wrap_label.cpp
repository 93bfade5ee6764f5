#include "desktop/widgets/wrap_label.hpp"

#include <QColor>
#include <QFontMetrics>
#include <QStyle>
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

WrapLabel* make_label(const RenderNode& node, int default_pixel_size) {
    auto* label = new WrapLabel(QString::fromStdString(node.text));
    label->color = QString::fromStdString(node.props.text_color);
    label->apply_color();
    QFont font = label->font();
    font.setPixelSize(font_pixel_size(node.props.font_size, default_pixel_size));
    font.setWeight(font_weight(node.props.font_weight));
    set_font_family(font, node.props.font_family);
    label->setFont(font);
    return label;
}

}  // namespace Zintra
