/*
 * Makes the path segments of list item nodes. item_path_segment keeps an id as written unless it
 * holds '%' or could land below a sibling's item or separator node; then escaped_segment writes
 * its '%' and '/' escaped. parent_path cuts a path at its last '/'.
 */
#include "app/node_path.hpp"

namespace Zintra {

namespace {

std::string escaped_segment(std::string_view id) {
    std::string segment;
    segment.reserve(id.size());
    for (const char c : id) {
        // Escaping '%' as well as '/' keeps an escaped id from equalling any id written as it
        // stands.
        if (c == '%') {
            segment += "%25";
        } else if (c == '/') {
            segment += "%2F";
        } else {
            segment += c;
        }
    }
    return segment;
}

// Whether a sibling's item or separator could hold a node at the path of `id`, or at a path
// below it.
bool lies_below_a_sibling(std::string_view id, const std::set<std::string_view>& siblings,
                          ItemNesting nesting) {
    constexpr std::string_view separator_suffix = ":sep";
    // Each prefix ending just before a '/' is tested: with sibling "a", the id "a:sep/b" matches
    // its prefix "a:sep" when separators have children.
    for (std::size_t slash = id.find('/'); slash != std::string_view::npos;
         slash = id.find('/', slash + 1)) {
        const std::string_view before = id.substr(0, slash);
        if (nesting.items_have_children && siblings.count(before) != 0) {
            return true;
        }
        if (nesting.separators_have_children && before.ends_with(separator_suffix) &&
            siblings.count(before.substr(0, before.size() - separator_suffix.size())) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string parent_path(const std::string& path) {
    const auto slash = path.rfind('/');
    // "a/b/c" gives "a/b"; "a" gives "".
    if (slash == std::string::npos) {
        return {};
    }
    return path.substr(0, slash);
}

std::string item_path_segment(std::string_view id, const std::set<std::string_view>& siblings,
                              ItemNesting nesting) {
    // With sibling "a" holding children, "a/b" becomes "a%2Fb".
    if (id.find('%') != std::string_view::npos || lies_below_a_sibling(id, siblings, nesting)) {
        return escaped_segment(id);
    }
    return std::string(id);
}

}  // namespace Zintra
