#pragma once

#include "svg/css_declarations.hpp"
#include "svg/css_selector.hpp"
#include "svg/svg_animation.hpp"

namespace Zintra {

// Reads the CSS of the document's style elements: keyframes animating "transform", "opacity"
// and "offset-distance" along an "offset-path", selected by rules of one id, class or tag name,
// and static "transform" declarations with "transform-origin". Its tracks follow the SMIL ones,
// rule by rule: static transform, motion, keyframe transform, opacity, so that where two write
// an element's transform the later wins. Every style element is cut out of the frames.
void parse_css_animations(SvgAnimation& animation);

}  // namespace Zintra
