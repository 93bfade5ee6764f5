// ZApp's render pass: the tree built from the styles, finished by the tree walks, and the
// patches that turn the last tree into it.

#include <iostream>

#include "app/render_builder.hpp"
#include "app/tree_diff.hpp"
#include "app/tree_walks.hpp"
#include "app/zapp.hpp"
#include "style/layer.hpp"

namespace Zintra {

namespace {

// Without a root layer object the window shows nothing, which tells nothing of why.
void report_missing_root(const std::string& root_name) {
    if (root_name.empty()) {
        std::cerr << "update: The root view name is empty, so the window shows nothing.\n";
    } else {
        std::cerr << "update: No layer named `" << root_name
                  << "` for the root view, so the window shows nothing.\n";
    }
}

}  // namespace

RenderNode ZApp::build_tree() {
    RenderNode tree;
    build_tree_into(tree);
    return tree;
}

void ZApp::build_tree_into(RenderNode& tree) {
    const Plexil::PLayer* root = engine.find_layer(root_name);
    if (!root) {
        if (reported_missing_root != root_name) {
            report_missing_root(root_name);
            reported_missing_root = root_name;
        }
        tree = RenderNode();
        return;
    }
    reported_missing_root.reset();
    const std::vector<std::string> root_states(states.begin(), states.end());
    theme_list_paths.clear();
    list_actions.clear();

    ThemeContext theme_context;
    theme_context.themes = &themes;
    if (auto it = themes.find(active_theme); it != themes.end()) {
        theme_context.active = &it->second;
    }

    build_render_node(tree, root, root_name, texts, sources, hrefs, data_values, heights,
                      node_states, hidden_nodes, root_states, theme_list_paths, nullptr,
                      theme_context, lists, list_actions, ListBinding{}, mobile_icon_scale,
                      mobile_font_scale, mobile_scale);

    check_box_paths.clear();
    collect_check_boxes(tree, check_box_paths);
    uses_viewport_height = false;
    apply_relative_heights(tree, window_height, heights, uses_viewport_height);
    fill_combo_boxes(tree, combo_options, combo_values);
}

std::vector<UpdateOp> ZApp::update() {
    // Built into the tree before the previous one: a pass then mostly rewrites texts and lists
    // of the size they already have instead of allocating a whole tree and freeing another.
    std::unique_ptr<RenderNode> tree =
        spare_tree ? std::move(spare_tree) : std::make_unique<RenderNode>();
    build_tree_into(*tree);
    std::vector<UpdateOp> ops;

    // A root at another path than the view's (a new root name, or the default node the first
    // pass made) is not a node the view could update: the old tree goes and the new one comes.
    const bool same_root = previous_tree && previous_tree->path == tree->path;
    if (previous_tree && !same_root) {
        UpdateOp remove;
        remove.kind = static_cast<int>(UpdateKind::Remove);
        remove.path = previous_tree->path;
        ops.push_back(std::move(remove));
    }
    if (same_root) {
        diff_node(*previous_tree, *tree, ops);
    } else {
        UpdateOp insert;
        insert.kind = static_cast<int>(UpdateKind::Insert);
        insert.path = tree->path;
        insert.node = *tree;
        ops.push_back(std::move(insert));
    }
    spare_tree = std::move(previous_tree);
    previous_tree = std::move(tree);

    for (const auto& [path, text] : pending_texts) {
        UpdateOp set_text;
        set_text.kind = static_cast<int>(UpdateKind::SetText);
        set_text.path = path;
        set_text.node.text = text;
        ops.push_back(std::move(set_text));
    }
    pending_texts.clear();
    return ops;
}

}  // namespace Zintra
