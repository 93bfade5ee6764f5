/*
 * Splits a colour text into the "#rrggbb" text and opacity the SVG renderer can paint, and
 * recolours a document, or the animator's current frame when there is one, to that text.
 */
#include "desktop/widgets/svg_tint.hpp"

#include "desktop/widgets/sheet_colors.hpp"
#include "svg/recolor.hpp"
#include "svg/svg_animator.hpp"

namespace Zintra {

SvgTint parse_svg_tint(std::string_view color) {
    if (color.empty()) {
        return {};
    }
    const QColor parsed = parse_color(color);
    if (!parsed.isValid()) {
        // A colour that parse_color cannot read passes through as its own text, at full opacity.
        return {std::string(color), 1};
    }
    return {parsed.name(QColor::HexRgb).toStdString(), parsed.alphaF()};
}

QByteArray tinted_svg_frame(const std::string& svg, const SvgAnimator* animator, double elapsed_ms,
                            std::string_view tint_rgb) {
    if (animator == nullptr) {
        return QByteArray::fromStdString(recolor_svg_utf8(svg, tint_rgb));
    }
    return QByteArray::fromStdString(recolor_svg_utf8(animator->frame(elapsed_ms), tint_rgb));
}

}  // namespace Zintra
