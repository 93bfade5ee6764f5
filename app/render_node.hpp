#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/render_props.hpp"

namespace Zintra {

struct ThemeRecord;

// One node of the render tree. A node owns its whole subtree; copying it copies the subtree.
struct RenderNode {
    int kind = static_cast<int>(NodeKind::Box);
    std::string name;
    std::string path;
    std::string text;
    RenderProps props;
    std::vector<std::pair<std::string, std::string>> options;  // (value, label) of a Combo Box
    std::string selected;
    std::vector<RenderNode> children;
};

// The list-item context handed down the builder: the entry a node belongs to.
struct ListBinding {
    const std::map<std::string, std::string>* fields = nullptr;  // null outside any list item
    std::string list;
    std::string id;
};

// A Button's list action, recorded per path by every render pass for the click routing.
struct ListAction {
    std::string list;
    std::string id;  // "" for an action outside a list item
    std::string action;
};

// The builder's view of the theme store.
struct ThemeContext {
    const std::map<std::string, ThemeRecord>* themes = nullptr;
    const ThemeRecord* active = nullptr;  // the record under the active key, or null
};

}  // namespace Zintra
