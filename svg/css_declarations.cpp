/*
 * Parses one CSS declaration block into trimmed name-value pairs, with the timing function kept
 * aside, and parses a keyframe selector into offsets from 0 to 1.
 */
#include "svg/css_declarations.hpp"

#include <optional>

#include "svg/finite_numbers.hpp"
#include "svg/svg_text.hpp"

namespace Zintra {

CssDeclarations parse_css_declarations(std::string_view text) {
    CssDeclarations declarations;
    for (const std::string& piece : split(text, ';')) {
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        // Only the first ':' divides the piece, so a value keeps any later colons.
        std::string name = trim(std::string_view(piece).substr(0, colon));
        std::string value = trim(std::string_view(piece).substr(colon + 1));
        // The timing function also goes into props; in both places the last declaration of it
        // wins.
        if (name == "animation-timing-function") {
            declarations.timing_function = value;
        }
        if (!name.empty()) {
            declarations.props[std::move(name)] = std::move(value);
        }
    }
    return declarations;
}

std::vector<double> parse_keyframe_offsets(std::string_view selector) {
    std::vector<double> offsets;
    for (std::string& piece : split(selector, ',')) {
        if (piece == "from") {
            offsets.push_back(0);
        } else if (piece == "to") {
            offsets.push_back(1);
        } else {
            // '%' is dropped wherever it stands, so "50%" reads as 50 and gives 0.5.
            std::erase(piece, '%');
            if (const std::optional<double> percent = finite_leading_number(piece)) {
                offsets.push_back(*percent / 100);
            }
        }
    }
    return offsets;
}

}  // namespace Zintra
