#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace Zintra {

class SvgAnimator;

// A tint split into what the SVG renderer can paint: Qt SVG draws an
// eight-digit "#aarrggbb" fill or an rgba() fill as black, so the colour goes
// into the document as "#rrggbb" and its alpha becomes the painter's opacity.
struct SvgTint {
    std::string rgb;  // "#rrggbb", the text itself when it is no colour, empty for none
    double alpha = 1;
};

SvgTint parse_svg_tint(std::string_view color);

// The document's frame at the animation time (the UTF-8 document itself without an
// animator), recoloured to the tint's "#rrggbb" text, as UTF-8 for QSvgRenderer::load.
QByteArray tinted_svg_frame(const std::string& svg, const SvgAnimator* animator, double elapsed_ms,
                            std::string_view tint_rgb);

}  // namespace Zintra
