#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "desktop/widgets/svg_frames.hpp"

namespace Zintra {

// The one clock of every animated SVG on the GUI thread. It hands widgets the frames that others
// already show of the same document in the same tint, and advances every moving document once
// per tick from one timer. The next tick is armed only after a tick has ended, so a slow tick
// delays the next one instead of piling ticks up, and input is served in between.
class SvgFrameClock {
public:
    static SvgFrameClock& instance();

    SvgFrameClock();
    SvgFrameClock(const SvgFrameClock&) = delete;
    SvgFrameClock& operator=(const SvgFrameClock&) = delete;

    // The frames of `svg` in that tint that other widgets show now; otherwise new ones, with
    // their first frame built, whose frame 0 lies at `start_ms` (or now).
    std::shared_ptr<SvgFrames> frames_for(const QString& svg, const std::string& tint_rgb,
                                          std::optional<qint64> start_ms);

    // Builds the current frame of every moving document once, then arms the next tick.
    void tick();

    // The timer of the next tick; null or inactive while nothing moves. Benchmarks stop it to
    // drive the ticks themselves.
    QTimer* pending_tick() const { return timer_.data(); }

    // The wait after a tick that took `cost_ms`: the rest of the frame period, and never less
    // than the tick itself took, so building frames keeps at most half of the GUI thread. The
    // repaints a tick asks for run after it, in that wait, and are not counted.
    static int next_delay_ms(qint64 cost_ms);

    // Milliseconds on a monotonic clock; tests replace it to drive the animations' time.
    std::function<qint64()> now;

    // Drops the entries of frames that no widget shows any more.
    void forget_expired(std::size_t key);

private:
    void arm(int delay_ms);

    QElapsedTimer monotonic_;
    std::unordered_multimap<std::size_t, std::weak_ptr<SvgFrames>> frames_;
    QPointer<QTimer> timer_;
};

}  // namespace Zintra
