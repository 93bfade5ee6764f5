/*
 * Flattens SVG path data into points appended to the caller's vector: tokens from tokenize_path
 * are read as command letters and numbers, and relative coordinates are resolved against the
 * current point. Lines add one point per step, curves add sixteen evenly spaced samples ending at
 * their end point, and Z repeats the subpath start. Reading stops quietly at the first step that
 * lacks numbers, keeping every point already added.
 */
#include "numbers/number_text.hpp"
#include "svg/animation_track.hpp"
#include "svg/path_tokens.hpp"

namespace Zintra {

namespace {

constexpr int kCurveSamples = 16;
// The step is 1/16, so sample j has t = j/16 and the sixteenth sample lands exactly on t = 1, the
// curve's end point.
constexpr double kCurveStep = 0.0625;

bool is_letter(std::string_view token) {
    const char c = token.front();
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// How many numbers one step of a command reads.
std::size_t arity(char command) {
    switch (command) {
        case 'M':
        case 'm':
        case 'L':
        case 'l':
            return 2;
        case 'H':
        case 'h':
        case 'V':
        case 'v':
            return 1;
        case 'C':
        case 'c':
            return 6;
        // The tokenizer yields only the letters handled here plus Z, and Z never reaches this
        // switch.
        default:  // 'Q', 'q'
            return 4;
    }
}

}  // namespace

void path_to_polyline(std::string_view text, std::vector<PathPoint>& points) {
    const std::vector<std::string_view> tokens = tokenize_path(text);
    PathPoint current;
    PathPoint subpath_start;
    char command = 0;
    std::size_t next = 0;
    while (next < tokens.size()) {
        if (is_letter(tokens[next])) {
            command = tokens[next][0];
            ++next;
            if (command == 'Z' || command == 'z') {
                points.push_back(subpath_start);
                current = subpath_start;
                continue;
            }
        } else if (command == 0 || command == 'Z' || command == 'z') {
            return;
        }

        double n[6] = {};
        const std::size_t count = arity(command);
        for (std::size_t k = 0; k < count; ++k) {
            // A step cut short by the end or by a letter drops its partial numbers.
            if (next >= tokens.size() || is_letter(tokens[next])) {
                return;
            }
            n[k] = leading_number(tokens[next]);
            ++next;
        }
        const bool relative = command >= 'a' && command <= 'z';
        if (relative) {
            // Coordinates come in x, y order; H and V read a single coordinate of their axis.
            if (command == 'h') {
                n[0] += current.x;
            } else if (command == 'v') {
                n[0] += current.y;
            } else {
                // Every pair is offset by the same current point, so control points of c and q are
                // relative to the step's start: from (10,5), c 1 2 3 4 5 6 gives (11,7), (13,9)
                // and (15,11).
                for (std::size_t k = 0; k + 1 < count; k += 2) {
                    n[k] += current.x;
                    n[k + 1] += current.y;
                }
            }
        }

        switch (command) {
            case 'M':
            case 'm':
                current = {n[0], n[1]};
                subpath_start = current;
                points.push_back(current);
                // Further coordinate pairs after a moveto are implicit linetos of the same case.
                command = relative ? 'l' : 'L';
                break;
            case 'L':
            case 'l':
                current = {n[0], n[1]};
                points.push_back(current);
                break;
            case 'H':
            case 'h':
                current = {n[0], current.y};
                points.push_back(current);
                break;
            case 'V':
            case 'v':
                current = {current.x, n[0]};
                points.push_back(current);
                break;
            case 'C':
            case 'c': {
                const PathPoint p0 = current;
                for (int j = 1; j <= kCurveSamples; ++j) {
                    const double t = j * kCurveStep;
                    const double s = 1 - t;
                    const double w0 = s * s * s;
                    const double w1 = 3 * s * s * t;
                    const double w2 = 3 * s * t * t;
                    const double w3 = t * t * t;
                    points.push_back({w0 * p0.x + w1 * n[0] + w2 * n[2] + w3 * n[4],
                                      w0 * p0.y + w1 * n[1] + w2 * n[3] + w3 * n[5]});
                }
                current = {n[4], n[5]};
                break;
            }
            default: {  // 'Q', 'q'
                const PathPoint p0 = current;
                for (int j = 1; j <= kCurveSamples; ++j) {
                    const double t = j * kCurveStep;
                    const double s = 1 - t;
                    points.push_back({s * s * p0.x + 2 * s * t * n[0] + t * t * n[2],
                                      s * s * p0.y + 2 * s * t * n[1] + t * t * n[3]});
                }
                current = {n[2], n[3]};
                break;
            }
        }
    }
}

}  // namespace Zintra
