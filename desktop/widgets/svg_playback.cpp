#include "desktop/widgets/svg_playback.hpp"

#include <QObject>
#include <QTimer>
#include <utility>

#include "desktop/widgets/svg_tint.hpp"

namespace Zintra {

void SvgPlayback::stop() {
    if (timer != nullptr) {
        timer->stop();
        timer->deleteLater();
        timer = nullptr;
    }
    animator.reset();
    clock.invalidate();
}

void SvgPlayback::start(const QString& svg, QObject* owner, std::function<void()> on_frame) {
    stop();
    animator = std::make_unique<SvgAnimator>(svg.toStdString());
    if (animator->animated()) {
        clock.start();
        timer = new QTimer(owner);
        timer->setInterval(svg_frame_interval_ms);
        QObject::connect(timer, &QTimer::timeout, owner, std::move(on_frame));
        timer->start();
    }
}

double SvgPlayback::elapsed_ms() const {
    return clock.isValid() ? static_cast<double>(clock.elapsed()) : 0.0;
}

}  // namespace Zintra
