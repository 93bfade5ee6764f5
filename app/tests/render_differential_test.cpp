// The render pass against its former version on random style trees and random changes between
// passes: the same operations and the same records after every pass.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/list_entry.hpp"
#include "app/render_pass.hpp"
#include "app/tests/legacy/render_pass.hpp"
#include "app/tests/style_tree.hpp"
#include "app/zapp.hpp"

namespace Zintra {
namespace {

using Plexil::PLayer;
using testing::add_layer;
using testing::finish;
using testing::set_attr;
using testing::set_variant;

// Adds six fields to operator==, so a difference in any of them fails the match even if
// RenderProps's own comparison leaves some of them out.
bool same_props(const RenderProps& a, const RenderProps& b) {
    return a == b && a.font_family == b.font_family && a.visible == b.visible &&
           a.shrink == b.shrink && a.height_viewport == b.height_viewport && a.text == b.text &&
           a.bind == b.bind;
}

// Equal in every field, the subtree included; `where` names the first difference.
bool same_node(const RenderNode& a, const RenderNode& b, std::string& where) {
    where = a.path + " / " + b.path;
    // `where` is set on entry to each node and not reset on the way out, so after a mismatch the
    // caller sees the paths of the first differing node in pre-order. Child counts are checked
    // before recursing, so the loop never indexes past b's children.
    if (a.kind != b.kind || a.name != b.name || a.path != b.path || a.text != b.text ||
        !same_props(a.props, b.props) || a.options != b.options || a.selected != b.selected ||
        a.children.size() != b.children.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!same_node(a.children[i], b.children[i], where)) {
            return false;
        }
    }
    return true;
}

// Compares two operation lists in order, field by field; each message carries the seed-and-pass
// label and the operation's index so a failure can be replayed.
void expect_same_ops(const std::vector<UpdateOp>& expected, const std::vector<UpdateOp>& actual,
                     const std::string& label) {
    // On a size mismatch, ASSERT leaves only this helper, skipping the loop that would index past
    // the shorter list. The test notices the failure through HasFailure.
    ASSERT_EQ(expected.size(), actual.size()) << label;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const UpdateOp& e = expected[i];
        const UpdateOp& a = actual[i];
        EXPECT_EQ(e.kind, a.kind) << label << " op " << i;
        EXPECT_EQ(e.path, a.path) << label << " op " << i;
        EXPECT_EQ(e.parent, a.parent) << label << " op " << i;
        EXPECT_EQ(e.index, a.index) << label << " op " << i;
        std::string where;
        EXPECT_TRUE(same_node(e.node, a.node, where)) << label << " op " << i << " at " << where;
    }
}

// Kind names that the constructor adds as top-level layers and that random layers take as bases.
const std::vector<std::string> kKinds = {"Box",    "Text",      "Button",    "Icon",    "Image",
                                         "Editor", "Check Box", "Combo Box", "Markdown"};
// State names for variants and node states; "Hover:Selected" is a combined state in the sorted,
// ':'-joined form that set_variant expects.
const std::vector<std::string> kStates = {"Hover", "Selected", "Mobile", "Hover:Selected",
                                          "First", "Last",     "Narrow"};

