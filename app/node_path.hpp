#pragma once

#include <set>
#include <string>
#include <string_view>

namespace Zintra {

// The part of a '/'-joined node path before its last '/', or "" at the top level.
std::string parent_path(const std::string& path);

// What the items of one list or theme list can hold below them: only a template
// or separator layer with children gives its nodes descendants.
struct ItemNesting {
    bool items_have_children = false;
    bool separators_have_children = false;
};

// The path segment, and so the node name, of the item for `id` among the items of
// one list or theme list, whose ids are `siblings`. The id stands as written
// unless that could give a path that another node has: an id that begins with a
// sibling's id and '/' (or ":sep/", below that sibling's separator) would name a
// node inside that sibling when the sibling has nodes below it. Such an id is
// written with '%' as "%25" and '/' as "%2F"; so is every id holding a '%', so
// that none can equal an escaped one.
std::string item_path_segment(std::string_view id, const std::set<std::string_view>& siblings,
                              ItemNesting nesting);

}  // namespace Zintra
