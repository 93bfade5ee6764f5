#pragma once

#include <string_view>

namespace Zintra {

// A 2x3 affine matrix in SVG order: rows (a, c, e) and (b, d, f), then (0, 0, 1).
struct Affine {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    Affine() = default;
    Affine(double a_, double b_, double c_, double d_, double e_, double f_)
        : a(a_), b(b_), c(c_), d(d_), e(e_), f(f_) {}
};

// The product m1 * m2: m2 applies to a point first.
Affine multiply(const Affine& m1, const Affine& m2);

// The rotation by degrees about the point (cx, cy).
Affine rotate_about(double degrees, double cx, double cy);

// The matrix of an SVG transform list; the first transform listed is the outermost.
Affine parse_transform_list(std::string_view text);

}  // namespace Zintra
