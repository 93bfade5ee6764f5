#include "desktop/widgets/icon_widget.hpp"

#include <QPainter>
#include <utility>

#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/media_fit.hpp"

namespace Zintra {

namespace {

// Icons up to this side (in logical pixels) share the image of their frame.
constexpr int kMaxSharedSide = 256;

}  // namespace

IconWidget::IconWidget(std::string icon_name, QWidget* parent)
    : QWidget(parent), name(std::move(icon_name)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The desktop view renders once it has written the tint.
    load_icon();
}

IconWidget::~IconWidget() = default;

void IconWidget::set_icon(const std::string& icon_name) {
    if (icon_name == name) {
        return;
    }
    name = icon_name;
    load_icon();
    render();
}

void IconWidget::set_fit(const std::string& fit_text) {
    if (fit_text == fit) {
        return;
    }
    fit = fit_text;
    update();
}

void IconWidget::apply_props(const RenderProps& props) {
    set_fit(props.fit);
    const bool new_icon = props.source != name;
    const bool new_frame = new_icon || props.text_color != color || !playback.valid();
    if (new_icon) {
        name = props.source;
        load_icon();
    }
    color = props.text_color;
    if (new_frame) {
        render();
    }
    if (props.rotation != rotation) {
        rotation = props.rotation;
        update();
    }
}

void IconWidget::render() {
    playback.show(svg, color);
    update();
}

void IconWidget::render_at(double elapsed_ms) {
    playback.show(svg, color);
    playback.render_at(elapsed_ms);
}

void IconWidget::load_icon() {
    svg = load_icon_svg(name);
    if (svg.isEmpty() && !name.empty()) {
        report_missing_icon(name);
    }
    // The frames are taken once the tint is known.
    playback.stop();
}

void IconWidget::paintEvent(QPaintEvent* /*event*/) {
    if (!playback.valid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double painted_opacity = opacity * playback.tint_alpha();
    if (painted_opacity != 1) {
        painter.setOpacity(painted_opacity);
    }
    const QRectF box(rect());
    const QSizeF content(playback.default_size());
    const FitMode mode = content.isEmpty() ? FitMode::Stretch : fit_mode(FitWidget::Icon, fit);
    const QRectF target = fit_rect(content, box, mode);
    // An upright icon of icon size copies the image its frame was drawn into once for every
    // icon of that size; a turned or large one is drawn itself.
    if (rotation == 0 && width() <= kMaxSharedSide && height() <= kMaxSharedSide) {
        playback.paint_shared(painter, size(), target, devicePixelRatioF());
        return;
    }
    if (!box.contains(target)) {
        painter.setClipRect(box);
    }
    if (rotation != 0) {
        painter.translate(box.center());
        painter.rotate(rotation);
        painter.translate(-box.center());
    }
    playback.paint(painter, target);
}

}  // namespace Zintra
