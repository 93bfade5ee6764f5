#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svg/animation_track.hpp"
#include "svg/css_declarations.hpp"
#include "svg/css_scan.hpp"

namespace Zintra {

// The properties that keyframes animate.
enum class KeyframeProperty : int { OffsetDistance = 0, Transform = 1, Opacity = 2 };

// The keys of one property over one keyframes block, sorted, ready to go into a track: empty
// when fewer than two keyframes give the property.
struct KeyframeKeys {
    std::vector<double> key_times;
    std::vector<std::vector<double>> values;
    std::vector<CubicBezier> splines;  // the curves of the first n - 1 contributing keyframes
};

// The keyframes blocks of a style text by name; of two blocks with one name the later wins, and
// a block without any keyframe is not kept.
//
// A block holds every keyframe step between its braces, nested blocks' steps included. Steps are
// read once for the whole text and a block refers to a range of them, so nested blocks cost no
// more than flat ones; the keys of a property are built for a block only when a rule asks, and
// only while the keys built for the document stay within a fixed allowance, since nested
// blocks could otherwise make the keys built grow with the square of the text.
class KeyframesLibrary {
public:
    // The text must outlive the library.
    explicit KeyframesLibrary(std::string_view style);

    bool contains(std::string_view name) const;
    // The keys of one property of the named block (which the library must contain); empty
    // past the allowance.
    const KeyframeKeys& keys(std::string_view name, KeyframeProperty property);

private:
    struct Step {
        std::vector<double> offsets;
        CssDeclarations declarations;
    };
    struct Block {
        std::size_t first_step = 0;
        std::size_t end_step = 0;
        std::array<std::optional<KeyframeKeys>, 3> keys;
    };

    KeyframeKeys build_keys(const Block& block, KeyframeProperty property) const;

    std::vector<Step> steps_;
    // For each property, the indexes of the steps that declare it, ascending, and the number of
    // keyframes of the steps before each of them (one entry more).
    std::array<std::vector<std::size_t>, 3> steps_with_;
    std::array<std::vector<std::size_t>, 3> keyframes_before_;
    std::size_t allowance_;
    std::map<std::string, Block, std::less<>> blocks_;
};

}  // namespace Zintra
