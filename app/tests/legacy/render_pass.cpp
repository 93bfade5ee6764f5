// The render pass as it was before the layer caches and the reused trees, kept only so that
// the differential test can compare the two on many inputs.
#include "app/tests/legacy/render_pass.hpp"

#include <cmath>

#include "app/tests/legacy/render_builder.hpp"
#include "style/layer.hpp"

namespace Zintra::Legacy {

namespace {

// Walks the whole tree and sets each node with a positive viewport fraction to that fraction of
// the window height, rounded: a window of 800 and a fraction of 0.25 give 200. The flag is raised
// for any such node, even where no height is written, so the caller learns that the tree depends
// on the window height.
void legacy_apply_relative_heights(RenderNode& tree, double window_height,
                            const std::map<std::string, double>& heights, bool& uses_viewport) {
    if (tree.props.height_viewport > 0) {
        uses_viewport = true;
        // An explicit height for the node's path in heights wins over the fraction, and a window
        // height of 0 or less leaves the built height as it was.
        if (window_height > 0 && !heights.count(tree.path)) {
            tree.props.height = std::round(window_height * tree.props.height_viewport);
        }
    }
    for (RenderNode& child : tree.children) {
        legacy_apply_relative_heights(child, window_height, heights, uses_viewport);
    }
}

// Copies the options and the selected value given for each combo box's path onto it; a combo box
// with no entry keeps what the builder gave it, and other kinds are only descended through.
void legacy_fill_combo_boxes(
    RenderNode& tree,
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& combo_options,
    const std::map<std::string, std::string>& combo_values) {
    if (tree.kind == static_cast<int>(NodeKind::ComboBox)) {
        if (auto it = combo_options.find(tree.path); it != combo_options.end()) {
            tree.options = it->second;
        }
        if (auto it = combo_values.find(tree.path); it != combo_values.end()) {
            tree.selected = it->second;
        }
    }
    for (RenderNode& child : tree.children) {
        legacy_fill_combo_boxes(child, combo_options, combo_values);
    }
}

// Adds the path of every check box in the tree to the caller's set, which is added to and not
// cleared here.
void legacy_collect_check_boxes(const RenderNode& tree, std::set<std::string>& check_box_paths) {
    if (tree.kind == static_cast<int>(NodeKind::CheckBox)) {
        check_box_paths.insert(tree.path);
    }
    for (const RenderNode& child : tree.children) {
        legacy_collect_check_boxes(child, check_box_paths);
    }
}

// An unknown root name gives an empty node. Otherwise the tree is built in one recursive pass and
// then walked three more times, once per post-step.
RenderNode build_tree(const ZApp& app, PassOutputs& out) {
    const Plexil::PLayer* root = app.engine.find_layer(app.root_name);
    if (!root) {
        return RenderNode();
    }
    // The root's states are the application's states in the set's iteration order.
    const std::vector<std::string> root_states(app.states.begin(), app.states.end());
    ThemeContext theme_context;
    theme_context.themes = &app.themes;
    // An active theme name with no record leaves no active theme in the context.
    if (auto it = app.themes.find(app.active_theme); it != app.themes.end()) {
        theme_context.active = &it->second;
    }
    RenderNode tree = legacy_build_render_node(
        root, app.root_name, app.texts, app.sources, app.hrefs, app.data_values, app.heights,
        app.node_states, app.hidden_nodes, root_states, out.theme_list_paths, nullptr,
        theme_context, app.lists, out.list_actions, ListBinding{}, app.mobile_icon_scale,
        app.mobile_font_scale, app.mobile_scale);
    legacy_collect_check_boxes(tree, out.check_box_paths);
    legacy_apply_relative_heights(tree, app.window_height, app.heights, out.uses_viewport_height);
    legacy_fill_combo_boxes(tree, app.combo_options, app.combo_values);
    return tree;
}

}  // namespace

// Diffs against the previous tree only when both roots have the same path. Otherwise it emits a
// Remove of the old root, if there is one, then an Insert carrying the whole new tree; a first
// pass, with no previous tree, gives the Insert alone.
PassOutputs update(const ZApp& app, std::unique_ptr<RenderNode>& previous) {
    PassOutputs out;
    RenderNode tree = build_tree(app, out);
    const bool same_root = previous && previous->path == tree.path;
    if (previous && !same_root) {
        UpdateOp remove;
        remove.kind = static_cast<int>(UpdateKind::Remove);
        remove.path = previous->path;
        out.ops.push_back(std::move(remove));
    }
    if (same_root) {
        diff_node(*previous, tree, out.ops);
    } else {
        UpdateOp insert;
        insert.kind = static_cast<int>(UpdateKind::Insert);
        insert.path = tree.path;
        insert.node = tree;
        out.ops.push_back(std::move(insert));
    }
    // The previous tree is replaced only after diff_node has read it.
    previous = std::make_unique<RenderNode>(std::move(tree));
    // Each pending text becomes a SetText op, appended after all structural ops.
    for (const auto& [path, text] : app.pending_texts) {
        UpdateOp set_text;
        set_text.kind = static_cast<int>(UpdateKind::SetText);
        set_text.path = path;
        set_text.node.text = text;
        out.ops.push_back(std::move(set_text));
    }
    return out;
}

}  // namespace Zintra::Legacy
