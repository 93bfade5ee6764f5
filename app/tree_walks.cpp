/*
 * Finishes a render tree by node path: viewport fractions become pixel heights, combo boxes get
 * their options and selected values, and the paths of check boxes are gathered into a set.
 */
#include "app/tree_walks.hpp"

#include <cmath>

namespace Zintra {

void apply_relative_heights(RenderNode& tree, double window_height,
                            const std::map<std::string, double>& heights, bool& uses_viewport) {
    // uses_viewport is set for every node with a viewport fraction, even when no height is
    // written, so the caller knows a later height change needs a new pass. A height of 0 leaves
    // the built height, and so does an explicit entry in heights. With a window 800 high and a
    // fraction of 0.25 the height becomes 200.
    if (tree.props.height_viewport > 0) {
        uses_viewport = true;
        if (window_height > 0 && !heights.count(tree.path)) {
            tree.props.height = std::round(window_height * tree.props.height_viewport);
        }
    }
    for (RenderNode& child : tree.children) {
        apply_relative_heights(child, window_height, heights, uses_viewport);
    }
}

void fill_combo_boxes(
    RenderNode& tree,
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& combo_options,
    const std::map<std::string, std::string>& combo_values) {
    // Only combo boxes take these, and a path missing from either map keeps what the builder gave.
    if (tree.kind == static_cast<int>(NodeKind::ComboBox)) {
        if (auto it = combo_options.find(tree.path); it != combo_options.end()) {
            tree.options = it->second;
        }
        if (auto it = combo_values.find(tree.path); it != combo_values.end()) {
            tree.selected = it->second;
        }
    }
    for (RenderNode& child : tree.children) {
        fill_combo_boxes(child, combo_options, combo_values);
    }
}

void collect_check_boxes(const RenderNode& tree, std::set<std::string>& check_box_paths) {
    if (tree.kind == static_cast<int>(NodeKind::CheckBox)) {
        check_box_paths.insert(tree.path);
    }
    for (const RenderNode& child : tree.children) {
        collect_check_boxes(child, check_box_paths);
    }
}

}  // namespace Zintra
