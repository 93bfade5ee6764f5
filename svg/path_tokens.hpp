#pragma once

#include <string_view>
#include <vector>

namespace Zintra {

// The tokens of SVG path data: every command letter of M, L, H, V, C, Q and Z (either case) and
// every number, exactly the matches of ([MmLlHhVvCcQqZz])|(-?\d*\.?\d+(?:[eE][-+]?\d+)?) taken
// left to right; everything between them is skipped. Each token is a view into the text.
// A hand-written scanner: a backtracking regular-expression engine recurses per character and
// overflows the stack on long path data.
std::vector<std::string_view> tokenize_path(std::string_view text);

}  // namespace Zintra