// A random application: style tree, themes, lists and data by path.
class RandomApp {
public:
    // The kind layers, Detail and Theme come first so the App tree's bases and links can name
    // them. finish runs after fill so every random base reference is resolved, and resolve_links
    // runs once the themes are added.
    explicit RandomApp(unsigned seed) : random_(seed) {
        PLayer& root = *app.engine.root();
        for (const std::string& kind : kKinds) {
            add_layer(root, kind);
        }
        add_layer(root, "Detail");
        PLayer* theme = add_layer(root, "Theme");
        for (const char* name : {"Foreground", "Primary", "Secondary", "Tertiary"}) {
            // Placeholder colours for the four attributes that links such as "Theme/Primary" point
            // to.
            set_attr(*theme, name, std::string("#000000"));
        }
        PLayer* top = add_layer(root, "App", "Box");
        fill(*top, 0);
        finish(root);
        app.add_theme(R"({"Dark": {"Foreground": "#e3e3e3", "Primary": "#36393f",
            "Secondary": "#2f3136", "Tertiary": "#25272b"}})");
        app.add_theme(R"({"Light": {"Foreground": "#111111", "Primary": "#fafafa",
            "Secondary": "#eeeeee", "Tertiary": "#dddddd"}})");
        root.resolve_links();
        app.select_theme("Dark");
        app.root_name = "App";
        app.states = {"Desktop"};
        app.window_height = 600;
        // Six entries, e0 to e5. Later entries take ids from serial_, which starts at 100, so they
        // never repeat these.
        for (int i = 0; i < 6; ++i) {
            app.lists["items"].push_back(entry(i));
        }
    }

    // One random change of the style or of the application's data.
    void change(const RenderNode* tree) {
        // Paths come from the tree the last pass produced; with no tree, the change falls on
        // "App", the root name.
        std::vector<std::string> paths;
        if (tree) {
            collect_paths(*tree, paths);
        }
        const std::string path = paths.empty() ? "App" : paths[below(paths.size())];
        // below(11) yields 0 to 10, so the default branch handles only 10. The order of the case
        // labels does not matter.
        switch (below(11)) {
            case 0:
                // With only three texts, a repeated change can leave the text as it was and so
                // test a pass with nothing to update.
                app.texts[path] = "text " + std::to_string(below(3));
                break;
            case 1:
                app.select_theme(below(2) ? "Light" : "Dark");
                break;
            case 2:
                // When there is an entry, half the time a random one is removed; otherwise a new
                // one is appended, so an empty list always grows.
                if (below(2) && !app.lists["items"].empty()) {
                    app.lists["items"].erase(app.lists["items"].begin() +
                                             static_cast<long>(below(app.lists["items"].size())));
                } else {
                    app.lists["items"].push_back(entry(serial_++));
                }
                break;
            case 3:
                // layers_ is never empty here, because the constructor pushes the App layer first.
                set_random_attribute(*layers_[below(layers_.size())]);
                break;
            case 4:
                // Replaces the node's states with a single state, which may be a combined one.
                app.node_states[path] = {kStates[below(kStates.size())]};
                break;
            case 5:
                if (app.states.count("Mobile")) {
                    app.states.erase("Mobile");
                } else {
                    app.states.insert("Mobile");
                }
                break;
            case 6:
                // Hidden paths only accumulate; nothing in this class removes them.
                app.hidden_nodes.insert(path);
                break;
            case 7: {
                // New structure: the caches keyed by layer objects must see it.
                PLayer* parent = layers_[below(layers_.size())];
                // The new layer's base is only referenced, not resolved; case 9 may resolve it
                // later. The layer joins layers_ so later changes can set its attributes.
                layers_.push_back(add_layer(*parent, "New" + std::to_string(serial_++),
                                            kKinds[below(kKinds.size())]));
                break;
            }
            case 9:
                // A base found late gives a node at the same path another kind.
                app.engine.root()->resolve_bases();
                break;
            case 8:
                // The selected value "b" is one of the two options, and the same path also gets a
                // height.
                app.combo_options[path] = {{"a", "A"}, {"b", "B"}};
                app.combo_values[path] = "b";
                app.heights[path] = 40;
                break;
            default:
                app.pending_texts.emplace_back(path, "forced");
                break;
        }
    }

    ZApp app;

