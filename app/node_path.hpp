#pragma once

#include <string>

namespace Zintra {

// The part of a '/'-joined node path before its last '/', or "" at the top level.
std::string parent_path(const std::string& path);

}  // namespace Zintra
