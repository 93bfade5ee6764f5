/*
 * Formats numbers to six significant digits in general notation, and writes an affine transform as
 * an SVG matrix().
 */
#include "svg/svg_format.hpp"

#include "numbers/number_text.hpp"

namespace Zintra {

std::string format_svg_number(double value) {
    return format_number(value, std::chars_format::general, 6);
}

std::string matrix_to_string(const Affine& m) {
    std::string text = "matrix(";
    for (double value : {m.a, m.b, m.c, m.d, m.e, m.f}) {
        // 7 is the length of "matrix(", so a comma goes before every number except the first.
        if (text.size() > 7) {
            text += ',';
        }
        text += format_svg_number(value);
    }
    text += ')';
    return text;
}

}  // namespace Zintra
