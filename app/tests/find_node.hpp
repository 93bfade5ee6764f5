#pragma once

#include <string>

#include "app/render_node.hpp"

namespace Zintra::testing {

// The node of a render tree at a path, or null.
inline const RenderNode* find_node(const RenderNode& tree, const std::string& path) {
    if (tree.path == path) {
        return &tree;
    }
    for (const RenderNode& child : tree.children) {
        if (const RenderNode* found = find_node(child, path)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace Zintra::testing
