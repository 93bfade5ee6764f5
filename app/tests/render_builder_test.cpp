/*
 * Tests the render tree builder through ZApp::build_tree on style trees made with the object
 * model. The cases cover list bindings that expand entries and separators with First and Last
 * variants, the escaping of ids and theme keys that hold slashes, visibility and hidden paths, and
 * the Bind tags for state, number, opacity and field. They also cover per-path data, list actions,
 * node states, and the theme list with its active outline. Each BuildTest rebuilds the same ZApp
 * after changing its inputs, and build() runs finish on the style tree before every build_tree.
 * Two free helpers, split_trimmed and set_text_color, are tested on their own.
 */
#include "app/render_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/tests/find_node.hpp"
#include "app/tests/style_tree.hpp"
#include "app/zapp.hpp"

namespace Zintra {
namespace {

using Plexil::PLayer;
using testing::add_layer;
using testing::find_node;
using testing::finish;
using testing::set_attr;
using testing::set_variant;

// A null node gives no names, so a path that find_node misses reads as a node with no children.
std::vector<std::string> child_names(const RenderNode* node) {
    std::vector<std::string> names;
    if (node) {
        for (const RenderNode& child : node->children) {
            names.push_back(child.name);
        }
    }
    return names;
}

ListEntry entry(const std::string& id, std::map<std::string, std::string> fields = {}) {
    return ListEntry{id, std::move(fields)};
}

// A ZApp whose style tree is built through the object model: the kind layers at the top, the
// root view "App" below.
class BuildTest : public ::testing::Test {
protected:
    // The kind layers, which add_layer's third argument names, sit under the root beside App.
    BuildTest() {
        for (const char* kind :
             {"Box", "Text", "Button", "Icon", "Image", "Video", "Markdown", "Check Box"}) {
            add_layer(root(), kind);
        }
        app_layer = add_layer(root(), "App");
        app.root_name = "App";
    }

    PLayer& root() { return *app.engine.root(); }

    RenderNode build() {
        finish(root());
        return app.build_tree();
    }

    // A list node App/List bound to `list` with a Text template "Item" (bound to the field
    // "title") and a separator "Sep".
    PLayer* make_list(const std::string& list = "items") {
        PLayer* node = add_layer(*app_layer, "List");
        set_attr(*node, "Bind", "List:" + list);
        PLayer* item = add_layer(*node, "Item", "Text");
        set_attr(*item, "Bind", std::string("Field:title"));
        auto* fill = set_attr(*item, "Fill", std::string("plain"));
        // A single entry carries both states and takes the First:Last value, as the list test
        // checks.
        set_variant(*fill, "First", std::string("first"));
        set_variant(*fill, "Last", std::string("last"));
        set_variant(*fill, "First:Last", std::string("only"));
        add_layer(*node, "Sep", "Box");
        return node;
    }

