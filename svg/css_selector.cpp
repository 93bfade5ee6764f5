/*
 * Builds three maps from id, class and tag name to element indexes in one pass over the elements,
 * then answers a simple selector with one map lookup. Lists are filled in document order, so each
 * is ascending. select hands back references into the maps, or into one shared empty list, which
 * stay valid while the index lives.
 */
#include "svg/css_selector.hpp"

#include "svg/svg_text.hpp"

namespace Zintra {

ElementIndex::ElementIndex(const std::vector<SvgElement>& elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const int index = static_cast<int>(i);
        const SvgElement& element = elements[i];
        ids_[element.attribute("id")].push_back(index);
        names_[element.name].push_back(index);
        for (const std::string& name : split(element.attribute("class"), ' ')) {
            std::vector<int>& list = classes_[name];
            // class="b b" selects the element once.
            if (list.empty() || list.back() != index) {
                list.push_back(index);
            }
        }
    }
}

namespace {

const std::vector<int> no_elements;

}  // namespace

const std::vector<int>& ElementIndex::find(const Lists& lists, std::string_view key) {
    const auto it = lists.find(std::string(key));
    return it == lists.end() ? no_elements : it->second;
}

const std::vector<int>& ElementIndex::select(std::string_view selector) const {
    const std::string trimmed = trim(selector);
    if (trimmed.empty() || trimmed.find_first_of(" >,:") != std::string::npos) {
        return no_elements;
    }
    // rest drops the leading '#' or '.'; a tag name is looked up whole instead.
    const std::string_view rest = std::string_view(trimmed).substr(1);
    if (trimmed[0] == '#') {
        return find(ids_, rest);
    }
    if (trimmed[0] == '.') {
        return find(classes_, rest);
    }
    return find(names_, trimmed);
}

// Builds a whole index for one lookup and copies the list out, so many selectors over the same
// elements are cheaper through one shared ElementIndex.
std::vector<int> select_elements(const std::vector<SvgElement>& elements,
                                 std::string_view selector) {
    return ElementIndex(elements).select(selector);
}

}  // namespace Zintra
