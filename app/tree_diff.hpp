#pragma once

#include <string>
#include <vector>

#include "app/render_node.hpp"

namespace Zintra {

// The kind of a patch operation, held as an int in UpdateOp::kind.
enum class UpdateKind : int {
    Insert = 0,   // a node with its whole subtree is added under a parent, at a position
    Remove = 1,   // the node at a path is taken away with its whole subtree
    Update = 2,   // the node's own content changed; its children come in their own operations
    Replace = 3,  // the node changed its kind and is replaced by a new subtree
    SetText = 4,  // an editor's text is forced to a value
};

// One patch operation of a render pass; the desktop view applies them in order.
struct UpdateOp {
    int kind = static_cast<int>(UpdateKind::Insert);
    std::string path;
    std::string parent;  // the parent's path, for Insert and Replace
    int index = 0;       // the position among the parent's children, for Insert and Replace
    RenderNode node;
};

// Appends the operations that turn `old_node` into `new_node`. `parent` and `index` are the
// new node's parent path and position, carried by a Replace.
void diff_node(const RenderNode& old_node, const RenderNode& new_node, std::vector<UpdateOp>& ops,
               const std::string& parent = {}, int index = 0);

// The node's own content: text, options, selected value and props (not kind, name, path or
// children).
bool same_content(const RenderNode& a, const RenderNode& b);

}  // namespace Zintra
