#include "svg/animation_track.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "svg/svg_text.hpp"

namespace Zintra {

namespace {

struct Segment {
    std::size_t index;
    double u;  // position of the value within the segment, 0 for a segment of no length
};

// The first segment i of the first n marks for which value <= mark i + 1. Only marks or a value
// that are not numbers (infinite coordinates give such lengths) can leave none, and then nothing
// is returned rather than an index past the lists.
std::optional<Segment> find_segment(const std::vector<double>& marks, std::size_t n, double value) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (value <= marks[i + 1]) {
            const double span = marks[i + 1] - marks[i];
            return Segment{i, span > 0 ? (value - marks[i]) / span : 0};
        }
    }
    return std::nullopt;
}

}  // namespace

double CubicBezier::ease(double u) const {
    if (!enabled) {
        return u;
    }
    double lo = 0;
    double hi = 1;
    double m = 0.5;
    for (int step = 0; step < 32; ++step) {
        m = (lo + hi) / 2;
        const double x = 3 * (1 - m) * (1 - m) * m * x1 + 3 * (1 - m) * m * m * x2 + m * m * m;
        if (u > x) {
            lo = m;
        } else {
            hi = m;
        }
    }
    return 3 * (1 - m) * (1 - m) * m * y1 + 3 * (1 - m) * m * m * y2 + m * m * m;
}

double AnimationTrack::progress(double t) const {
    const double d = duration_ms;
    if (d <= 0) {
        return 1;
    }
    if (repeat) {
        return std::fmod(t, d) / d;
    }
    return std::min(t / d, 1.0);
}

std::vector<double> AnimationTrack::sample(double p) const {
    if (values.empty()) {
        return {};
    }
    // Only key times that have a value list take part, so no list is ever read past its end.
    const std::size_t n = std::min(key_times.size(), values.size());
    if (n == 0) {
        return values.front();
    }
    // A progress that is not a number (from a time or duration that is not one) shows the start.
    if (std::isnan(p)) {
        p = 0;
    }
    if (p <= key_times.front()) {
        return values.front();
    }
    if (p >= key_times[n - 1]) {
        return values[n - 1];
    }
    const std::optional<Segment> segment = find_segment(key_times, n, p);
    if (!segment) {
        return values[n - 1];
    }
    const std::size_t i = segment->index;
    double u = segment->u;
    if (i < splines.size()) {
        u = splines[i].ease(u);
    }
    const std::vector<double>& from = values[i];
    const std::vector<double>& to = values[i + 1];
    std::vector<double> result(std::min(from.size(), to.size()));
    for (std::size_t j = 0; j < result.size(); ++j) {
        result[j] = from[j] + (to[j] - from[j]) * u;
    }
    return result;
}

void AnimationTrack::build_path_lengths() {
    path_lengths.assign(path.size(), 0.0);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double dx = path[i].x - path[i - 1].x;
        const double dy = path[i].y - path[i - 1].y;
        path_lengths[i] = path_lengths[i - 1] + std::sqrt(dx * dx + dy * dy);
    }
}

PathPoint AnimationTrack::point_at(double fraction) const {
    if (path.empty()) {
        return {};
    }
    // Lengths that were never built for these points count as a length of 0.
    const std::size_t n = std::min(path.size(), path_lengths.size());
    if (n < 2 || !(path_lengths[n - 1] > 0)) {
        return path.front();
    }
    // Clamped so that a fraction that is not a number counts as 0.
    if (!(fraction > 0)) {
        fraction = 0;
    } else if (fraction > 1) {
        fraction = 1;
    }
    const double target = fraction * path_lengths[n - 1];
    const std::optional<Segment> segment = find_segment(path_lengths, n, target);
    if (!segment) {
        return path[n - 1];
    }
    const std::size_t i = segment->index;
    const double u = segment->u;
    return {path[i].x + (path[i + 1].x - path[i].x) * u,
            path[i].y + (path[i + 1].y - path[i].y) * u};
}

CubicBezier parse_cubic_bezier(std::string_view text) {
    const std::size_t open = text.find('(');
    if (!text.starts_with("cubic-bezier") || open == std::string_view::npos) {
        return {};
    }
    const std::vector<double> n = parse_number_list(text.substr(open));
    if (n.size() != 4) {
        return {};
    }
    return {n[0], n[1], n[2], n[3], true};
}

}  // namespace Zintra
