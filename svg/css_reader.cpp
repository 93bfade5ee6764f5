#include "svg/css_reader.hpp"

#include <optional>
#include <string>

#include "svg/css_keyframes.hpp"
#include "svg/css_scan.hpp"
#include "svg/finite_numbers.hpp"
#include "svg/svg_text.hpp"

namespace Zintra {

namespace {

// Every rule copies its keyframes into one track per element it selects, so CSS tracks can
// grow with the product of rules, elements and keyframes. Past this many keys and path points
// in all, further CSS tracks are left out: a hostile document cannot exhaust memory or make
// frames slow, and real icons stay far below it.
constexpr std::size_t kMaxCssTrackEntries = std::size_t{1} << 16;

// The style text of one document, all its style elements together. Scanning keeps a few words
// per byte; real icons carry a few kilobytes, and a document beyond this reads as not animated.
constexpr std::size_t kMaxStyleText = std::size_t{1} << 20;

class TrackBudget {
public:
    bool take(std::size_t entries) {
        if (entries > left_) {
            return false;
        }
        left_ -= entries;
        return true;
    }

private:
    std::size_t left_ = kMaxCssTrackEntries;
};

const std::string* declared(const CssDeclarations& declarations, const char* name) {
    const auto it = declarations.props.find(name);
    return it == declarations.props.end() ? nullptr : &it->second;
}

struct AnimationSettings {
    std::string name;
    double duration_ms = 1000;
    bool repeat = false;
};

AnimationSettings animation_settings(const CssDeclarations& declarations,
                                     const KeyframesLibrary& library) {
    AnimationSettings settings;
    if (const std::string* name = declared(declarations, "animation-name")) {
        settings.name = *name;
    }
    bool duration_set = false;
    if (const std::string* duration = declared(declarations, "animation-duration")) {
        if (const std::optional<double> ms = finite_duration_ms(*duration)) {
            settings.duration_ms = *ms;
            duration_set = true;
        }
    }
    if (const std::string* count = declared(declarations, "animation-iteration-count")) {
        settings.repeat = *count == "infinite";
    }
    const std::string* shorthand = declared(declarations, "animation");
    if (shorthand == nullptr) {
        shorthand = declared(declarations, "-webkit-animation");
    }
    if (shorthand == nullptr) {
        return settings;
    }
    for (const std::string& token : split(*shorthand, ' ')) {
        if (token == "infinite") {
            settings.repeat = true;
        }
        if (library.contains(token)) {
            settings.name = token;
        } else if (!duration_set && is_time_token(token)) {
            // Only the first time counts: the second one of "2s 1s" is the delay.
            if (const std::optional<double> ms = finite_duration_ms(token)) {
                settings.duration_ms = *ms;
                duration_set = true;
            }
        }
    }
    return settings;
}

// The polyline of "offset-path: path('...')".
std::vector<PathPoint> motion_path(const CssDeclarations& declarations) {
    std::vector<PathPoint> points;
    const std::string* offset_path = declared(declarations, "offset-path");
    if (offset_path == nullptr) {
        return points;
    }
    const std::size_t open = offset_path->find('(');
    const std::size_t close = offset_path->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open) {
        return points;
    }
    std::string data = trim(std::string_view(*offset_path).substr(open + 1, close - open - 1));
    if (data.size() > 1 && (data.front() == '\'' || data.front() == '"')) {
        data = data.substr(1, data.size() - 2);
    }
    path_to_polyline(data, points);
    return points;
}

// "transform" about "transform-origin" (only its first two numbers; keywords give (0, 0)).
std::optional<Affine> static_transform(const CssDeclarations& declarations) {
    const std::string* transform = declared(declarations, "transform");
    if (transform == nullptr) {
        return std::nullopt;
    }
    double ox = 0;
    double oy = 0;
    if (const std::string* origin = declared(declarations, "transform-origin")) {
        const std::vector<double> numbers = finite_number_list(*origin);
        if (numbers.size() >= 2) {
            ox = numbers[0];
            oy = numbers[1];
        }
    }
    const Affine m =
        multiply(multiply(Affine(1, 0, 0, 1, ox, oy), parse_transform_list(*transform)),
                 Affine(1, 0, 0, 1, -ox, -oy));
    if (!is_finite(m)) {
        return std::nullopt;
    }
    return m;
}

// One copy of the track that build makes, holding that many keys and path points, for every
// target, as far as the budget lasts; nothing is built once it is spent.
template <typename Build>
void append_for_targets(SvgAnimation& animation, std::size_t entries,
                        const std::vector<int>& targets, TrackBudget& budget, Build build) {
    std::optional<AnimationTrack> track;
    for (int target : targets) {
        if (!budget.take(entries)) {
            return;
        }
        if (!track) {
            track = build();
        }
        track->target = target;
        animation.tracks.push_back(*track);
    }
}

AnimationTrack keyframe_track(TrackKind kind, const AnimationSettings& settings,
                              const KeyframeKeys& keys) {
    AnimationTrack track;
    track.kind = kind;
    track.duration_ms = settings.duration_ms;
    track.repeat = settings.repeat;
    track.key_times = keys.key_times;
    track.values = keys.values;
    track.splines = keys.splines;
    return track;
}

}  // namespace

