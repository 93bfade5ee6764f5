#pragma once

#include <memory>
#include <string>

#include "svg/svg_animation.hpp"

namespace Zintra {

// The animation engine of one SVG document as the widgets see it: built once from the text, it
// answers whether the document moves and gives the complete SVG text of the frame at any time.
// It holds no playback state; time is entirely the caller's.
class SvgAnimator {
public:
    // Never fails: text that is not SVG, or SVG without animations, is simply not animated.
    explicit SvgAnimator(const std::string& svg);
    ~SvgAnimator();

    SvgAnimator(const SvgAnimator&) = delete;
    SvgAnimator& operator=(const SvgAnimator&) = delete;

    // True when at least one track follows the time.
    bool animated() const;
    // The SVG text at t milliseconds; depends only on the document and t.
    std::string frame(double t) const;

private:
    std::unique_ptr<SvgAnimation> animation_;
};

}  // namespace Zintra