private:
    std::size_t below(std::size_t n) {
        // Callers must pass n of at least 1; each call here draws from a literal or from a
        // container that is checked or known to be non-empty.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    // The fields match the list item's Bind set in fill: title for the text, flag ("0" or "1") for
    // the Selected state, and grow (0 to 2) for Grow.
    ListEntry entry(int i) {
        return ListEntry{"e" + std::to_string(i),
                         {{"title", "Title " + std::to_string(i)},
                          {"flag", below(2) ? "1" : "0"},
                          {"grow", std::to_string(below(3))}}};
    }

    // A pre-order walk, so every rendered node's path is a candidate, the root's first.
    static void collect_paths(const RenderNode& node, std::vector<std::string>& paths) {
        paths.push_back(node.path);
        for (const RenderNode& child : node.children) {
            collect_paths(child, paths);
        }
    }

    // Mixes numbers, texts and a bool so that attributes often get a value of the wrong kind for
    // their key; case 0 gives 0, 1.5, 3 or 4.5.
    Plexil::AttrValue random_value() {
        switch (below(6)) {
            case 0:
                return static_cast<double>(below(4)) * 1.5;
            case 1:
                return std::string(below(2) ? "#ff0000" : "Column");
            case 2:
                return below(2) == 1;
            case 3:
                return 0.0;
            case 4:
                return 0.4;
            default:
                return std::string("x");
        }
    }

    void set_random_attribute(PLayer& layer) {
        static const std::vector<std::string> keys = {"Fill",
                                                      "Fill.Start Color",
                                                      "Fill.End Color",
                                                      "Fill.Start",
                                                      "Fill.End",
                                                      "Text Color",
                                                      "Padding.Left",
                                                      "Corner Radii.Top Left",
                                                      "Font.Size",
                                                      "Size.Height",
                                                      "Size.Height Viewport",
                                                      "Visible",
                                                      "Opacity",
                                                      "Layout.Shrink",
                                                      "Text",
                                                      "Wrap",
                                                      "Size.Width",
                                                      "Margins.Top",
                                                      "Layout.Direction",
                                                      "Source"};
        // set_attr reuses an existing attribute, so a repeated key overwrites the earlier value.
        const std::string& key = keys[below(keys.size())];
        Plexil::PAttribute* attribute = set_attr(layer, key, random_value());
        // One attribute in four also gets a link to a Theme colour, resolved at once.
        if (below(4) == 0) {
            attribute->set_link(below(2) ? "Theme/Primary" : "Theme/Foreground");
            attribute->resolve_link();
        }
    }

    // Registers the layer, sets zero to four random attributes, sometimes adds a Fill with a state
    // variant and a Border child, then adds up to three children. Layers at depth 3 get no
    // children, so the App tree is at most four levels deep.
    void fill(PLayer& layer, int depth) {
        layers_.push_back(&layer);
        for (std::size_t i = below(5); i > 0; --i) {
            set_random_attribute(layer);
        }
        if (below(3) == 0) {
            Plexil::PAttribute* fill = set_attr(layer, "Fill", std::string("#123456"));
            set_variant(*fill, kStates[below(kStates.size())], std::string("#654321"));
        }
        if (below(5) == 0) {
            PLayer* border = add_layer(layer, "Border");
            set_attr(*border, "Fill", std::string("#abcdef"));
            set_attr(*border, "Thickness", 2.0);
        }
        if (depth >= 3) {
            return;
        }
        for (std::size_t i = below(4); i > 0; --i) {
            const std::string name = "L" + std::to_string(serial_++);
            // pick runs from 0 to 12: 0 to 8 take a kind as base, 9 takes Detail, and 10 to 12
            // leave the base empty.
            const std::size_t pick = below(kKinds.size() + 4);
            const std::string base = pick < kKinds.size()    ? kKinds[pick]
                                     : pick == kKinds.size() ? "Detail"
                                                             : "";
            PLayer* child = add_layer(layer, name, base);
            // Cases 0 to 3 each give one child in eight a binding or an intent; 4 to 7 leave the
            // child plain.
            switch (below(8)) {
                case 0: {
                    // A list template whose Item binds to the entry fields and has variants on
                    // Last and Selected. Only Item joins layers_, and continue skips fill for this
                    // child.
                    set_attr(*child, "Bind", std::string("List:items"));
                    PLayer* item = add_layer(*child, "Item", "Text");
                    set_attr(*item, "Bind",
                             std::string("Field:title; State:Selected:flag; Grow:grow"));
                    set_variant(*set_attr(*item, "Fill", std::string("#111111")), "Last",
                                std::string("#222222"));
                    set_variant(*set_attr(*item, "Opacity", 0.5), "Selected", 0.9);
                    add_layer(*child, "Sep", "Box");
                    layers_.push_back(item);
                    continue;
                }
                case 1: {
                    // A theme-list template with a Name text bound to the theme name; it is also
                    // left unfilled.
                    set_attr(*child, "Bind", std::string("ThemeList"));
                    PLayer* item = add_layer(*child, "Swatch", "Button");
                    add_layer(*item, "Name", "Text");
                    set_attr(*item->find_layer("Name"), "Bind", std::string("ThemeName"));
                    continue;
                }
                case 2:
                    set_attr(*child, "Bind", std::string("ActiveThemeName"));
                    break;
                case 3:
                    set_attr(*child, "Intent", std::string("list:add:items"));
                    break;
                default:
                    break;
            }
            // Other children get their own random attributes and children, one level deeper.
            fill(*child, depth + 1);
        }
    }

    // Seeded per test case, so the seed in a failure label replays the same app and the same
    // changes.
    std::mt19937 random_;
    std::vector<PLayer*> layers_;
    // A single counter for layer names and entry ids keeps every new name and id distinct.
    int serial_ = 100;
};

