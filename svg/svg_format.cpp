#include "svg/svg_format.hpp"

#include <array>
#include <charconv>

namespace Zintra {

std::string format_svg_number(double value) {
    // to_chars with the general format and a precision is defined as printf's "%.*g" in the
    // "C" locale, and it never looks at the process locale.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 6);
    return std::string(buffer.data(), result.ptr);
}

std::string matrix_to_string(const Affine& m) {
    std::string text = "matrix(";
    for (double value : {m.a, m.b, m.c, m.d, m.e, m.f}) {
        if (text.size() > 7) {
            text += ',';
        }
        text += format_svg_number(value);
    }
    text += ')';
    return text;
}

}  // namespace Zintra
