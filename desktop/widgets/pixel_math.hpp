#pragma once

#include <QMargins>
#include <algorithm>
#include <cmath>

#include "app/render_props.hpp"

namespace Zintra {

// Style numbers can be anything a style file writes (1e400 reads as infinity); pixel
// arithmetic keeps them inside a range an int holds, so converting never overflows.
inline double clamp_px(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, -1.0e6, 1.0e6);
}

// The integer part of a length, as the layout truncates paddings and border widths.
inline int truncate_px(double value) {
    return static_cast<int>(clamp_px(value));
}

// The integer part of value + 0.5: the rounding the widgets use for sizes.
inline int round_px(double value) {
    return static_cast<int>(clamp_px(value + 0.5));
}

// A font pixel size: rounded and never below 1, which Qt refuses.
inline int font_pixels(double value) {
    return std::max(round_px(value), 1);
}

// The room between a box's edge and its content: each side's padding plus the border width,
// both truncated.
inline QMargins box_insets(const RenderProps& props) {
    const int border = truncate_px(props.border_width);
    return {truncate_px(props.padding_left) + border, truncate_px(props.padding_top) + border,
            truncate_px(props.padding_right) + border, truncate_px(props.padding_bottom) + border};
}

}  // namespace Zintra
