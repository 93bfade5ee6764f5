#pragma once

#include <string_view>

namespace Zintra {

// True for the attributes that an animate element may animate as plain numbers (x, y, width,
// height, cx, cy, r, rx, ry, x1, y1, x2, y2, stroke-width, stroke-dashoffset, offset,
// fill-opacity, stroke-opacity). "opacity" and "transform" have track kinds of their own.
// SvgAnimation::parse_smil is the reader itself.
bool is_animatable_attribute(std::string_view name);

}  // namespace Zintra
