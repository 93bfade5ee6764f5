#pragma once

#include <string>

#include "svg/affine.hpp"

namespace Zintra {

// The number as "%.6g" prints it in the "C" locale, whatever the process locale is.
std::string format_svg_number(double value);

// "matrix(a,b,c,d,e,f)" with every number formatted by format_svg_number.
std::string matrix_to_string(const Affine& m);

}  // namespace Zintra
