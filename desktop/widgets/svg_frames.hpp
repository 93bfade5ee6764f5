#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QSvgRenderer>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "svg/svg_animator.hpp"

namespace Zintra {

class SvgPlayback;

// The period of an animated SVG's frames.
inline constexpr int svg_frame_interval_ms = 16;

// Every frame of an animated document is built, recoloured and parsed whole, so its cost grows
// with the document's size and the frame's. A document or a frame longer than this (in UTF-8
// bytes) is shown still, at its first frame; real animated icons carry a few kilobytes.
inline constexpr std::size_t max_animated_svg_bytes = std::size_t{256} * 1024;
// Qt's reader decodes a document's embedded raster images each time it reads the document, so
// one that embeds more than this many bytes of pixels (4 a pixel) is shown still too.
inline constexpr qint64 max_animated_svg_image_bytes = qint64{4} * 1024 * 1024;

// The frames of one SVG document in one tint, shared by every widget that shows them at the
// same time: each frame is built, recoloured and parsed once, however many widgets show it.
class SvgFrames {
public:
    // Takes the document as Qt's SVG reader may see it (nothing, when it is refused) and builds
    // the animator for one within the animation bound; the first frame is left to render_at.
    SvgFrames(const QString& svg, std::string tint_rgb, qint64 start_ms);
    ~SvgFrames();

    SvgFrames(const SvgFrames&) = delete;
    SvgFrames& operator=(const SvgFrames&) = delete;

    const QString& svg() const { return svg_; }
    const std::string& tint_rgb() const { return tint_rgb_; }
    // The frame clock's time at the animation's frame 0.
    qint64 start_ms() const { return start_ms_; }
    // True when later frames differ from the first, so the frame clock advances them.
    bool moves() const { return moves_; }
    // The animation engine, built only for a document within the animation bound; else null.
    const SvgAnimator* animator() const { return animator_.get(); }
    // How many frames were built, recoloured and parsed so far.
    int frames_built() const { return frames_built_; }

    // Builds, recolours and parses the frame at that animation time (the first frame for a
    // still document) and asks every widget that shows it to repaint.
    void render_at(double elapsed_ms);

    // The current frame drawn into a transparent image of a widget's size (logical pixels at
    // that device pixel ratio) with the SVG in `target`: drawn once per frame for all widgets of
    // that size and fit, so each of them only copies it.
    QImage raster(const QSize& size, const QRectF& target, qreal device_pixel_ratio);

    void add_viewer(SvgPlayback* viewer);
    void remove_viewer(SvgPlayback* viewer);

    QSvgRenderer renderer;  // holds the current frame for every viewer

private:
    struct Raster {
        QSize size;
        QRectF target;
        qreal device_pixel_ratio;
        QImage image;
    };

    QByteArray tinted_frame(double elapsed_ms) const;

    QString svg_;
    std::string tint_rgb_;
    qint64 start_ms_;
    std::string text_;                       // the sanitized document, UTF-8
    std::unique_ptr<SvgAnimator> animator_;  // only for a document that may move
    bool moves_ = false;
    int frames_built_ = 0;
    std::vector<SvgPlayback*> viewers_;
    std::vector<Raster> rasters_;  // of the current frame, a few widget sizes at most
};

}  // namespace Zintra