    ZApp app;
    PLayer* app_layer = nullptr;
};

TEST_F(BuildTest, ListExpandsItemsAndSeparatorsWithFirstAndLast) {
    make_list();
    // Three entries give a separator after each entry but the last, named by the entry's id plus
    // ":sep".
    app.lists["items"] = {entry("a", {{"title", "A"}}), entry("b", {{"title", "B"}}),
                          entry("c", {{"title", "C"}})};
    RenderNode tree = build();
    const RenderNode* list = find_node(tree, "App/List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(child_names(list), (std::vector<std::string>{"a", "a:sep", "b", "b:sep", "c"}));
    EXPECT_EQ(list->children[0].text, "A");
    EXPECT_EQ(list->children[0].props.fill, "first");
    EXPECT_EQ(list->children[2].props.fill, "plain");
    EXPECT_EQ(list->children[4].props.fill, "last");
    EXPECT_EQ(list->children[1].path, "App/List/a:sep");
    EXPECT_EQ(list->children[4].path, "App/List/c");

    // Rebuilding with one entry replaces the whole list, and that entry is both first and last.
    app.lists["items"] = {entry("solo", {{"title", "S"}})};
    tree = build();
    list = find_node(tree, "App/List");
    ASSERT_EQ(child_names(list), (std::vector<std::string>{"solo"}));
    EXPECT_EQ(list->children[0].props.fill, "only");

    // An empty list and a missing list both give the list node with no children.
    app.lists["items"] = {};
    EXPECT_TRUE(child_names(find_node(build(), "App/List")).empty());
    app.lists.clear();
    EXPECT_TRUE(child_names(find_node(build(), "App/List")).empty());
}

// A later entry with an id already seen is dropped, so "b" becomes the last entry and takes the
// "last" fill.
TEST_F(BuildTest, DuplicateIdsKeepTheFirstEntryAndOneNodePerPath) {
    make_list();
    app.lists["items"] = {entry("a", {{"title", "first a"}}), entry("b", {{"title", "B"}}),
                          entry("a", {{"title", "second a"}})};
    RenderNode tree = build();
    const RenderNode* list = find_node(tree, "App/List");
    EXPECT_EQ(child_names(list), (std::vector<std::string>{"a", "a:sep", "b"}));
    EXPECT_EQ(list->children[0].text, "first a");
    EXPECT_EQ(list->children[2].props.fill, "last");

    // An entry named like a separator keeps its name; the separator gives way.
    app.lists["items"] = {entry("a", {{"title", "A"}}), entry("a:sep", {{"title", "S"}})};
    tree = build();
    EXPECT_EQ(child_names(find_node(tree, "App/List")), (std::vector<std::string>{"a", "a:sep"}));
}

// The paths of a subtree that more than one node has.
void collect_paths(const RenderNode& node, std::map<std::string, int>& seen) {
    // Counts every path in the subtree, the node's own included.
    ++seen[node.path];
    for (const RenderNode& child : node.children) {
        collect_paths(child, seen);
    }
}

// Returns the paths counted more than once, in map order; an empty result means every path in the
// tree is unique.
std::vector<std::string> shared_paths(const RenderNode& tree) {
    std::map<std::string, int> seen;
    collect_paths(tree, seen);
    std::vector<std::string> shared;
    for (const auto& [path, count] : seen) {
        if (count > 1) {
            shared.push_back(path);
        }
    }
    return shared;
}

// Saved theme folders P and P/Remove Button left P's row without its Remove button: the second
// row's path was the path of the first row's button.
TEST_F(BuildTest, IdsHoldingSlashesNeverGiveTwoNodesOnePath) {
    PLayer* list = add_layer(*app_layer, "Dirs");
    set_attr(*list, "Bind", std::string("List:dirs"));
    PLayer* row = add_layer(*list, "Row", "Box");
    set_attr(*add_layer(*row, "Remove Button", "Button"), "Intent", std::string("list:remove"));
    add_layer(*add_layer(*list, "Sep", "Box"), "Remove Button", "Box");
    // In these pairs an id is written as it stands unless its path would clash with another node's
    // path or it holds a percent sign. Then each slash is written as %2F and each percent sign as
    // %25. For example, dir:P/Remove Button would otherwise be the path of dir:P's Remove Button.
    const std::vector<std::pair<std::string, std::string>> ids_and_paths = {
        {"dir:P", "App/Dirs/dir:P"},
        {"dir:P/Remove Button", "App/Dirs/dir:P%2FRemove Button"},
        {"dir:P:sep/Remove Button", "App/Dirs/dir:P:sep%2FRemove Button"},
        {"dir:P%2FRemove Button", "App/Dirs/dir:P%252FRemove Button"},
        {"dir:/home/a", "App/Dirs/dir:/home/a"},
        {"dir:/home/a%", "App/Dirs/dir:%2Fhome%2Fa%25"},
    };
    for (const auto& [id, path] : ids_and_paths) {
        app.lists["dirs"].push_back(entry(id));
    }
    std::vector<std::string> removed;
    app.list_action_handler = [&removed](const std::string&, const std::string& id,
                                         const std::string& action) {
        removed.push_back(action + " " + id);
    };

    const RenderNode tree = build();
    EXPECT_EQ(shared_paths(tree), std::vector<std::string>{});
    for (const auto& [id, path] : ids_and_paths) {
        const RenderNode* item = find_node(tree, path);
        ASSERT_NE(item, nullptr) << id;
        // The item's path is the list's path plus its node name, so the name carries the escaped
        // form.
        EXPECT_EQ(item->path, "App/Dirs/" + item->name);
        ASSERT_EQ(item->children.size(), 1u) << id;
        // Clicking the row's only child, its Remove button, must pass the raw id to the handler
        // even when the path is escaped.
        app.dispatch_event(item->children[0].path, "click");
        EXPECT_EQ(removed.back(), "remove " + id) << "the handler gets the id as written";
    }
    // Each row's button gives one list action.
    EXPECT_EQ(app.list_actions.size(), ids_and_paths.size());
}

// A theme named "Dark (plindorllc)/Theme Name" took the path of the Dark card's name and
// blanked it.
TEST_F(BuildTest, ThemeKeysHoldingSlashesNeverGiveTwoNodesOnePath) {
    PLayer* list = add_layer(*app_layer, "Themes");
    set_attr(*list, "Bind", std::string("ThemeList"));
    PLayer* card = add_layer(*list, "Card", "Button");
    set_attr(*add_layer(*card, "Theme Name", "Text"), "Bind", std::string("ThemeName"));
    for (const ThemeRecord& record :
         {ThemeRecord{"Dark", "plindorllc", "", "", {}},
          ThemeRecord{"Dark (plindorllc)/Theme Name", "", "", "", {}}}) {
        // The second record has no publisher, so its key is its name as given, and its raw path
        // would be the Dark card's Theme Name path.
        app.themes[record.display_key()] = record;
    }

    const RenderNode tree = build();
    EXPECT_EQ(shared_paths(tree), std::vector<std::string>{});
    const RenderNode* name = find_node(tree, "App/Themes/Dark (plindorllc)/Theme Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "Dark");
    // theme_list_paths maps the escaped path back to the raw key, and a click selects the theme by
    // that raw key.
    const std::string odd = "App/Themes/Dark (plindorllc)%2FTheme Name";
    ASSERT_NE(find_node(tree, odd), nullptr);
    EXPECT_EQ(app.theme_list_paths.at(odd), "Dark (plindorllc)/Theme Name");
    app.dispatch_event(odd, "click");
    EXPECT_EQ(app.active_theme, "Dark (plindorllc)/Theme Name");
}

TEST_F(BuildTest, VisibilityAndHiddenPaths) {
    PLayer* list = make_list();
    set_attr(*list->find_layer("Sep"), "Visible", 0.0);
    set_attr(*list->find_layer("Item"), "Visible", 0.0);
    PLayer* gone = add_layer(*app_layer, "Gone", "Box");
    set_attr(*gone, "Visible", 0.0);
    add_layer(*gone, "Inside", "Text");
    add_layer(*app_layer, "Hidden", "Text");
    add_layer(*app_layer, "Shown", "Text");
    app.lists["items"] = {entry("a", {{"title", "A"}}), entry("b", {{"title", "B"}})};
    app.hidden_nodes = {"App/Hidden", "App/List/a", "App/List/b"};

    const RenderNode tree = build();
    // Gone, which has Visible 0, is left out with its subtree, and Hidden is left out because its
    // path is in hidden_nodes.
    EXPECT_EQ(child_names(&tree), (std::vector<std::string>{"List", "Shown"}));
    const RenderNode* items = find_node(tree, "App/List");
    // The list items stay as nodes even with an invisible template and hidden paths. They carry
    // visible false, while the invisible separators are left out.
    EXPECT_EQ(child_names(items), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(items->children[0].props.visible);
}

TEST_F(BuildTest, BindIsDecidedOnTheWholeValue) {
    // The List tag takes everything after it as the list name, semicolons included, so this list
    // is named "items;Field:title".
    make_list("items;Field:title");
    PLayer* themes = add_layer(*app_layer, "Themes");
    // The leading space means the value is not the ThemeList tag, so Swatch stays a plain child
    // and no theme path is recorded.
    set_attr(*themes, "Bind", std::string(" ThemeList"));
    add_layer(*themes, "Swatch", "Box");
    app.lists["items"] = {entry("a", {{"title", "A"}})};
    app.themes["Dark"] = ThemeRecord{"Dark", "", "", "", {}};

    RenderNode tree = build();
    EXPECT_TRUE(child_names(find_node(tree, "App/List")).empty());
    EXPECT_EQ(child_names(find_node(tree, "App/Themes")), (std::vector<std::string>{"Swatch"}));
    EXPECT_TRUE(app.theme_list_paths.empty());

    app.lists["items;Field:title"] = {entry("x", {{"title", "X"}})};
    tree = build();
    EXPECT_EQ(child_names(find_node(tree, "App/List")), (std::vector<std::string>{"x"}));
}

TEST_F(BuildTest, StateTagsAddStatesFromSetFields) {
    make_list();
    PLayer* item = app_layer->find_layer("List/Item");
    set_attr(*item, "Bind", std::string("Field:title; State:Selected:done"));
    set_variant(*item->attribute("Fill"), "Selected", std::string("selected"));
    PLayer* outside = add_layer(*app_layer, "Outside", "Box");
    set_attr(*outside, "Bind", std::string("State:Selected:done"));
    set_variant(*set_attr(*outside, "Fill", std::string("plain")), "Selected",
                std::string("selected"));

    // Only "0", "false" and an empty value leave the state unset, and the match is case-sensitive,
    // so "False" sets it. A missing field also leaves it unset, as the last build shows.
    const std::pair<std::string, bool> cases[] = {
        {"1", true}, {"0", false}, {"false", false}, {"", false}, {"False", true}, {"yes", true},
    };
    for (const auto& [value, selected] : cases) {
        // Three entries, so the middle one carries neither "First" nor "Last".
        app.lists["items"] = {entry("x"), entry("m", {{"title", "M"}, {"done", value}}),
                              entry("y")};
        const RenderNode tree = build();
        EXPECT_EQ(find_node(tree, "App/List/m")->props.fill, selected ? "selected" : "plain")
            << value;
        // Outside a list there is no entry to read the field from, so the tag adds no state.
        EXPECT_EQ(find_node(tree, "App/Outside")->props.fill, "plain");
    }
    app.lists["items"] = {entry("x"), entry("m", {{"title", "M"}}), entry("y")};
    EXPECT_EQ(find_node(build(), "App/List/m")->props.fill, "plain");
}

TEST_F(BuildTest, NumberTagsReadLikeStrtodAndRefuseWhatIsNoFiniteNumber) {
    make_list();
    PLayer* item = app_layer->find_layer("List/Item");
    set_attr(*item, "Bind",
             std::string("Field:title;MaxWidth:w;Grow:g;Aspect:a;Indent:i;Opacity:o"));
    set_attr(*item, "Size.Max Width", 50.0);
    set_attr(*item, "Layout.Grow", 2.0);
    set_attr(*item, "Aspect Ratio", 1.5);
    set_attr(*item, "Margins.Left", 4.0);
    set_attr(*item, "Opacity", 0.7);

    struct Case {
        std::string value;
        double max_width;  // the value also goes to Aspect and Indent
        double grow;
    };
    // Values are read like strtod, leading space, hex and a numeric prefix included: "320px" gives
    // 320 and "0x10" gives 16. Infinities, NaN, and values that overflow or underflow are refused,
    // as is empty text. Max Width needs more than 0, while Grow accepts 0. A refused value keeps
    // the style's value.
    const Case cases[] = {
        {"320px", 320, 320}, {"abc", 50, 2},   {"-5", 50, 2},     {"0", 50, 0},
        {"inf", 50, 2},      {"nan", 50, 2},   {"1e999", 50, 2},  {" 12.5", 12.5, 12.5},
        {"0x10", 16, 16},    {"", 50, 2},      {"-1", 50, 2},     {"+7e1", 70, 70},
        {"-inf", 50, 2},     {".5", 0.5, 0.5}, {"1e-999", 50, 2},
    };
    for (const Case& c : cases) {
        app.lists["items"] = {entry("a", {{"title", "A"},
                                          {"w", c.value},
                                          {"g", c.value},
                                          {"a", c.value},
                                          {"i", c.value},
                                          {"o", "1"}})};
        const RenderNode tree = build();
        const RenderProps& p = find_node(tree, "App/List/a")->props;
        EXPECT_EQ(p.max_width, c.max_width) << c.value;
        EXPECT_EQ(p.grow, c.grow) << c.value;
        // Aspect and Indent follow Max Width's case, and Indent lands in margin_left, so a refused
        // value keeps 1.5 and 4.
        EXPECT_EQ(p.aspect_ratio, c.max_width == 50 ? 1.5 : c.max_width) << c.value;
        EXPECT_EQ(p.margin_left, c.max_width == 50 ? 4 : c.max_width) << c.value;
        // An opacity field of "1" replaces the style's 0.7 with 1.
        EXPECT_EQ(p.opacity, 1);
    }
}

TEST_F(BuildTest, OpacityTagInsideAndOutsideAList) {
    make_list();
    PLayer* item = app_layer->find_layer("List/Item");
    set_attr(*item, "Bind", std::string("Field:title;Opacity:shown"));
    set_attr(*item, "Opacity", 0.7);
    PLayer* outside = add_layer(*app_layer, "Outside", "Box");
    set_attr(*outside, "Bind", std::string("Opacity:shown"));
    set_attr(*outside, "Opacity", 0.7);
    app.lists["items"] = {entry("a", {{"title", "A"}}), entry("b", {{"shown", "false"}}),
                          entry("c", {{"shown", "x"}})};

    const RenderNode tree = build();
    // Inside a list a missing field or "false" gives opacity 0, and any other value gives 1.
    EXPECT_EQ(find_node(tree, "App/List/a")->props.opacity, 0);
    EXPECT_EQ(find_node(tree, "App/List/b")->props.opacity, 0);
    EXPECT_EQ(find_node(tree, "App/List/c")->props.opacity, 1);
    // Outside a list the opacity tag changes nothing, and the style's 0.7 stays.
    EXPECT_EQ(find_node(tree, "App/Outside")->props.opacity, 0.7);
}

TEST_F(BuildTest, FieldTagWorksByKind) {
    PLayer* list = add_layer(*app_layer, "List");
    set_attr(*list, "Bind", std::string("List:items"));
    PLayer* row = add_layer(*list, "Row", "Box");
    for (const char* kind : {"Text", "Image", "Icon"}) {
        PLayer* child = add_layer(*row, std::string("The ") + kind, kind);
        set_attr(*child, "Bind", std::string("Field:value"));
        set_attr(*child, "Source", std::string("style-source"));
        set_attr(*child, "Text", std::string("style-text"));
    }
    for (const char* kind : {"Text", "Image", "Icon"}) {
        PLayer* child = add_layer(*app_layer, std::string("Free ") + kind, kind);
        set_attr(*child, "Bind", std::string("Field:value"));
        set_attr(*child, "Source", std::string("style-source"));
    }
    app.lists["items"] = {entry("empty", {{"value", ""}}), entry("full", {{"value", "pic"}}),
                          entry("none")};
    // The field's empty value wins over this text from the application, as the next check shows.
    app.texts["App/List/empty/The Text"] = "from the application";

    const RenderNode tree = build();
    // An empty field keeps the Text with empty text and drops the Image, while the Icon keeps the
    // style's source.
    EXPECT_EQ(child_names(find_node(tree, "App/List/empty")),
              (std::vector<std::string>{"The Text", "The Icon"}));
    EXPECT_EQ(find_node(tree, "App/List/empty/The Text")->text, "");
    EXPECT_EQ(find_node(tree, "App/List/empty/The Icon")->props.source, "style-source");
    EXPECT_EQ(child_names(find_node(tree, "App/List/full")),
              (std::vector<std::string>{"The Text", "The Image", "The Icon"}));
    EXPECT_EQ(find_node(tree, "App/List/full/The Text")->text, "pic");
    EXPECT_EQ(find_node(tree, "App/List/full/The Image")->props.media_source, "pic");
    EXPECT_EQ(find_node(tree, "App/List/full/The Icon")->props.source, "pic");
    // With the field missing, only the Icon is left.
    EXPECT_EQ(child_names(find_node(tree, "App/List/none")),
              (std::vector<std::string>{"The Icon"}));
    // Outside any list item only the Icon stays, unchanged.
    EXPECT_EQ(child_names(&tree), (std::vector<std::string>{"List", "Free Icon"}));
    // Outside any list item, Free Text and Free Image are dropped.
    EXPECT_EQ(find_node(tree, "App/Free Icon")->props.source, "style-source");
}

TEST_F(BuildTest, DataByPathAndThemeTags) {
    PLayer* text = add_layer(*app_layer, "Title", "Text");
    set_attr(*text, "Bind", std::string("ActiveThemeName"));
    PLayer* publisher = add_layer(*app_layer, "Publisher", "Text");
    set_attr(*publisher, "Bind", std::string("ActiveThemePublisher;ThemeName"));
    add_layer(*app_layer, "Notes", "Markdown");
    add_layer(*app_layer, "Picture", "Image");
    app.sources["App/Picture"] = "a.png";
    app.hrefs["App/Picture"] = "https://example.invalid/";
    app.data_values["App/Picture"] = "data";
    app.heights["App/Picture"] = 40;

    // Sources, hrefs, data values and heights keyed by a node's path land on that node's props.
    RenderNode tree = build();
    // With no active theme, the Markdown code background and the active theme name are empty.
    EXPECT_EQ(find_node(tree, "App/Notes")->props.code_background, "");
    EXPECT_EQ(find_node(tree, "App/Title")->text, "");
    const RenderProps& picture = find_node(tree, "App/Picture")->props;
    EXPECT_EQ(picture.media_source, "a.png");
    EXPECT_EQ(picture.href, "https://example.invalid/");
    EXPECT_EQ(picture.data, "data");
    EXPECT_EQ(picture.height, 40);

    ThemeRecord dark{"Dark", "plindorllc", "", "", {{"Secondary", std::string("#2f3136")}}};
    app.themes[dark.display_key()] = dark;
    app.active_theme = dark.display_key();
    tree = build();
    // The Markdown code background comes from the active theme's Secondary variable.
    EXPECT_EQ(find_node(tree, "App/Notes")->props.code_background, "#2f3136");
    EXPECT_EQ(find_node(tree, "App/Title")->text, "Dark");
    EXPECT_EQ(find_node(tree, "App/Publisher")->text, "plindorllc");
}

TEST_F(BuildTest, ListActionsInsideAndOutsideAList) {
    PLayer* list = add_layer(*app_layer, "Dirs");
    set_attr(*list, "Bind", std::string("List:dirs"));
    PLayer* row = add_layer(*list, "Row", "Box");
    set_attr(*add_layer(*row, "Remove", "Button"), "Intent", std::string("list:remove"));
    set_attr(*add_layer(*row, "Odd", "Button"), "Intent", std::string("list:remove:x"));
    set_attr(*add_layer(*app_layer, "Add", "Button"), "Intent", std::string("list:add:dirs"));
    set_attr(*add_layer(*app_layer, "Bare", "Button"), "Intent", std::string("list:add"));
    set_attr(*add_layer(*app_layer, "Tick", "Check Box"), "Intent", std::string("list:add:dirs"));
    app.lists["dirs"] = {entry("dir:/home/a/themes")};
    // The stale entry must be gone after the build, so the map is refilled and not added to.
    app.list_actions["stale"] = ListAction{"old", "", "gone"};

    build();
    auto action = [&](const std::string& path) {
        const auto it = app.list_actions.find(path);
        return it == app.list_actions.end()
                   ? std::string("none")
                   : it->second.list + "|" + it->second.id + "|" + it->second.action;
    };
    // In a row, "list:" plus an action records the list, the row's id and all of the rest as the
    // action, ":x" included.
    EXPECT_EQ(action("App/Dirs/dir:/home/a/themes/Remove"), "dirs|dir:/home/a/themes|remove");
    EXPECT_EQ(action("App/Dirs/dir:/home/a/themes/Odd"), "dirs|dir:/home/a/themes|remove:x");
    // Outside a list the intent must name the list, and the id is empty. A bare "list:add" and a
    // Check Box record nothing.
    EXPECT_EQ(action("App/Add"), "dirs||add");
    EXPECT_EQ(action("App/Bare"), "none");
    EXPECT_EQ(action("App/Tick"), "none");
    EXPECT_EQ(app.list_actions.size(), 3u);
}

TEST_F(BuildTest, NodeStatesHoldForTheSubtreeOnly) {
    PLayer* tabs = add_layer(*app_layer, "Tabs", "Box");
    PLayer* tab = add_layer(*tabs, "Tab", "Text");
    PLayer* sibling = add_layer(*app_layer, "Sibling", "Text");
    for (PLayer* layer : {tabs, tab, sibling}) {
        set_variant(*set_attr(*layer, "Text Color", std::string("plain")), "Selected",
                    std::string("selected"));
    }
    // A node state applies to that node and its descendants, not to its siblings.
    app.node_states["App/Tabs"] = {"Selected"};

    const RenderNode tree = build();
    EXPECT_EQ(find_node(tree, "App/Tabs")->props.text_color, "selected");
    EXPECT_EQ(find_node(tree, "App/Tabs/Tab")->props.text_color, "selected");
    EXPECT_EQ(find_node(tree, "App/Sibling")->props.text_color, "plain");
}

TEST_F(BuildTest, ThemeListGivesOneColouredItemPerTheme) {
    PLayer* list = add_layer(*app_layer, "Themes");
    set_attr(*list, "Bind", std::string("ThemeList"));
    PLayer* swatch = add_layer(*list, "Swatch", "Button");
    set_attr(*swatch, "Fill", std::string("style"));
    PLayer* label = add_layer(*swatch, "Label", "Text");
    set_attr(*label, "Bind", std::string("ThemeName"));
    auto theme = [](const std::string& name, const std::string& primary) {
        ThemeRecord record{name, "p", "", "", {}};
        record.variables["Foreground"] = std::string("fg-" + name);
        record.variables["Tertiary"] = std::string("ter-" + name);
        if (!primary.empty()) {
            record.variables["Primary"] = primary;
        }
        return record;
    };
    for (const ThemeRecord& record :
         {theme("Light", "#fff"), theme("Dark", "#000"), theme("Blue", "")}) {
        app.themes[record.display_key()] = record;
    }

    RenderNode tree = build();
    const RenderNode* items = find_node(tree, "App/Themes");
    // One item per theme, in the map's key order, each named by its display key.
    ASSERT_EQ(child_names(items), (std::vector<std::string>{"Blue (p)", "Dark (p)", "Light (p)"}));
    for (const RenderNode& item : items->children) {
        EXPECT_EQ(item.props.border_width, 1);
    }
    // The theme's Primary colour replaces the style's fill, and a theme without one gets an empty
    // fill.
    EXPECT_EQ(items->children[0].props.fill, "");
    EXPECT_EQ(app.theme_list_paths.at("App/Themes/Dark (p)"), "Dark (p)");

    app.active_theme = "Dark (p)";
    tree = build();
    const RenderNode& dark = find_node(tree, "App/Themes")->children[1];
    EXPECT_EQ(dark.props.fill, "#000");
    EXPECT_FALSE(dark.props.fill_is_gradient);
    // The active item gets a 3-wide border in its Foreground colour, and the others keep width 1
    // in their Tertiary colour.
    EXPECT_EQ(dark.props.border_width, 3);
    EXPECT_EQ(dark.props.border_fill, "fg-Dark");
    EXPECT_EQ(dark.children.at(0).text, "Dark");
    // A ThemeName label takes the theme's name as text and its Foreground as text colour.
    EXPECT_EQ(dark.children.at(0).props.text_color, "fg-Dark");
    const RenderNode& light = find_node(tree, "App/Themes")->children[2];
    EXPECT_EQ(light.props.border_fill, "ter-Light");
    EXPECT_EQ(light.props.border_width, 1);
}

// The view lays an item's children out inside its border and its padding: the outline that
// marks the active theme must not move them or grow the item.
TEST_F(BuildTest, AThemeItemsOutlineTakesItsRoomFromThePadding) {
    struct Case {
        const char* what;     // also the name of its theme list
        double style_border;  // 0: the style gives no border
        double style_padding;
        double active_inset;
        double other_inset;
    };
    // The border plus the padding stays the same on each side. With One Pixel Border, 1 and 12
    // become 3 and 10 for the active item. Padding is cut only down to 0, so with 1 and 1 the
    // active item gets 3 and 0. Fractions are cut off, so 12.5 counts as 12.
    const Case cases[] = {
        {"One Pixel Border", 1, 12, 13, 13},
        {"No Border", 0, 8, 8, 8},
        {"Fractional Padding", 1, 12.5, 13, 13},
        {"Padding Too Small For The Outline", 1, 1, 3, 2},
    };
    app.themes["Dark (p)"] = ThemeRecord{"Dark", "p", "", "", {}};
    app.themes["Light (p)"] = ThemeRecord{"Light", "p", "", "", {}};
    app.active_theme = "Dark (p)";
    // One theme list per case.
    for (const Case& c : cases) {
        PLayer* list = add_layer(*app_layer, c.what);
        set_attr(*list, "Bind", std::string("ThemeList"));
        PLayer* card = add_layer(*list, "Card", "Button");
        for (const char* side : {"Left", "Top", "Right", "Bottom"}) {
            set_attr(*card, std::string("Padding.") + side, c.style_padding);
        }
        if (c.style_border > 0) {
            set_attr(*add_layer(*card, "Border"), "Thickness", c.style_border);
        }
    }
    const RenderNode tree = build();
    for (const Case& c : cases) {
        const RenderNode* items = find_node(tree, std::string("App/") + c.what);
        ASSERT_NE(items, nullptr) << c.what;
        ASSERT_EQ(items->children.size(), 2u) << c.what;
        for (const RenderNode& item : items->children) {
            const RenderProps& p = item.props;
            const double expected = item.name == "Dark (p)" ? c.active_inset : c.other_inset;
            for (const double padding :
                 {p.padding_left, p.padding_top, p.padding_right, p.padding_bottom}) {
                // Truncating both values makes fractional padding count whole.
                EXPECT_EQ(std::trunc(p.border_width) + std::trunc(padding), expected)
                    << c.what << ", " << item.name;
            }
        }
    }
}

TEST(SplitTrimmed, CutsAtSemicolonsAndTrims) {
    // Pieces are cut at semicolons and trimmed of whitespace, \v, \f and \r included. Empty pieces
    // are dropped, and inner spaces stay.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"Field:a", {"Field:a"}},
        {" Field:a ;\tHref:b\n;; ;", {"Field:a", "Href:b"}},
        {"\v\f\r", {}},
        {"a;b c;", {"a", "b c"}},
    };
    for (const auto& [text, pieces] : cases) {
        EXPECT_EQ(split_trimmed(text), pieces) << text;
    }
}

TEST(SetTextColor, ReachesTextAndIconNodesAtAnyDepth) {
    RenderNode root;
    root.children.resize(2);
    root.children[0].kind = static_cast<int>(NodeKind::Text);
    root.children[1].children.resize(1);
    root.children[1].children[0].kind = static_cast<int>(NodeKind::Icon);
    // Only Text and Icon nodes take the colour, and the walk goes on through the other nodes
    // without changing them.
    set_text_color(root, "#abc");
    EXPECT_EQ(root.props.text_color, "");
    EXPECT_EQ(root.children[0].props.text_color, "#abc");
    EXPECT_EQ(root.children[1].props.text_color, "");
    EXPECT_EQ(root.children[1].children[0].props.text_color, "#abc");
}

}  // namespace
}  // namespace Zintra
