/*
 * Computes the main window's size and minimum size from a requested size or from the environment.
 */
#include "desktop/window_geometry.hpp"

#include <algorithm>

#include "desktop/env_values.hpp"

namespace Zintra {

namespace {

constexpr int default_width = 1000;
constexpr int default_height = 700;
constexpr int min_width_cap = 360;
constexpr int min_height_cap = 240;

}  // namespace

WindowGeometry window_geometry(int width, int height) {
    WindowGeometry geometry;
    geometry.width = std::clamp(width, 0, max_window_side);
    geometry.height = std::clamp(height, 0, max_window_side);
    // For example a width of 200 gives a minimum of 200, 5000 gives 360, and 0 keeps the width 0
    // with a minimum of 1.
    geometry.min_width = std::max(std::min(geometry.width, min_width_cap), 1);
    geometry.min_height = std::max(std::min(geometry.height, min_height_cap), 1);
    return geometry;
}

WindowGeometry window_geometry_from_env() {
    return window_geometry(env_int("ZINTRA_WIDTH", default_width),
                           env_int("ZINTRA_HEIGHT", default_height));
}

}  // namespace Zintra
