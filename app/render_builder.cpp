#include "app/render_builder.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "app/list_entry.hpp"
#include "app/node_path.hpp"
#include "app/style_resolution.hpp"
#include "app/theme_record.hpp"
#include "numbers/number_text.hpp"
#include "style/layer.hpp"

namespace Zintra {

namespace {

using Plexil::PLayer;
using States = std::vector<std::string>;
using TextMap = std::map<std::string, std::string>;

bool is_kind(const RenderNode& node, NodeKind kind) {
    return node.kind == static_cast<int>(kind);
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A flag-like field value: empty, "0" and "false" (exactly) are unset, anything else is set.
bool is_set(const std::string& value) {
    return !value.empty() && value != "0" && value != "false";
}

// The number a bound field holds, read like strtod; empty when none can be read or it is not
// a finite double, so that the tag leaves the style's value.
std::optional<double> bound_number(const std::string& value) {
    const NumberRead number = read_number(value);
    if (number.length == 0 || number.out_of_range || !std::isfinite(number.value)) {
        return std::nullopt;
    }
    return number.value;
}

// Everything of one pass that every node of the tree reads or writes the same way.
struct BuildContext {
    const TextMap& texts;
    const TextMap& sources;
    const TextMap& hrefs;
    const TextMap& data_values;
    const std::map<std::string, double>& heights;
    const std::map<std::string, std::set<std::string>>& node_states;
    const std::set<std::string>& hidden_nodes;
    TextMap& theme_list_paths;
    const ThemeContext& themes;
    const std::map<std::string, std::vector<ListEntry>>& lists;
    std::map<std::string, ListAction>& list_actions;
    double icon_scale;
    double font_scale;
    double scale;
};

// The children of one node as they are built into it. A node may be a reused node of an older
// tree: its children are rebuilt in place, keeping their storage, and those left over go when
// the node is done.
class ChildSlots {
public:
    // Children before `first` are kept as they are.
    explicit ChildSlots(std::vector<RenderNode>& children, std::size_t first = 0)
        : children_(children), used_(first) {}
    ChildSlots(const ChildSlots&) = delete;
    ChildSlots& operator=(const ChildSlots&) = delete;
    ~ChildSlots() {
        children_.erase(children_.begin() + static_cast<long>(used_), children_.end());
    }

    void reserve(std::size_t count) { children_.reserve(count); }
    RenderNode& next() {
        return used_ < children_.size() ? children_[used_++] : (++used_, children_.emplace_back());
    }
    // Gives back the node that next() handed out last.
    void drop_last() { --used_; }

private:
    std::vector<RenderNode>& children_;
    std::size_t used_;
};

void build_node(const BuildContext& context, const PLayer* layer, const std::string& path,
                const States& inherited, const ThemeRecord* item_theme, const ListBinding& binding,
                RenderNode& node);

// Builds the next child node, where it stays; the children are built in their place rather
// than moved there, a node being a large record.
RenderNode& build_child(const BuildContext& context, ChildSlots& children, const PLayer* layer,
                        const std::string& path, const States& states,
                        const ThemeRecord* item_theme, const ListBinding& binding) {
    RenderNode& child = children.next();
    build_node(context, layer, path, states, item_theme, binding, child);
    return child;
}

// As build_child, keeping the child only when it is visible; null when it was dropped.
RenderNode* build_visible_child(const BuildContext& context, ChildSlots& children,
                                const PLayer* layer, const std::string& path, const States& states,
                                const ThemeRecord* item_theme, const ListBinding& binding) {
    RenderNode& child = build_child(context, children, layer, path, states, item_theme, binding);
    if (!child.props.visible) {
        children.drop_last();
        return nullptr;
    }
    return &child;
}

// Appends the states of "State:" tags whose field is set; true when any was appended.
bool add_bound_states(const std::string& bind, const ListBinding& binding, States& states) {
    if (!binding.fields) {
        return false;
    }
    bool added = false;
    for (const std::string& tag : split_trimmed(bind)) {
        if (!starts_with(tag, "State:")) {
            continue;
        }
        const std::string rest = tag.substr(6);
        const std::size_t colon = rest.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const auto field = binding.fields->find(rest.substr(colon + 1));
        if (field != binding.fields->end() && is_set(field->second)) {
            states.push_back(rest.substr(0, colon));
            added = true;
        }
    }
    return added;
}

void apply_path_data(RenderNode& node, const BuildContext& context) {
    if (auto it = context.texts.find(node.path); it != context.texts.end()) {
        node.text = it->second;
    }
    if (is_kind(node, NodeKind::Markdown) && context.themes.active) {
        node.props.code_background = context.themes.active->string_value("Secondary");
    }
    if (auto it = context.sources.find(node.path); it != context.sources.end()) {
        node.props.media_source = it->second;
    }
    if (auto it = context.hrefs.find(node.path); it != context.hrefs.end()) {
        node.props.href = it->second;
    }
    if (auto it = context.data_values.find(node.path); it != context.data_values.end()) {
        node.props.data = it->second;
    }
    if (auto it = context.heights.find(node.path); it != context.heights.end()) {
        node.props.height = it->second;
    }
}

void apply_field_tag(RenderNode& node, const std::string* value) {
    const bool found = value != nullptr;
    if (is_kind(node, NodeKind::Image) || is_kind(node, NodeKind::Video)) {
        node.props.media_source = found ? *value : std::string();
        node.props.visible = !node.props.media_source.empty();
    } else if (is_kind(node, NodeKind::Icon)) {
        if (found && !value->empty()) {
            node.props.source = *value;
        }
    } else if (found) {
        node.text = *value;
    } else {
        node.props.visible = false;
    }
}

// A bound number goes into its field only when the field accepts it.
void apply_number_tag(const std::string* value, double& field, bool accept_zero) {
    if (!value || value->empty()) {
        return;
    }
    const std::optional<double> number = bound_number(*value);
    if (number && (*number > 0 || (accept_zero && *number == 0))) {
        field = *number;
    }
}

void apply_data_tags(RenderNode& node, const ThemeRecord* item_theme, const ThemeContext& themes,
                     const ListBinding& binding) {
    for (const std::string& tag : split_trimmed(node.props.bind)) {
        if (tag == "ActiveThemeName" || tag == "ActiveThemePublisher") {
            if (themes.active) {
                node.text =
                    tag == "ActiveThemeName" ? themes.active->name : themes.active->publisher;
            }
            continue;
        }
        if (tag == "ThemeName" || tag == "ThemePublisher") {
            if (item_theme) {
                node.text = tag == "ThemeName" ? item_theme->name : item_theme->publisher;
            }
            continue;
        }
        const std::size_t colon = tag.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string prefix = tag.substr(0, colon + 1);
        const std::string* value = nullptr;
        if (binding.fields) {
            if (auto it = binding.fields->find(tag.substr(colon + 1));
                it != binding.fields->end()) {
                value = &it->second;
            }
        }
        if (prefix == "Field:") {
            apply_field_tag(node, value);
            continue;
        }
        if (!binding.fields) {
            continue;
        }
        RenderProps& p = node.props;
        if (prefix == "Href:") {
            if (value && !value->empty()) {
                p.href = *value;
            }
        } else if (prefix == "MaxWidth:") {
            apply_number_tag(value, p.max_width, false);
        } else if (prefix == "Aspect:") {
            apply_number_tag(value, p.aspect_ratio, false);
        } else if (prefix == "Indent:") {
            apply_number_tag(value, p.margin_left, false);
        } else if (prefix == "Grow:") {
            apply_number_tag(value, p.grow, true);
        } else if (prefix == "Placeholder:") {
            if (value && !value->empty()) {
                p.placeholder = *value;
            }
        } else if (prefix == "Opacity:") {
            p.opacity = value && is_set(*value) ? 1 : 0;
        }
    }
}

// "list:" followed by an action inside a list item, or by an action, ':' and the list name
// outside one.
void record_list_action(const RenderNode& node, const ListBinding& binding,
                        std::map<std::string, ListAction>& list_actions) {
    if (!is_kind(node, NodeKind::Button) || !starts_with(node.props.intent, "list:")) {
        return;
    }
    const std::string rest = node.props.intent.substr(5);
    if (!binding.list.empty()) {
        list_actions[node.path] = ListAction{binding.list, binding.id, rest};
        return;
    }
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        list_actions[node.path] = ListAction{rest.substr(colon + 1), "", rest.substr(0, colon)};
    }
}

void expand_list_items(const BuildContext& context, const PLayer* layer, const std::string& path,
                       ChildSlots& children, const States& states, const std::string& list_name) {
    const std::vector<const PLayer*>& templates = non_detail_children(layer);
    if (templates.empty()) {
        return;
    }
    const PLayer* separator = templates.size() > 1 ? templates[1] : nullptr;
    const auto list = context.lists.find(list_name);
    if (list == context.lists.end()) {
        return;
    }

    // Sibling names make node paths, so an id met again would give two nodes one path, which
    // the view can neither tell apart nor remove both of: the first entry of an id wins.
    std::vector<const ListEntry*> entries;
    std::set<std::string_view> ids;
    for (const ListEntry& entry : list->second) {
        if (ids.insert(entry.id).second) {
            entries.push_back(&entry);
        }
    }

    children.reserve(separator ? 2 * entries.size() : entries.size());
    const ItemNesting nesting{!non_detail_children(templates[0]).empty(),
                              separator && !non_detail_children(separator).empty()};
    const std::string prefix = path + "/";
    States edge_states;  // the states of the first or the last item
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ListEntry& entry = *entries[i];
        const bool first = i == 0;
        const bool last = i + 1 == entries.size();
        if (first || last) {
            edge_states = states;
            if (first) {
                edge_states.push_back("First");
            }
            if (last) {
                edge_states.push_back("Last");
            }
        }
        // Handlers get the id as written; only the path and name may differ from it.
        std::string segment = item_path_segment(entry.id, ids, nesting);
        build_child(context, children, templates[0], prefix + segment,
                    first || last ? edge_states : states, nullptr,
                    ListBinding{&entry.fields, list_name, entry.id})
            .name = segment;

        if (separator && !last && !ids.count(entry.id + ":sep")) {
            std::string separator_name = std::move(segment) + ":sep";
            if (RenderNode* built = build_visible_child(
                    context, children, separator, prefix + separator_name, states, nullptr, {})) {
                built->name = std::move(separator_name);
            }
        }
    }
}

// The outline of a theme-list item shows which theme is active. Children are laid out inside
// the border and the padding, so the outline takes the room it adds over the style's border out
// of the padding: every item keeps the size and the content place its style gives, whichever is
// active.
void set_item_outline(RenderProps& p, std::string fill, double width) {
    const double added = std::trunc(width) - std::trunc(p.border_width);
    for (double* padding : {&p.padding_left, &p.padding_top, &p.padding_right, &p.padding_bottom}) {
        *padding = std::max(*padding - added, 0.0);
    }
    p.border_fill = std::move(fill);
    p.border_width = width;
    p.border_is_gradient = false;
}

void expand_theme_items(const BuildContext& context, const PLayer* layer, const std::string& path,
                        ChildSlots& children, const States& states) {
    const std::vector<const PLayer*>& templates = non_detail_children(layer);
    if (templates.empty() || !context.themes.themes) {
        return;
    }
    const ThemeRecord* active = context.themes.active;
    const std::string active_key = active ? active->display_key() : std::string();
    // Only a key holding '/' can name a path below another card: the common pass builds no
    // set of the keys.
    std::set<std::string_view> keys;
    const auto& themes = *context.themes.themes;
    if (std::any_of(themes.begin(), themes.end(),
                    [](const auto& entry) { return entry.first.find('/') != std::string::npos; })) {
        for (const auto& entry : themes) {
            keys.insert(keys.end(), entry.first);
        }
    }
    const ItemNesting nesting{!non_detail_children(templates[0]).empty(), false};

    for (const auto& [key, theme] : themes) {
        std::string segment = item_path_segment(key, keys, nesting);
        const std::string item_path = path + "/" + segment;
        context.theme_list_paths[item_path] = key;
        RenderNode& item =
            build_child(context, children, templates[0], item_path, states, &theme, {});
        item.name = std::move(segment);

        const std::string foreground = theme.string_value("Foreground");
        RenderProps& p = item.props;
        p.fill = theme.string_value("Primary");
        p.fill_is_gradient = false;
        if (key == active_key) {
            set_item_outline(p, foreground, 3);
        } else {
            set_item_outline(p, theme.string_value("Tertiary"), 1);
        }
        set_text_color(item, foreground);
    }
}

void build_node(const BuildContext& context, const PLayer* layer, const std::string& path_in,
                const States& inherited, const ThemeRecord* item_theme, const ListBinding& binding,
                RenderNode& node) {
    // The node may come from an older tree: every field is set anew, by assignments that keep
    // the storage of its texts and lists.
    node.path = path_in;
    const std::string& path = node.path;
    ChildSlots children_slots(node.children);
    node.options.clear();
    node.selected.clear();
    // Most nodes add no state of their own: the inherited list is copied only when one does.
    States own;
    const States* states = &inherited;
    auto extend = [&](const auto& added) {
        if (states != &own) {
            own = inherited;
            states = &own;
        }
        own.insert(own.end(), added.begin(), added.end());
    };
    if (auto it = context.node_states.find(path); it != context.node_states.end()) {
        extend(it->second);
    }

    node.kind = node_kind_of(layer);
    if (layer) {
        node.name = layer_name(layer);
    } else {
        node.name.clear();
    }
    resolve_style(layer, *states, node.props);
    if (States bound; add_bound_states(node.props.bind, binding, bound)) {
        extend(bound);
        resolve_style(layer, *states, node.props);
    }
    apply_mobile_scaling(node.props, layer, *states, is_kind(node, NodeKind::Icon),
                         context.icon_scale, context.font_scale, context.scale);
    node.text = node.props.text;
    apply_path_data(node, context);

    // Expansions are decided on the whole value; the node's own style children then serve
    // only as templates.
    const std::string& bind = node.props.bind;
    if (bind == "ThemeList") {
        expand_theme_items(context, layer, path, children_slots, *states);
        return;
    }
    if (starts_with(bind, "List:")) {
        expand_list_items(context, layer, path, children_slots, *states, bind.substr(5));
        return;
    }

    apply_data_tags(node, item_theme, context.themes, binding);
    record_list_action(node, binding, context.list_actions);

    const std::vector<const PLayer*>& children = non_detail_children(layer);
    children_slots.reserve(children.size());
    std::string child_path;
    for (const PLayer* child : children) {
        child_path.assign(path).append("/").append(layer_name(child));
        if (context.hidden_nodes.count(child_path)) {
            continue;
        }
        build_visible_child(context, children_slots, child, child_path, *states, item_theme,
                            binding);
    }
}

}  // namespace

