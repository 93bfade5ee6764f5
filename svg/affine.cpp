/*
 * Turns an SVG transform list into one affine matrix. find_transform_functions splits the text
 * into named functions, function_matrix maps each name and its parsed numbers to a matrix, and
 * parse_transform_list multiplies these left to right onto an identity. For example,
 * "translate(10) scale(2)" maps x to 2x + 10.
 */
#include "svg/affine.hpp"

#include <cmath>
#include <numbers>

#include "svg/svg_text.hpp"
#include "svg/transform_functions.hpp"

namespace Zintra {

Affine multiply(const Affine& m1, const Affine& m2) {
    return Affine(m1.a * m2.a + m1.c * m2.b, m1.b * m2.a + m1.d * m2.b, m1.a * m2.c + m1.c * m2.d,
                  m1.b * m2.c + m1.d * m2.d, m1.a * m2.e + m1.c * m2.f + m1.e,
                  m1.b * m2.e + m1.d * m2.f + m1.f);
}

// Computed as translate(cx, cy) · rotate · translate(-cx, -cy). At 90° about (1, 0), cos is 0 and
// sin is 1, so e = 1 and f = -1, and the centre (1, 0) maps to itself.
Affine rotate_about(double degrees, double cx, double cy) {
    const double r = degrees * std::numbers::pi / 180.0;
    const double k = std::cos(r);
    const double s = std::sin(r);
    return Affine(k, s, -s, k, (s * cy - k * cx) + cx, (-k * cy - s * cx) + cy);
}

namespace {

Affine function_matrix(std::string_view name, const std::vector<double>& n) {
    if (name == "matrix") {
        // A matrix with fewer than six numbers is the identity.
        return n.size() >= 6 ? Affine(n[0], n[1], n[2], n[3], n[4], n[5]) : Affine();
    }
    // Any other function with no numbers is the identity; any name other than these three is read
    // as a rotation.
    if (n.empty()) {
        return Affine();
    }
    if (name == "translate") {
        return Affine(1, 0, 0, 1, n[0], n.size() > 1 ? n[1] : 0.0);
    }
    if (name == "scale") {
        return Affine(n[0], 0, 0, n.size() > 1 ? n[1] : n[0], 0, 0);
    }
    // rotate: a centre needs both coordinates; a lone second number is ignored.
    return n.size() >= 3 ? rotate_about(n[0], n[1], n[2]) : rotate_about(n[0], 0, 0);
}

}  // namespace

Affine parse_transform_list(std::string_view text) {
    Affine result;
    for (const TransformFunction& function : find_transform_functions(text)) {
        result =
            multiply(result, function_matrix(function.name, parse_number_list(function.arguments)));
    }
    return result;
}

}  // namespace Zintra
