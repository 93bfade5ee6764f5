#include "svg/transform_functions.hpp"

#include <array>

#include "svg/ascii.hpp"

namespace Zintra {

std::vector<TransformFunction> find_transform_functions(std::string_view text) {
    // The names share no prefix, so at most one can match at a position, as in the alternation.
    static constexpr std::array<std::string_view, 4> kNames = {"matrix", "translate", "scale",
                                                               "rotate"};
    std::vector<TransformFunction> functions;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string_view name;
        for (std::string_view candidate : kNames) {
            if (text.substr(pos).starts_with(candidate)) {
                name = candidate;
                break;
            }
        }
        if (name.empty()) {
            ++pos;
            continue;
        }
        std::size_t open = pos + name.size();
        while (open < text.size() && is_ascii_space(text[open])) {
            ++open;
        }
        if (open >= text.size() || text[open] != '(') {
            ++pos;
            continue;
        }
        const std::size_t close = text.find(')', open + 1);
        if (close == std::string_view::npos) {
            // Every later match would need a ')' after this '(' as well.
            break;
        }
        functions.push_back(
            {text.substr(pos, name.size()), text.substr(open + 1, close - open - 1)});
        pos = close + 1;
    }
    return functions;
}

}  // namespace Zintra
