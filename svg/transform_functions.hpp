#pragma once

#include <string_view>
#include <vector>

namespace Zintra {

// One transform function of a transform list: its name and the text between its parentheses.
struct TransformFunction {
    std::string_view name;
    std::string_view arguments;
};

// The functions matrix, translate, scale and rotate of a transform list, left to right without
// overlapping, exactly as the pattern (matrix|translate|scale|rotate)\s*\(([^)]*)\) finds them.
// A hand-written scanner: a backtracking regular-expression engine recurses per character and
// overflows the stack on long transform texts.
std::vector<TransformFunction> find_transform_functions(std::string_view text);

}  // namespace Zintra
