#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "svg/svg_animation.hpp"

namespace Zintra {

// The elements of a document by id, class and tag name, so that every rule of a style text
// selects its elements without walking the whole document.
class ElementIndex {
public:
    explicit ElementIndex(const std::vector<SvgElement>& elements);

    // The indexes, in document order, of the elements that a selector of one id ("#a"), one
    // class (".b") or one tag name ("rect") selects. A selector with a blank, '>', ',' or ':'
    // (combinators, lists, pseudo-classes) selects nothing, and so do compound ones (rect.b)
    // and the universal selector, which name no element.
    // The list lives as long as the index: a style text of many rules over many elements
    // would otherwise copy a whole list per rule.
    const std::vector<int>& select(std::string_view selector) const;

private:
    using Lists = std::unordered_map<std::string, std::vector<int>>;
    static const std::vector<int>& find(const Lists& lists, std::string_view key);

    Lists ids_;  // an element without an id is listed under the empty id
    Lists classes_;
    Lists names_;
};

// ElementIndex::select over the elements, for a single selector.
std::vector<int> select_elements(const std::vector<SvgElement>& elements,
                                 std::string_view selector);

}  // namespace Zintra
