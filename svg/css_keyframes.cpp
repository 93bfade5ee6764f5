/*
 * Reads every brace-delimited rule of a style text once as a step of offsets and declarations. For
 * each property it indexes the steps that declare it, with running keyframe counts. It maps each
 * named keyframes block to the range of rules that open inside its braces. keys() builds a block's
 * sorted keys for a property on first request, caches them, and charges their keyframe count to
 * one allowance for the whole library.
 */
#include "svg/css_keyframes.hpp"

#include <algorithm>
#include <cmath>

#include "svg/finite_numbers.hpp"

namespace Zintra {

namespace {

constexpr std::array<std::string_view, 3> kPropertyNames = {"offset-distance", "transform",
                                                            "opacity"};

// Far above the keyframes of any real icon.
constexpr std::size_t kKeyframeAllowance = std::size_t{1} << 16;

// The enum's value is the index into every per-property array, from 0 to 2.
std::size_t slot(KeyframeProperty property) {
    return static_cast<std::size_t>(property);
}

// The numbers a keyframe gives for a property, or nothing when they are not finite.
std::optional<std::vector<double>> property_values(KeyframeProperty property,
                                                   const std::string& text) {
    switch (property) {
        case KeyframeProperty::OffsetDistance: {
            // Units are not interpreted: 100% and 100px both give 1.
            std::string number = text;
            std::erase(number, '%');
            const std::optional<double> distance = finite_leading_number(number);
            if (!distance) {
                return std::nullopt;
            }
            return std::vector<double>{*distance / 100};
        }
        case KeyframeProperty::Transform: {
            const Affine m = parse_transform_list(text);
            if (!is_finite(m)) {
                return std::nullopt;
            }
            return std::vector<double>{m.a, m.b, m.c, m.d, m.e, m.f};
        }
        case KeyframeProperty::Opacity: {
            const std::optional<double> opacity = finite_leading_number(text);
            if (!opacity) {
                return std::nullopt;
            }
            return std::vector<double>{*opacity};
        }
    }
    return std::nullopt;
}

// Any non-finite control coordinate gives the default linear curve instead.
CubicBezier finite_curve(const CubicBezier& curve) {
    if (std::isfinite(curve.x1) && std::isfinite(curve.y1) && std::isfinite(curve.x2) &&
        std::isfinite(curve.y2)) {
        return curve;
    }
    return CubicBezier();
}

}  // namespace

KeyframesLibrary::KeyframesLibrary(std::string_view style) : allowance_(kKeyframeAllowance) {
    // Each property's counts start at 0, so back() is always the running total of keyframes in
    // that property's declaring steps.
    for (std::vector<std::size_t>& before : keyframes_before_) {
        before.push_back(0);
    }
    const std::vector<CssRule> rules = find_css_rules(style);
    // keyframes_before[i]: the keyframes of the steps before step i.
    std::vector<std::size_t> keyframes_before(rules.size() + 1, 0);
    steps_.reserve(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        Step step{parse_keyframe_offsets(rules[i].selector), parse_css_declarations(rules[i].body)};
        for (std::size_t p = 0; p < kPropertyNames.size(); ++p) {
            if (step.declarations.props.contains(std::string(kPropertyNames[p]))) {
                steps_with_[p].push_back(i);
                // Example: if steps 0 (offsets {0}) and 2 (offsets {0.5, 1}) declare opacity,
                // steps_with_ is {0, 2} and keyframes_before_ is {0, 1, 3}.
                keyframes_before_[p].push_back(keyframes_before_[p].back() + step.offsets.size());
            }
        }
        // This counts every step and is used only to drop blocks without keyframes.
        keyframes_before[i + 1] = keyframes_before[i] + step.offsets.size();
        steps_.push_back(std::move(step));
    }

    // The steps inside a block are exactly the steps of the whole text that lie between its
    // braces: the block's braces bound runs of the text just as the text's own ends do.
    const std::vector<std::size_t> closes = matching_braces(style);
    const auto opens_before = [](const CssRule& rule, std::size_t pos) { return rule.open < pos; };
    for (const KeyframesHead& head : find_keyframes_heads(style)) {
        const std::size_t close = closes[head.open];
        if (close == std::string_view::npos) {
            continue;
        }
        // Rules come in text order, so [first, end) holds exactly the rules whose '{' lies after
        // the head's '{' and before its '}'.
        const std::size_t first = static_cast<std::size_t>(
            std::lower_bound(rules.begin(), rules.end(), head.open + 1, opens_before) -
            rules.begin());
        const std::size_t end = static_cast<std::size_t>(
            std::lower_bound(rules.begin(), rules.end(), close, opens_before) - rules.begin());
        // A block without keyframes is skipped before the insert, so it leaves an earlier block of
        // the same name in place.
        if (keyframes_before[end] == keyframes_before[first]) {
            continue;
        }
        blocks_.insert_or_assign(std::string(head.name), Block{first, end, {}});
    }
}

bool KeyframesLibrary::contains(std::string_view name) const {
    return blocks_.find(name) != blocks_.end();
}

const KeyframeKeys& KeyframesLibrary::keys(std::string_view name, KeyframeProperty property) {
    Block& block = blocks_.find(name)->second;
    std::optional<KeyframeKeys>& keys = block.keys[slot(property)];
    // Keys are built once per block and property; an empty result past the allowance is cached
    // too, so it is never retried.
    if (!keys) {
        const std::vector<std::size_t>& with = steps_with_[slot(property)];
        const std::vector<std::size_t>& before = keyframes_before_[slot(property)];
        const auto first = std::lower_bound(with.begin(), with.end(), block.first_step);
        const auto end = std::lower_bound(with.begin(), with.end(), block.end_step);
        // Prefix differences give the block's keyframes: with the example above and steps [1, 3),
        // first is index 1, end is index 2, and count is 3 - 1 = 2.
        const std::size_t count = before[static_cast<std::size_t>(end - with.begin())] -
                                  before[static_cast<std::size_t>(first - with.begin())];
        // The count includes keyframes whose values later prove non-finite and are skipped.
        if (count <= allowance_) {
            allowance_ -= count;
            keys = build_keys(block, property);
        } else {
            // The allowance is not charged here, so a smaller block asked for later can still fit.
            keys = KeyframeKeys();
        }
    }
    return *keys;
}

KeyframeKeys KeyframesLibrary::build_keys(const Block& block, KeyframeProperty property) const {
    struct Key {
        double offset;
        std::vector<double> values;
    };
    std::vector<Key> pairs;
    std::vector<CubicBezier> curves;
    const std::vector<std::size_t>& with = steps_with_[slot(property)];
    const auto first = std::lower_bound(with.begin(), with.end(), block.first_step);
    const auto end = std::lower_bound(with.begin(), with.end(), block.end_step);
    const std::string name(kPropertyNames[slot(property)]);
    for (auto it = first; it != end; ++it) {
        const Step& step = steps_[*it];
        const std::optional<std::vector<double>> values =
            property_values(property, step.declarations.props.at(name));
        if (!values) {
            continue;
        }
        // The curve comes from the step's own declaration block and is repeated for each of its
        // offsets.
        const CubicBezier curve =
            finite_curve(parse_cubic_bezier(step.declarations.timing_function));
        for (double offset : step.offsets) {
            pairs.push_back({offset, *values});
            curves.push_back(curve);
        }
    }
    // The curves keep the source order: curve i eases the i-th segment after sorting.
    if (property == KeyframeProperty::Transform) {
        // Stable sorting keeps the source order of transform keys that share an offset; other
        // properties break such ties by the first value, smallest first.
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const Key& l, const Key& r) { return l.offset < r.offset; });
    } else {
        std::stable_sort(pairs.begin(), pairs.end(), [](const Key& l, const Key& r) {
            return l.offset < r.offset || (l.offset == r.offset && l.values[0] < r.values[0]);
        });
    }
    KeyframeKeys keys;
    // With fewer than two keys there is no segment, so the keys stay empty.
    if (pairs.size() < 2) {
        return keys;
    }
    for (Key& pair : pairs) {
        keys.key_times.push_back(pair.offset);
        keys.values.push_back(std::move(pair.values));
    }
    // n keys make n - 1 segments, so the last curve is dropped.
    curves.resize(pairs.size() - 1);
    keys.splines = std::move(curves);
    return keys;
}

}  // namespace Zintra
