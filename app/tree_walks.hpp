#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/render_node.hpp"

namespace Zintra {

// Tree walks that finish a freshly built tree, each node before its children.
void apply_relative_heights(RenderNode& tree, double window_height,
                            const std::map<std::string, double>& heights, bool& uses_viewport);
void fill_combo_boxes(
    RenderNode& tree,
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& combo_options,
    const std::map<std::string, std::string>& combo_values);
void collect_check_boxes(const RenderNode& tree, std::set<std::string>& check_box_paths);

}  // namespace Zintra
