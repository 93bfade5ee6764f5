#pragma once

namespace Zintra {

// The main window's size and minimum size.
struct WindowGeometry {
    int width = 1000;
    int height = 700;
    int min_width = 360;
    int min_height = 240;
};

// The largest window side the program asks for: far beyond any screen, small
// enough that a grab of the window fits in memory.
inline constexpr int max_window_side = 16384;

// The geometry for a requested size: each side clamped to 0..max_window_side,
// the minimum min(side, 360) by min(side, 240), never below 1 by 1.
WindowGeometry window_geometry(int width, int height);

// window_geometry of ZINTRA_WIDTH and ZINTRA_HEIGHT (1000 and 700 when unset).
WindowGeometry window_geometry_from_env();

}  // namespace Zintra
