#include "app/render_props.hpp"

#include <tuple>

namespace Zintra {

namespace {

// Every field but font_family, visible, shrink, height_viewport, text and bind.
auto compared_fields(const RenderProps& p) {
    return std::tie(p.fill, p.fill_is_gradient, p.border_fill, p.border_is_gradient, p.border_width,
                    p.radius_top_left, p.radius_top_right, p.radius_bottom_left,
                    p.radius_bottom_right, p.margin_left, p.margin_top, p.margin_right,
                    p.margin_bottom, p.padding_left, p.padding_top, p.padding_right,
                    p.padding_bottom, p.text_color, p.code_background, p.font_size, p.font_weight,
                    p.collapsed, p.direction, p.spacing, p.align, p.justify, p.scroll, p.grow,
                    p.width, p.height, p.max_width, p.aspect_ratio, p.offset_y, p.offset_x,
                    p.rotation, p.opacity, p.placeholder, p.secret, p.multiline, p.read_only,
                    p.wrap, p.source, p.media_source, p.fit, p.autoplay, p.loop, p.muted,
                    p.controls, p.data, p.intent, p.overlay, p.href, p.tag, p.anchor);
}

}  // namespace

bool RenderProps::operator==(const RenderProps& other) const {
    return compared_fields(*this) == compared_fields(other);
}

}  // namespace Zintra
