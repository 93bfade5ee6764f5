#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

#include "desktop/widgets/svg_frames.hpp"

class QPainter;

namespace Zintra {

// What one widget shows of an SVG document: the frames it shares with every widget that shows
// the same document in the same tint, and the tint's alpha, which the widget paints as opacity.
class SvgPlayback {
public:
    // `on_frame` repaints the widget whenever the shared frames change.
    explicit SvgPlayback(std::function<void()> on_frame);
    ~SvgPlayback();

    SvgPlayback(const SvgPlayback&) = delete;
    SvgPlayback& operator=(const SvgPlayback&) = delete;

    // Shows `svg` recoloured to `color`; the same document and tint keep what is shown. An
    // empty document shows nothing.
    void show(const QString& svg, std::string_view color);
    // Shows nothing any more.
    void stop();
    // Builds the shown frames at that animation time: the clock's seam for tests.
    void render_at(double elapsed_ms);

    // Whether a frame is shown that the renderer could parse.
    bool valid() const;
    // The SVG's default size, empty while nothing valid is shown.
    QSize default_size() const;
    // Paints the frame into `target`, in the painter's own coordinates.
    void paint(QPainter& painter, const QRectF& target) const;
    // Paints the frame as a widget of that size shows it with the SVG in `target`, from the
    // image that every widget of that size and fit shares.
    void paint_shared(QPainter& painter, const QSize& widget_size, const QRectF& target,
                      qreal device_pixel_ratio) const;
    double tint_alpha() const { return tint_alpha_; }

    // Called by the shared frames after each new frame.
    void frame_changed() const { on_frame_(); }

    std::shared_ptr<SvgFrames> frames;  // null while nothing is shown

private:
    std::function<void()> on_frame_;
    double tint_alpha_ = 1;
};

}  // namespace Zintra
