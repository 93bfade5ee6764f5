/*
 * Holds one widget's handle on shared SvgFrames: show gets frames from the clock and registers as
 * a viewer, stop unregisters and releases them, and painting uses the shared renderer or its
 * rasters while a parsable frame is held.
 */
#include "desktop/widgets/svg_playback.hpp"

#include <QPainter>
#include <optional>
#include <utility>

#include "desktop/widgets/svg_frame_clock.hpp"
#include "desktop/widgets/svg_tint.hpp"

namespace Zintra {

SvgPlayback::SvgPlayback(std::function<void()> on_frame) : on_frame_(std::move(on_frame)) {}

SvgPlayback::~SvgPlayback() {
    stop();
}

void SvgPlayback::show(const QString& svg, std::string_view color) {
    if (svg.isEmpty()) {
        stop();
        return;
    }
    const SvgTint tint = parse_svg_tint(color);
    tint_alpha_ = tint.alpha;
    // Only the rgb part decides sharing; an alpha change alone keeps the frames and changes the
    // opacity.
    if (frames && frames->tint_rgb() == tint.rgb && frames->svg() == svg) {
        return;
    }
    // Another tint of the same document goes on from the same moment of its animation.
    std::optional<qint64> start_ms;
    if (frames && frames->svg() == svg) {
        start_ms = frames->start_ms();
    }
    std::shared_ptr<SvgFrames> next = SvgFrameClock::instance().frames_for(svg, tint.rgb, start_ms);
    // Unregisters from the old frames before the new ones take their place, so the old ones stop
    // calling this widget.
    stop();
    frames = std::move(next);
    frames->add_viewer(this);
}

void SvgPlayback::stop() {
    if (frames) {
        frames->remove_viewer(this);
        frames.reset();
    }
}

void SvgPlayback::render_at(double elapsed_ms) {
    if (frames) {
        frames->render_at(elapsed_ms);
    }
}

bool SvgPlayback::valid() const {
    return frames && frames->renderer.isValid();
}

QSize SvgPlayback::default_size() const {
    return valid() ? frames->renderer.defaultSize() : QSize();
}

void SvgPlayback::paint(QPainter& painter, const QRectF& target) const {
    if (valid()) {
        frames->renderer.render(&painter, target);
    }
}

void SvgPlayback::paint_shared(QPainter& painter, const QSize& widget_size, const QRectF& target,
                               qreal device_pixel_ratio) const {
    if (valid()) {
        // Drawn at the painter's origin: the raster already spans the whole widget, with the SVG
        // at target.
        painter.drawImage(QPointF(), frames->raster(widget_size, target, device_pixel_ratio));
    }
}

}  // namespace Zintra
