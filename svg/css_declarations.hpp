#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Zintra {

// The parsed body of one CSS declaration block.
struct CssDeclarations {
    std::map<std::string, std::string> props;  // trimmed names and values; later ones win
    std::string timing_function;               // "animation-timing-function", empty when absent
};

// "name: value" pieces separated by ';'; a piece without ':' is skipped.
CssDeclarations parse_css_declarations(std::string_view text);

// The offsets of a keyframe selector such as "from, 50%, to": 0, 0.5, 1. A piece without a
// number gives 0; one whose number is not finite is left out.
std::vector<double> parse_keyframe_offsets(std::string_view selector);

}  // namespace Zintra