void build_render_node(RenderNode& node, const PLayer* layer, const std::string& path,
                       const TextMap& texts, const TextMap& sources, const TextMap& hrefs,
                       const TextMap& data_values, const std::map<std::string, double>& heights,
                       const std::map<std::string, std::set<std::string>>& node_states,
                       const std::set<std::string>& hidden_nodes, const States& states,
                       TextMap& theme_list_paths, const ThemeRecord* item_theme,
                       const ThemeContext& themes,
                       const std::map<std::string, std::vector<ListEntry>>& lists,
                       std::map<std::string, ListAction>& list_actions, const ListBinding& binding,
                       double mobile_icon_scale, double mobile_font_scale, double mobile_scale) {
    const BuildContext context{texts,
                               sources,
                               hrefs,
                               data_values,
                               heights,
                               node_states,
                               hidden_nodes,
                               theme_list_paths,
                               themes,
                               lists,
                               list_actions,
                               mobile_icon_scale,
                               mobile_font_scale,
                               mobile_scale};
    build_node(context, layer, path, states, item_theme, binding, node);
}

void set_text_color(RenderNode& node, const std::string& color) {
    if (is_kind(node, NodeKind::Text) || is_kind(node, NodeKind::Icon)) {
        node.props.text_color = color;
    }
    for (RenderNode& child : node.children) {
        set_text_color(child, color);
    }
}

std::vector<std::string> split_trimmed(const std::string& text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view piece = std::string_view(text).substr(start, end - start);
        const std::size_t first = piece.find_first_not_of(kSpace);
        if (first != std::string_view::npos) {
            const std::size_t last = piece.find_last_not_of(kSpace);
            pieces.emplace_back(piece.substr(first, last - first + 1));
        }
        start = end + 1;
    }
    return pieces;
}

}  // namespace Zintra
