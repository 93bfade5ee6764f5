#include "desktop/widgets/icon_widget.hpp"

#include <QPainter>
#include <utility>

#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/media_fit.hpp"

namespace Zintra {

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
    const bool new_frame = new_icon || props.text_color != color || !renderer.isValid();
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
    render_at(playback.elapsed_ms());
}

void IconWidget::render_at(double elapsed_ms) {
    tint_alpha_ = playback.load_frame(renderer, svg, color, elapsed_ms);
    update();
}

void IconWidget::load_icon() {
    svg = load_icon_svg(name);
    if (svg.isEmpty()) {
        playback.stop();
    } else {
        playback.start(svg, this, [this] { render(); });
    }
}

void IconWidget::paintEvent(QPaintEvent* /*event*/) {
    if (!renderer.isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double painted_opacity = opacity * tint_alpha_;
    if (painted_opacity != 1) {
        painter.setOpacity(painted_opacity);
    }
    const QRectF box(rect());
    const QSizeF content(renderer.defaultSize());
    const FitMode mode = content.isEmpty() ? FitMode::Stretch : fit_mode(FitWidget::Icon, fit);
    const QRectF target = fit_rect(content, box, mode);
    if (!box.contains(target)) {
        painter.setClipRect(box);
    }
    if (rotation != 0) {
        painter.translate(box.center());
        painter.rotate(rotation);
        painter.translate(-box.center());
    }
    renderer.render(&painter, target);
}

}  // namespace Zintra
