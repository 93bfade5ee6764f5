#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

#include "svg/svg_animator.hpp"

class QObject;
class QSvgRenderer;
class QTimer;

namespace Zintra {

// The animation of one SVG document shown by a widget: the animator, and while
// the document moves a frame timer and the clock its frames are taken at.
struct SvgPlayback {
    std::unique_ptr<SvgAnimator> animator;
    QTimer* timer = nullptr;  // 16 ms frame timer owned by the widget, only while animated
    QElapsedTimer clock;

    // Stops the timer and forgets the animator, for another document or none.
    void stop();
    // Stops what ran and starts on `svg`: when it moves, a timer owned by `owner`
    // calls `on_frame` every frame.
    void start(const QString& svg, QObject* owner, std::function<void()> on_frame);
    // The animation time of the frame to show now (0 for a still document).
    double elapsed_ms() const;
    // Loads into `renderer` the frame of `svg` at `elapsed_ms`, recoloured to
    // `color`; returns the tint's alpha, which the widget paints as opacity.
    double load_frame(QSvgRenderer& renderer, const QString& svg, std::string_view color,
                      double elapsed_ms) const;
};

}  // namespace Zintra
