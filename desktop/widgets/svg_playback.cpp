#include "desktop/widgets/svg_playback.hpp"

#include <QObject>
#include <QSvgRenderer>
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

double SvgPlayback::load_frame(QSvgRenderer& renderer, const QString& svg, std::string_view color,
                               double elapsed_ms) const {
    const SvgTint tint = parse_svg_tint(color);
    renderer.load(tinted_svg_frame(svg, animator.get(), elapsed_ms, tint));
    return tint.alpha;
}

}  // namespace Zintra
