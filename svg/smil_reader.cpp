/*
 * Turns the animate and animateTransform elements of a scanned document into animation tracks. For
 * each such element that has a parent, track_kind picks the kind from the element name, its type
 * and its attributeName. value_lists then reads the key values, key_times pairs them with times,
 * and key_splines pairs them with easing curves. Every element that yields a track goes into
 * removed so frames leave it out, and so does every element with fewer than two value lists.
 * Additive tracks of one target share a single base, parsed once from that target's transform
 * attribute. Elements must already be filled by scan_elements before this runs.
 */
#include "svg/smil_reader.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "svg/finite_numbers.hpp"
#include "svg/svg_animation.hpp"
#include "svg/svg_text.hpp"

namespace Zintra {

bool is_animatable_attribute(std::string_view name) {
    // The match is exact and case-sensitive, so "X" or "Stroke-width" is not animatable.
    static constexpr std::array<std::string_view, 18> kNames = {"x",
                                                                "y",
                                                                "width",
                                                                "height",
                                                                "cx",
                                                                "cy",
                                                                "r",
                                                                "rx",
                                                                "ry",
                                                                "x1",
                                                                "y1",
                                                                "x2",
                                                                "y2",
                                                                "stroke-width",
                                                                "stroke-dashoffset",
                                                                "offset",
                                                                "fill-opacity",
                                                                "stroke-opacity"};
    for (std::string_view known : kNames) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

namespace {

// The kind of track an animation element makes, or nothing for an attribute it cannot animate.
std::optional<TrackKind> track_kind(const SvgElement& element, const std::string& attribute_name) {
    // Any animateTransform becomes a transform track, and so does an animate whose attributeName
    // is transform; a missing or other type, such as "skewX", falls through to Rotate.
    if (element.name == "animateTransform" || attribute_name == "transform") {
        const std::string type = element.attribute("type");
        if (type == "scale") {
            return TrackKind::Scale;
        }
        if (type == "translate") {
            return TrackKind::Translate;
        }
        return TrackKind::Rotate;
    }
    if (attribute_name == "opacity") {
        return TrackKind::Opacity;
    }
    // Any other name, such as fill, gives no track. parse_smil then skips the element without
    // adding it to removed, so it stays in every frame.
    if (is_animatable_attribute(attribute_name)) {
        return TrackKind::Attribute;
    }
    return std::nullopt;
}

// The key value lists from "values", "from" with "to", or "from" with "by".
std::vector<std::vector<double>> value_lists(const SvgElement& element) {
    std::vector<std::vector<double>> lists;
    const std::string values = element.attribute("values");
    // A non-empty values attribute takes precedence over from, to and by. Each ';' piece becomes
    // one list, even when it holds no finite number.
    if (!values.empty()) {
        for (const std::string& piece : split(values, ';')) {
            lists.push_back(finite_number_list(piece));
        }
        return lists;
    }
    const SvgAttribute* from = element.find_attribute("from");
    // With no from attribute, nothing is read (to alone or by alone gives no lists), and
    // parse_smil marks the element removed.
    if (from == nullptr) {
        return lists;
    }
    if (element.find_attribute("to") != nullptr) {
        lists.push_back(finite_number_list(from->value));
        lists.push_back(finite_number_list(element.attribute("to")));
    } else if (const SvgAttribute* by = element.find_attribute("by"); by != nullptr) {
        std::vector<double> start = finite_number_list(from->value);
        std::vector<double> end = start;
        const std::vector<double> step = finite_number_list(by->value);
        for (std::size_t j = 0; j < end.size() && j < step.size(); ++j) {
            end[j] += step[j];
        }
        // Two huge numbers can add up to an infinity; it is dropped like one that was read.
        std::erase_if(end, [](double v) { return !std::isfinite(v); });
        lists.push_back(std::move(start));
        lists.push_back(std::move(end));
    }
    return lists;
}

// "keyTimes" when it gives one time per value list, else times spread evenly over 0 to 1.
std::vector<double> key_times(const SvgElement& element, std::size_t count) {
    std::vector<double> times;
    const std::string text = element.attribute("keyTimes");
    if (!text.empty()) {
        for (const std::string& piece : split(text, ';')) {
            if (const std::optional<double> time = finite_leading_number(piece)) {
                times.push_back(*time);
            }
        }
    }
    // When keyTimes is absent or its count differs from the number of lists, the times are spread
    // evenly; count 3 gives 0, 0.5 and 1. parse_smil only calls this with count of at least 2, so
    // count - 1 is never zero.
    if (times.size() != count) {
        times.clear();
        for (std::size_t i = 0; i < count; ++i) {
            times.push_back(static_cast<double>(i) / static_cast<double>(count - 1));
        }
    }
    return times;
}

std::vector<CubicBezier> key_splines(const SvgElement& element) {
    std::vector<CubicBezier> splines;
    const SvgAttribute* attribute = element.find_attribute("keySplines");
    // Splines are read only when calcMode is exactly "spline"; otherwise no curves are returned.
    if (attribute == nullptr || element.attribute("calcMode") != "spline") {
        return splines;
    }
    for (const std::string& piece : split(attribute->value, ';')) {
        const std::vector<double> n = finite_number_list(piece);
        CubicBezier curve;
        // A piece without exactly four numbers keeps a default CubicBezier, so every piece still
        // holds its position in the list.
        if (n.size() == 4) {
            curve = CubicBezier{n[0], n[1], n[2], n[3], true};
        }
        splines.push_back(curve);
    }
    return splines;
}

}  // namespace

void SvgAnimation::parse_smil() {
    // Many animations of one element share its transform as their additive base.
    std::unordered_map<int, Affine> bases;
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const SvgElement& element = elements[index];
        // An animation with parent -1 sits at the top level and has no target element; it is
        // skipped and is not removed.
        if ((element.name != "animate" && element.name != "animateTransform") ||
            element.parent < 0) {
            continue;
        }
        const std::optional<TrackKind> kind =
            track_kind(element, element.attribute("attributeName"));
        if (!kind) {
            continue;
        }
        const int self = static_cast<int>(index);
        std::vector<std::vector<double>> lists = value_lists(element);
        // An element with fewer than two value lists makes no track, but it is still cut from
        // frames.
        if (lists.size() < 2) {
            removed.push_back(self);
            continue;
        }

        AnimationTrack track;
        track.target = element.parent;
        track.kind = *kind;
        // Only Attribute tracks record the attribute name; the other kinds write a transform or an
        // opacity.
        if (*kind == TrackKind::Attribute) {
            track.attribute = element.attribute("attributeName");
        }
        // A missing "dur" reads as 0, so the track shows its last value.
        track.duration_ms = finite_duration_ms(element.attribute("dur")).value_or(0);
        // Only the exact text "indefinite" repeats; a numeric repeatCount reads as no repeat.
        track.repeat = element.attribute("repeatCount") == "indefinite";
        track.additive = element.attribute("additive") == "sum";
        if (track.additive) {
            // try_emplace adds an entry only the first time a target is seen, so later additive
            // tracks on the same element reuse the base parsed here.
            auto [base, fresh] = bases.try_emplace(track.target);
            if (fresh) {
                const Affine parsed =
                    parse_transform_list(elements[track.target].attribute("transform"));
                // A transform that parses to non-finite numbers is replaced by a default Affine.
                base->second = is_finite(parsed) ? parsed : Affine();
            }
            track.base = base->second;
        }
        // key_times must be computed before lists is moved into the track, because it needs the
        // list count.
        track.key_times = key_times(element, lists.size());
        track.values = std::move(lists);
        track.splines = key_splines(element);
        tracks.push_back(std::move(track));
        removed.push_back(self);
    }
}

}  // namespace Zintra
