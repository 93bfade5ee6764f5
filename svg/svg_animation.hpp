#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "svg/animation_track.hpp"

namespace Zintra {

// One attribute of a start tag. The value is exactly the source bytes from value_start up to
// value_end; both are 0 when the value was not written in quotes.
struct SvgAttribute {
    std::string name;
    std::string value;
    std::size_t value_start = 0;
    std::size_t value_end = 0;
};

// One element of the document, with the byte offsets that frames are spliced at.
struct SvgElement {
    std::string name;
    std::vector<SvgAttribute> attributes;  // source order, duplicates kept
    int parent = -1;                       // innermost open element at the start tag; -1 at top
    std::size_t name_end = 0;              // just after the tag name: where attributes are inserted
    std::size_t start = 0;                 // the '<' of the start tag
    std::size_t end = 0;  // just after the element's last '>'; 0 while never closed
    std::string text;     // raw character data and CDATA contents

    // The first attribute of that name, or nullptr.
    const SvgAttribute* find_attribute(std::string_view name) const;
    // The value of the first attribute of that name, or the empty text.
    std::string attribute(std::string_view name) const;
};

// The state of one SVG document: its text, its elements and the tracks read from it.
struct SvgAnimation {
    std::string source;
    std::vector<SvgElement> elements;  // in the order of their start tags
    std::vector<AnimationTrack> tracks;
    std::vector<int> removed;  // elements cut out of every frame
    bool animated = false;

    // Fills elements from source in one linear pass.
    void scan_elements();
    // Reads the start tag from the '<' at start to the '>' at gt, appends its element, pushes its
    // index on open unless self_closing, and returns gt + 1.
    std::size_t parse_start_tag(std::size_t start, std::size_t gt, bool self_closing,
                                std::vector<int>& open);

    // Reads the SMIL animation elements into tracks.
    void parse_smil();
    // The document text at t milliseconds.
    std::string render_frame(double t) const;
};

}  // namespace Zintra
