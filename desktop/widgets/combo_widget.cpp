#include "desktop/widgets/combo_widget.hpp"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/render_props.hpp"
#include "desktop/widgets/fonts.hpp"
#include "desktop/widgets/painting.hpp"
#include "desktop/widgets/pixel_math.hpp"
#include "desktop/widgets/sheet_colors.hpp"

namespace Zintra {

namespace {

// The room at the right that the painted chevron takes.
int chevron_room(double font_px) {
    return round_px(font_px * 1.2);
}

// The popup list gets its own background only for a solid fill that can be seen; over a
// gradient or a transparent fill Qt's default popup stays readable.
QColor popup_background(const RenderProps& props) {
    if (props.fill.empty() || props.fill_is_gradient) {
        return {};
    }
    const QColor fill = parse_color(props.fill);
    return fill.isValid() && fill.alpha() != 0 ? fill : QColor();
}

QString combo_sheet(const RenderProps& props) {
    const QString color_part = color_declaration(parse_color(props.text_color));
    QString sheet = QStringLiteral("QComboBox { background: transparent; border: none;") +
                    color_part +
                    QStringLiteral(" } QComboBox::drop-down { border: none; width: 0px; }");
    const QColor background = popup_background(props);
    if (!background.isValid()) {
        return sheet;
    }
    const bool own_border = !props.border_fill.empty() && !props.border_is_gradient;
    const QColor border = parse_color(own_border ? props.border_fill : props.text_color);
    sheet += QStringLiteral(" QComboBox QAbstractItemView { background: ") +
             sheet_color(background) + QLatin1Char(';');
    if (border.isValid()) {
        sheet += QStringLiteral(" border: 1px solid ") + sheet_color(border) + QLatin1Char(';');
    }
    return sheet + color_part + QStringLiteral(" }");
}

}  // namespace

ComboWidget::ComboWidget() {
    combo = new QComboBox(this);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setCursor(Qt::PointingHandCursor);
    combo->installEventFilter(this);
    // activated comes from the user only, never from setCurrentIndex.
    connect(combo, &QComboBox::activated, this, [this](int index) {
        if (select_callback && index >= 0) {
            select_callback(combo->itemData(index, Qt::UserRole).toString().toStdString());
        }
    });
}

void ComboWidget::apply(const RenderProps& props, const Options& new_options,
                        const std::string& selected) {
    insets = box_insets(props);
    combo->setStyleSheet(combo_sheet(props));
    color = QString::fromStdString(props.text_color);
    font_px = props.font_size > 0 ? props.font_size : 14;
    QFont font = combo->font();
    font.setPixelSize(font_pixels(font_px));
    set_font_family(font, props.font_family);
    combo->setFont(font);

    // Rebuilding an unchanged list would throw away the user's current item.
    if (new_options != options) {
        options = new_options;
        combo->clear();
        for (const auto& [option_value, option_label] : options) {
            combo->addItem(QString::fromStdString(option_label),
                           QString::fromStdString(option_value));
        }
    }
    const int index = combo->findData(QString::fromStdString(selected), Qt::UserRole,
                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0 && index != combo->currentIndex()) {
        combo->setCurrentIndex(index);
    }
    layout_children();
}

QRect ComboWidget::combo_rect() const {
    return {insets.left(), insets.top(),
            std::max(width() - insets.right() - insets.left() - chevron_room(font_px), 0),
            std::max(height() - insets.bottom() - insets.top(), 0)};
}

void ComboWidget::layout_children() {
    combo->setGeometry(combo_rect());
    combo->view()->setMinimumWidth(width());
}

bool ComboWidget::event(QEvent* event) {
    // The combo box asks its parent to lay out again when its hint changes (new items, a new
    // font); the widget's own hint follows it, so the widget's layout must hear of it.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return ZBoxWidget::event(event);
}

bool ComboWidget::eventFilter(QObject* watched, QEvent* event) {
    // Adjusting to its contents, the combo box resizes itself to its hint some time after its
    // items change; it keeps the widget's box whatever resized it.
    if (watched == combo && event->type() == QEvent::Resize && combo->geometry() != combo_rect()) {
        layout_children();
    }
    return ZBoxWidget::eventFilter(watched, event);
}

QSize ComboWidget::sizeHint() const {
    // The chevron's room is added so that the combo box keeps its own hinted width.
    const QSize hint = combo->sizeHint();
    return {hint.width() + insets.left() + insets.right() + chevron_room(font_px),
            hint.height() + insets.top() + insets.bottom()};
}

QSize ComboWidget::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void ComboWidget::mousePressEvent(QMouseEvent* event) {
    combo->showPopup();
    event->accept();
}

void ComboWidget::paintEvent(QPaintEvent* event) {
    ZBoxWidget::paintEvent(event);
    QColor chevron = parse_color(color.toStdString());
    if (!chevron.isValid()) {
        chevron = palette().color(QPalette::WindowText);
    }
    chevron.setAlphaF(0.5);

    QPainter painter(this);
    prepare_box_painter(painter, opacity);
    painter.setPen(
        QPen(chevron, std::max(font_px / 9, 1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double arm = font_px * 0.22;
    const double cx = (width() - insets.right()) - 0.5 * chevron_room(font_px);
    const double cy = height() * 0.5;
    const QPointF points[] = {
        {cx - arm, cy - arm / 2}, {cx, cy + arm / 2}, {cx + arm, cy - arm / 2}};
    painter.drawPolyline(points, 3);
}

void ComboWidget::resizeEvent(QResizeEvent* event) {
    ZBoxWidget::resizeEvent(event);  // also runs resize_callback
    layout_children();
}

void ComboWidget::showEvent(QShowEvent* event) {
    ZBoxWidget::showEvent(event);
    // Qt tells a parent without a layout of its child's new hint only while the parent is
    // visible: a font the combo box took before the widget showed reaches the layout now.
    updateGeometry();
}

}  // namespace Zintra
