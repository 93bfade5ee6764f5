#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "svg/affine.hpp"

namespace Zintra {

// The effect of a track and the meaning of the value lists it samples.
enum class TrackKind : int {
    Rotate = 0,     // angle in degrees, then optionally the centre x and y
    Translate = 1,  // tx, then optionally ty
    Scale = 2,      // sx, then optionally sy
    Matrix = 3,     // a, b, c, d, e, f of an Affine
    Motion = 4,     // a fraction of the motion path's length
    Opacity = 5,    // the opacity
    Attribute = 6,  // the value of the numeric attribute named by AnimationTrack::attribute
};

// An easing curve from (0, 0) to (1, 1) with the inner control points (x1, y1) and (x2, y2);
// linear while not enabled.
struct CubicBezier {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;
    bool enabled = false;

    double ease(double u) const;
};

struct PathPoint {
    double x = 0;
    double y = 0;
};

// One animation of one element: key times with a value list each, eased segments between them.
struct AnimationTrack {
    int target = -1;
    TrackKind kind = TrackKind::Rotate;
    std::vector<double> key_times;
    std::vector<std::vector<double>> values;
    std::vector<CubicBezier> splines;  // entry i eases the segment from key i to key i + 1
    double duration_ms = 1000;
    bool repeat = true;
    bool additive = false;
    Affine base;
    std::string attribute;
    bool timed = true;
    std::vector<PathPoint> path;
    std::vector<double> path_lengths;  // entry i: polyline length from the first point to point i

    AnimationTrack() = default;

    // The progress (0 to 1) at t milliseconds.
    double progress(double t) const;
    // The value list interpolated at a progress.
    std::vector<double> sample(double progress) const;
    // Fills path_lengths from path.
    void build_path_lengths();
    // The point at a fraction of the polyline's length.
    PathPoint point_at(double fraction) const;
};

// A CSS timing function: cubic-bezier(x1, y1, x2, y2) gives an enabled curve, anything else the
// linear default.
CubicBezier parse_cubic_bezier(std::string_view text);

// Appends the polyline of SVG path data (M, L, H, V, C, Q, Z, either case) to points.
void path_to_polyline(std::string_view text, std::vector<PathPoint>& points);

}  // namespace Zintra
