/*
 * Keeps a registry of shared SvgFrames keyed by a hash of document and tint, held weakly so the
 * widgets own them. frames_for reuses a live entry or makes one whose deleter prunes the registry;
 * tick renders each moving entry at one instant and re-arms one single-shot timer. Time comes from
 * the replaceable now.
 */
#include "desktop/widgets/svg_frame_clock.hpp"

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace Zintra {

namespace {

// Different documents or tints can share a key, so frames_for still compares both before reusing
// an entry.
std::size_t frames_key(const QString& svg, const std::string& tint_rgb) {
    return static_cast<std::size_t>(qHash(svg)) ^ (std::hash<std::string>{}(tint_rgb) << 1U);
}

}  // namespace

SvgFrameClock& SvgFrameClock::instance() {
    static SvgFrameClock clock;
    return clock;
}

SvgFrameClock::SvgFrameClock() {
    monotonic_.start();
    now = [this] { return monotonic_.elapsed(); };
}

std::shared_ptr<SvgFrames> SvgFrameClock::frames_for(const QString& svg,
                                                     const std::string& tint_rgb,
                                                     std::optional<qint64> start_ms) {
    const std::size_t key = frames_key(svg, tint_rgb);
    const auto [first, last] = frames_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        std::shared_ptr<SvgFrames> shown = it->second.lock();
        if (shown && shown->tint_rgb() == tint_rgb && shown->svg() == svg) {
            return shown;
        }
    }
    const qint64 time = now();
    // The last widget to let go of the frames removes their entry.
    auto frames = std::shared_ptr<SvgFrames>(new SvgFrames(svg, tint_rgb, start_ms.value_or(time)),
                                             [key](SvgFrames* gone) {
                                                 delete gone;
                                                 SvgFrameClock::instance().forget_expired(key);
                                             });
    frames_.emplace(key, frames);
    // A start_ms taken from another tint makes the first frame land mid-animation.
    frames->render_at(static_cast<double>(time - frames->start_ms()));
    // Only a moving document arms the timer, and only when no tick is pending, so ticks never
    // double.
    if (frames->moves() && (timer_.isNull() || !timer_->isActive())) {
        arm(svg_frame_interval_ms);
    }
    return frames;
}

void SvgFrameClock::tick() {
    const qint64 started = now();
    // Strong references are gathered first, so no frames die and no deleter erases from the map
    // while it is iterated.
    std::vector<std::shared_ptr<SvgFrames>> moving;
    for (const auto& [key, entry] : frames_) {
        std::shared_ptr<SvgFrames> frames = entry.lock();
        if (frames && frames->moves()) {
            moving.push_back(std::move(frames));
        }
    }
    for (const std::shared_ptr<SvgFrames>& frames : moving) {
        frames->render_at(static_cast<double>(started - frames->start_ms()));
    }
    if (!moving.empty()) {
        arm(next_delay_ms(now() - started));
    }
}

int SvgFrameClock::next_delay_ms(qint64 cost_ms) {
    // E.g. a 4 ms tick waits 12 ms, a 10 ms tick waits 10 ms rather than 6, and a 30 ms tick waits
    // 30 ms.
    const qint64 delay = std::max<qint64>(svg_frame_interval_ms - cost_ms, cost_ms);
    return static_cast<int>(std::min<qint64>(delay, std::numeric_limits<int>::max()));
}

void SvgFrameClock::forget_expired(std::size_t key) {
    const auto [first, last] = frames_.equal_range(key);
    for (auto it = first; it != last;) {
        it = it->second.expired() ? frames_.erase(it) : std::next(it);
    }
}

void SvgFrameClock::arm(int delay_ms) {
    if (timer_.isNull()) {
        // Parented to the application object, so it is deleted with it and the QPointer then reads
        // null.
        timer_ = new QTimer(QCoreApplication::instance());
        timer_->setSingleShot(true);
        QObject::connect(timer_.data(), &QTimer::timeout, timer_.data(), [this] { tick(); });
    }
    timer_->start(delay_ms);
}

}  // namespace Zintra
