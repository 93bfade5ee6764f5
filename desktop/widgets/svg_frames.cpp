#include "desktop/widgets/svg_frames.hpp"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "desktop/widgets/svg_playback.hpp"
#include "desktop/widgets/svg_sanitizer.hpp"
#include "desktop/widgets/svg_tint.hpp"

namespace Zintra {

namespace {

constexpr std::size_t kMaxRasters = 8;

// The document as Qt's reader may see it, and whether it may move: the engine reads the whole
// document, so one past the animation bound is never read by it, and one whose embedded images
// Qt's reader would decode again at every frame does not move either.
struct Readable {
    QByteArray text;
    bool may_move = false;
};

Readable readable_document(const QByteArray& utf8) {
    if (std::size_t(utf8.size()) <= max_animated_svg_bytes) {
        std::optional<SanitizedSvg> kept = sanitize_svg(utf8, SvgAnimations::Kept);
        if (!kept) {
            return {};
        }
        if (kept->embedded_image_bytes <= max_animated_svg_image_bytes) {
            return {std::move(kept->text), true};
        }
    }
    return {sanitized_svg(utf8, SvgAnimations::LeftOut).value_or(QByteArray()), false};
}

}  // namespace

SvgFrames::SvgFrames(const QString& svg, std::string tint_rgb, qint64 start_ms)
    : svg_(svg), tint_rgb_(std::move(tint_rgb)), start_ms_(start_ms) {
    Readable document = readable_document(svg.toUtf8());
    text_ = document.text.toStdString();
    if (document.may_move && !text_.empty()) {
        animator_ = std::make_unique<SvgAnimator>(text_);
        moves_ = animator_->animated();
    }
}

SvgFrames::~SvgFrames() = default;

void SvgFrames::render_at(double elapsed_ms) {
    QByteArray frame = tinted_frame(moves_ ? elapsed_ms : 0.0);
    // A frame can be many times longer than its document (each element that one CSS rule
    // matches gains a transform), so a frame past the bound stops the animation too.
    if (moves_ && static_cast<std::size_t>(frame.size()) > max_animated_svg_bytes) {
        moves_ = false;
        frame = tinted_frame(0.0);
    }
    renderer.load(frame);
    ++frames_built_;
    rasters_.clear();
    for (SvgPlayback* viewer : viewers_) {
        viewer->frame_changed();
    }
}

QByteArray SvgFrames::tinted_frame(double elapsed_ms) const {
    return tinted_svg_frame(text_, animator_ && animator_->animated() ? animator_.get() : nullptr,
                            elapsed_ms, tint_rgb_);
}

QImage SvgFrames::raster(const QSize& size, const QRectF& target, qreal device_pixel_ratio) {
    for (const Raster& made : rasters_) {
        if (made.size == size && made.target == target &&
            made.device_pixel_ratio == device_pixel_ratio) {
            return made.image;
        }
    }
    // Widgets of many sizes draw in turn; the oldest image gives way.
    if (rasters_.size() == kMaxRasters) {
        rasters_.erase(rasters_.begin());
    }
    QImage image(size * device_pixel_ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(device_pixel_ratio);
    image.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, target);
    }
    rasters_.push_back(Raster{size, target, device_pixel_ratio, std::move(image)});
    return rasters_.back().image;
}

void SvgFrames::add_viewer(SvgPlayback* viewer) {
    viewers_.push_back(viewer);
}

void SvgFrames::remove_viewer(SvgPlayback* viewer) {
    viewers_.erase(std::remove(viewers_.begin(), viewers_.end(), viewer), viewers_.end());
}

}  // namespace Zintra
