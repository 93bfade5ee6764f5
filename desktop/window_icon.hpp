#pragma once

#include <QIcon>
#include <array>
#include <string>
#include <vector>

namespace Zintra {

// The square sizes of the window icon, in the order they are added.
inline constexpr std::array<int, 7> window_icon_sizes = {16, 24, 32, 48, 64, 128, 256};

// The first existing "<dir>/<file name>" over the icon directories in order, or "".
std::string find_icon_file(const std::vector<std::string>& icon_dirs, const std::string& file_name);

// The SVG text of the named icon from the process-wide icon directories, as
// UTF-8, or "" when there is none.
std::string icon_svg_text(const std::string& icon_name);

// The window icon for a logo: a name ending in ".png" (any letter case) is an
// image file in the icon directories, scaled to each size; any other name is an
// SVG icon rendered at each size. Empty when the logo is missing or unreadable.
QIcon build_window_icon(const std::vector<std::string>& icon_dirs, const std::string& logo);

}  // namespace Zintra