TEST(RenderDifferential, RandomTreesAndChanges) {
    // How often each kind of operation came, so that the inputs are known to reach them all.
    std::map<int, int> kinds;
    // 60 seeds of 8 passes each, 480 compared passes in all.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RandomApp random(seed);
        // Starts empty for each seed and holds the legacy pass's previous tree between passes.
        std::unique_ptr<RenderNode> legacy_tree;
        for (int pass = 0; pass < 8; ++pass) {
            const std::string label =
                "seed " + std::to_string(seed) + " pass " + std::to_string(pass);
            // Both passes run on the same app state; the random change comes only after both
            // passes and all the checks.
            const Legacy::PassOutputs expected = Legacy::update(random.app, legacy_tree);
            const std::vector<UpdateOp> ops = random.app.update();
            expect_same_ops(expected.ops, ops, label);
            for (const UpdateOp& op : ops) {
                ++kinds[op.kind];
            }
            EXPECT_EQ(expected.theme_list_paths, random.app.theme_list_paths) << label;
            EXPECT_EQ(expected.check_box_paths, random.app.check_box_paths) << label;
            EXPECT_EQ(expected.uses_viewport_height, random.app.uses_viewport_height) << label;
            // With equal sizes and every legacy key found by at(), the key sets match. at() throws
            // on a missing key, which gtest reports as a failure. Joining the three fields lets
            // one check print them all.
            ASSERT_EQ(expected.list_actions.size(), random.app.list_actions.size()) << label;
            for (const auto& [path, action] : expected.list_actions) {
                const ListAction& other = random.app.list_actions.at(path);
                EXPECT_EQ(action.list + "|" + action.id + "|" + action.action,
                          other.list + "|" + other.id + "|" + other.action)
                    << label;
            }
            // Stops at the first failing pass so one difference does not cascade over later passes
            // and seeds; this also skips the coverage check below.
            if (HasFailure()) {
                return;
            }
            // The change picks its paths from the tree the new pass just kept.
            random.change(random.app.previous_tree.get());
        }
    }
    // Agreement means little if an operation kind never occurs, so each of the five kinds must
    // come at least once over all seeds.
    for (const UpdateKind kind : {UpdateKind::Insert, UpdateKind::Remove, UpdateKind::Update,
                                  UpdateKind::Replace, UpdateKind::SetText}) {
        EXPECT_GT(kinds[static_cast<int>(kind)], 0) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace Zintra