void parse_css_animations(SvgAnimation& animation) {
    std::string style;
    for (std::size_t i = 0; i < animation.elements.size(); ++i) {
        if (animation.elements[i].name == "style") {
            style += animation.elements[i].text;
            style += '\n';
            animation.removed.push_back(static_cast<int>(i));
        }
    }
    if (trim(style).empty()) {
        return;
    }
    if (style.size() > kMaxStyleText) {
        animation.tracks.clear();
        return;
    }

    KeyframesLibrary library(style);
    const std::string rules = cut_keyframes_blocks(style);
    const ElementIndex index(animation.elements);
    TrackBudget budget;
    for (const CssRule& rule : find_css_rules(rules)) {
        // Only a rule that can make a track selects its elements.
        const CssDeclarations declarations = parse_css_declarations(rule.body);
        const AnimationSettings settings = animation_settings(declarations, library);
        const std::optional<Affine> m = static_transform(declarations);
        const bool keyed = !settings.name.empty() && library.contains(settings.name);
        if (!m && !keyed) {
            continue;
        }
        const std::vector<int>& targets = index.select(rule.selector);
        if (targets.empty()) {
            continue;
        }
        const std::vector<PathPoint> path = motion_path(declarations);

        if (m) {
            append_for_targets(animation, 2, targets, budget, [&m] {
                AnimationTrack track;
                track.kind = TrackKind::Matrix;
                track.timed = false;
                track.key_times = {0, 1};
                track.values = {{m->a, m->b, m->c, m->d, m->e, m->f},
                                {m->a, m->b, m->c, m->d, m->e, m->f}};
                return track;
            });
        }
        if (!keyed) {
            continue;
        }
        if (!path.empty()) {
            const KeyframeKeys& keys =
                library.keys(settings.name, KeyframeProperty::OffsetDistance);
            if (!keys.key_times.empty()) {
                append_for_targets(
                    animation, keys.key_times.size() + path.size(), targets, budget, [&] {
                        AnimationTrack track = keyframe_track(TrackKind::Motion, settings, keys);
                        track.path = path;
                        track.build_path_lengths();
                        return track;
                    });
            }
        }
        for (const auto& keyed : {std::pair{KeyframeProperty::Transform, TrackKind::Matrix},
                                  std::pair{KeyframeProperty::Opacity, TrackKind::Opacity}}) {
            const KeyframeKeys& keys = library.keys(settings.name, keyed.first);
            if (!keys.key_times.empty()) {
                append_for_targets(animation, keys.key_times.size(), targets, budget,
                                   [&] { return keyframe_track(keyed.second, settings, keys); });
            }
        }
    }
}

}  // namespace Zintra
