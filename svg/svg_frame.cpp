#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "svg/finite_numbers.hpp"
#include "svg/svg_animation.hpp"
#include "svg/svg_format.hpp"

namespace Zintra {

namespace {

// One pending edit of the source text within one frame.
struct TextPatch {
    std::size_t pos = 0;  // byte offset in the source
    std::size_t len = 0;  // source bytes replaced; 0 for an insertion
    std::string text;     // the replacement; empty for a cut
};

// What the tracks write at one time, by element index; the last write of a kind wins.
struct FrameValues {
    std::map<int, Affine> transforms;
    std::map<int, double> opacities;
    std::map<int, std::map<std::string, double>> attributes;
};

double number_or(const std::vector<double>& numbers, std::size_t i, double fallback) {
    return i < numbers.size() ? numbers[i] : fallback;
}

// The transform of a Rotate, Translate or Scale track from its sampled numbers.
Affine basic_transform(const AnimationTrack& track, const std::vector<double>& n) {
    Affine m;
    if (track.kind == TrackKind::Rotate) {
        m = n.size() >= 3 ? rotate_about(n[0], n[1], n[2]) : rotate_about(number_or(n, 0, 0), 0, 0);
    } else if (track.kind == TrackKind::Translate) {
        m = Affine(1, 0, 0, 1, number_or(n, 0, 0), number_or(n, 1, 0));
    } else {
        const double sx = number_or(n, 0, 1);
        m = Affine(sx, 0, 0, number_or(n, 1, sx), 0, 0);
    }
    return track.additive ? multiply(track.base, m) : m;
}

// Readers drop non-finite numbers, yet finite keys can still interpolate or multiply past the
// range of a double; such a value is not written, so no frame ever carries "inf" or "nan".
void write_transform(FrameValues& values, int target, const Affine& m) {
    if (is_finite(m)) {
        values.transforms[target] = m;
    }
}

void apply_track(FrameValues& values, const AnimationTrack& track, double t) {
    const std::vector<double> n = track.sample(track.timed ? track.progress(t) : 0);
    switch (track.kind) {
        case TrackKind::Matrix:
            if (n.size() >= 6) {
                write_transform(values, track.target, Affine(n[0], n[1], n[2], n[3], n[4], n[5]));
            }
            break;
        case TrackKind::Motion: {
            const PathPoint p = track.point_at(number_or(n, 0, 0));
            write_transform(values, track.target, Affine(1, 0, 0, 1, p.x, p.y));
            break;
        }
        case TrackKind::Opacity:
            if (!n.empty() && std::isfinite(n[0])) {
                values.opacities[track.target] = n[0];
            }
            break;
        case TrackKind::Attribute:
            if (!n.empty() && std::isfinite(n[0])) {
                values.attributes[track.target][track.attribute] = n[0];
            }
            break;
        case TrackKind::Rotate:
        case TrackKind::Translate:
        case TrackKind::Scale:
            write_transform(values, track.target, basic_transform(track, n));
            break;
    }
}

// The attribute edits of one element: existing values are replaced in place, missing
// attributes are inserted together right after the tag name, in list order.
void patch_element(const SvgElement& element,
                   const std::vector<std::pair<std::string, std::string>>& edits,
                   std::vector<TextPatch>& patches) {
    std::string insertion;
    for (const auto& [name, text] : edits) {
        const SvgAttribute* attribute = element.find_attribute(name);
        if (attribute == nullptr) {
            insertion += ' ';
            insertion += name;
            insertion += "=\"";
            insertion += text;
            insertion += '"';
        } else if (attribute->value_start != 0) {
            patches.push_back(
                {attribute->value_start, attribute->value_end - attribute->value_start, text});
        }
        // An unquoted value has no position in the source, and a second attribute of the same
        // name would make the tag invalid: such an attribute is left as it is.
    }
    if (!insertion.empty()) {
        patches.push_back({element.name_end, 0, std::move(insertion)});
    }
}

}  // namespace

std::string SvgAnimation::render_frame(double t) const {
    // A time that is not finite has no place in any cycle; it shows the start.
    if (!std::isfinite(t)) {
        t = 0;
    }
    FrameValues values;
    for (const AnimationTrack& track : tracks) {
        if (track.target >= 0 && static_cast<std::size_t>(track.target) < elements.size()) {
            apply_track(values, track, t);
        }
    }

    std::vector<TextPatch> patches;
    for (int index : removed) {
        const SvgElement& element = elements[static_cast<std::size_t>(index)];
        if (element.start < element.end) {
            patches.push_back({element.start, element.end - element.start, std::string()});
        }
    }
    std::map<int, std::vector<std::pair<std::string, std::string>>> edits;
    for (const auto& [index, m] : values.transforms) {
        edits[index].emplace_back("transform", matrix_to_string(m));
    }
    for (const auto& [index, opacity] : values.opacities) {
        edits[index].emplace_back("opacity", format_svg_number(opacity));
    }
    for (const auto& [index, attributes] : values.attributes) {
        for (const auto& [name, value] : attributes) {
            edits[index].emplace_back(name, format_svg_number(value));
        }
    }
    for (const auto& [index, list] : edits) {
        patch_element(elements[static_cast<std::size_t>(index)], list, patches);
    }

    // Patches inside a part already cut or replaced (an element inside a cut element) are
    // dropped whole.
    std::stable_sort(patches.begin(), patches.end(),
                     [](const TextPatch& l, const TextPatch& r) { return l.pos < r.pos; });
    std::string out;
    out.reserve(source.size() + 64);
    std::size_t cursor = 0;
    for (const TextPatch& patch : patches) {
        if (patch.pos < cursor) {
            continue;
        }
        out.append(source, cursor, patch.pos - cursor);
        out += patch.text;
        cursor = patch.pos + patch.len;
    }
    out.append(source, cursor, std::string::npos);
    return out;
}

}  // namespace Zintra
