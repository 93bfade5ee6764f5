#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/render_node.hpp"

namespace Plexil {
class PLayer;
}

namespace Zintra {

struct ListEntry;

// Builds into `node` the node of one style layer object and, recursively, its subtree: kind and
// props from the style, then the application's data by path, the "Bind" tags, list and
// theme-list expansion. Records theme-list items and list-action Buttons as it goes. `node` may
// hold an older tree, whose storage is reused; nothing of its content stays.
void build_render_node(RenderNode& node, const Plexil::PLayer* layer, const std::string& path,
                       const std::map<std::string, std::string>& texts,
                       const std::map<std::string, std::string>& sources,
                       const std::map<std::string, std::string>& hrefs,
                       const std::map<std::string, std::string>& data_values,
                       const std::map<std::string, double>& heights,
                       const std::map<std::string, std::set<std::string>>& node_states,
                       const std::set<std::string>& hidden_nodes,
                       const std::vector<std::string>& states,
                       std::map<std::string, std::string>& theme_list_paths,
                       const ThemeRecord* item_theme, const ThemeContext& themes,
                       const std::map<std::string, std::vector<ListEntry>>& lists,
                       std::map<std::string, ListAction>& list_actions, const ListBinding& binding,
                       double mobile_icon_scale, double mobile_font_scale, double mobile_scale);

// Sets the text colour of every Text and Icon node of the subtree.
void set_text_color(RenderNode& node, const std::string& color);

// The ';'-separated tags of a "Bind" value, trimmed, empty ones dropped.
std::vector<std::string> split_trimmed(const std::string& text);

}  // namespace Zintra
