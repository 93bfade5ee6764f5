/*
 * Builds an SvgAnimation in a fixed order: scan the text, read the SMIL tracks, then the CSS
 * animations. The document counts as animated when any track is timed. Frames are delegated to
 * render_frame.
 */
#include "svg/svg_animator.hpp"

#include <algorithm>

#include "svg/css_reader.hpp"

namespace Zintra {

SvgAnimator::SvgAnimator(const std::string& svg) : animation_(std::make_unique<SvgAnimation>()) {
    animation_->source = svg;
    animation_->scan_elements();
    animation_->parse_smil();
    parse_css_animations(*animation_);
    animation_->animated = std::any_of(animation_->tracks.begin(), animation_->tracks.end(),
                                       [](const AnimationTrack& track) { return track.timed; });
}

SvgAnimator::~SvgAnimator() = default;

bool SvgAnimator::animated() const {
    return animation_->animated;
}

std::string SvgAnimator::frame(double t) const {
    return animation_->render_frame(t);
}

}  // namespace Zintra
