// The demo wired into an application object that loaded the real style
// sources, themes and icons, driven through real render passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/find_node.hpp"
#include "app/zapp.hpp"
#include "examples/demo/demo_window.hpp"
#include "examples/demo/tests/fake_services.hpp"
#include "style/tests/tree_support.hpp"

namespace Zintra {
namespace {

// This is the source tree root, taken from the ZINTRA_SOURCE_DIR macro; every theme, style and
// icon path below is built from it.
const std::string source_root = ZINTRA_SOURCE_DIR;

using testing::find_node;

// Walks the render tree depth first and appends the source of each icon node in tree order,
// keeping duplicates.
void collect_icon_sources(const RenderNode& node, std::vector<std::string>& sources) {
    if (node.kind == static_cast<int>(NodeKind::Icon)) {
        sources.push_back(node.props.source);
    }
    for (const RenderNode& child : node.children) {
        collect_icon_sources(child, sources);
    }
}

class DemoAssets : public ::testing::Test {
protected:
    // Settings and services go in before the styles load and the demo is built, so each test
    // starts from the wired demo with its initial hidden nodes.
    void SetUp() override {
        app.app_version = "3.0.1";
        app.settings["update.manifest_url"] = "https://downloads.zintra.example/manifest.json";
        services.install(app);
        // A fatal failure in SetUp skips the test body, so no test runs against a half-loaded app.
        ASSERT_TRUE(app.load_styles_and_themes(source_root + "/themes", source_root + "/styles",
                                               "Dark (plindorllc)",
                                               {source_root + "/examples/demo/styles"}));
        build_demo_app(app);
    }
    // update() runs one render pass and leaves the tree in previous_tree; returning a copy keeps
    // later passes from changing what the test holds.
    RenderNode render() {
        app.update();
        return *app.previous_tree;
    }

    Plexil::testing::LogCapture log;  // before the application, whose loading it hears
    ZApp app;
    FakeServices services;
};

TEST_F(DemoAssets, StyleSourcesLoadWithoutAConsoleLine) {
    // Any console line during loading, such as a style warning, fails this test.
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    EXPECT_EQ(app.active_theme, "Dark (plindorllc)");
    EXPECT_TRUE(app.themes.count("Light (plindorllc)"));
}

TEST_F(DemoAssets, EveryClickablePathTheDemoWiresIsAButtonOrCheckBox) {
    // Show everything the demo hides at start, so every wired path is built.
    app.hidden_nodes.clear();
    const RenderNode tree = render();
    // This guards against a vacuous pass, since with no handlers the loop below would check
    // nothing.
    ASSERT_FALSE(app.click_handlers.empty());
    for (const auto& [path, handler] : app.click_handlers) {
        const RenderNode* node = find_node(tree, path);
        // ASSERT stops at the first missing path because the kind check below would dereference
        // null.
        ASSERT_NE(node, nullptr) << path;
        EXPECT_TRUE(node->kind == static_cast<int>(NodeKind::Button) ||
                    node->kind == static_cast<int>(NodeKind::CheckBox))
            << path << " has kind " << node->kind;
    }
    // These paths have no click handler but must still be built once nothing is hidden.
    for (const std::string path :
         {"App/Demo Window/App Pane/Welcome/Toggle", "App/Update Dialog/Body/Status",
          "App/Demo Window/Settings Menu/App Settings/Version Section/Current Version",
          "App/Theme Directories Dialog/Body/Source List",
          "App/Theme Directories Dialog/Body/Empty State"}) {
        EXPECT_NE(find_node(tree, path), nullptr) << path;
    }
    // The loop above accepts either kind; only the welcome toggle is pinned to CheckBox.
    EXPECT_EQ(find_node(tree, "App/Demo Window/App Pane/Welcome/Toggle")->kind,
              static_cast<int>(NodeKind::CheckBox));
}

TEST_F(DemoAssets, WindowControlsAndListActionsCarryTheirIntents) {
    app.hidden_nodes.clear();
    const RenderNode tree = render();
    const std::string controls = "App/Demo Window/Titlebar/Window Controls/";
    // Intents are plain strings carried in the render props: drag on the title bar and resize on
    // the whole window.
    EXPECT_EQ(find_node(tree, "App/Demo Window/Titlebar")->props.intent, "window:drag");
    EXPECT_EQ(find_node(tree, "App/Demo Window")->props.intent, "window:resize");
    EXPECT_EQ(find_node(tree, controls + "Minimize Button")->props.intent, "window:minimize");
    EXPECT_EQ(find_node(tree, controls + "Maximize Button")->props.intent, "window:maximize");
    EXPECT_EQ(find_node(tree, controls + "Close Button")->props.intent, "window:close");

    const std::string add = "App/Theme Directories Dialog/Body/Footer/Add Directory Button";
    // The add button is found in list_actions, whose entry names both the list and the action.
    ASSERT_TRUE(app.list_actions.count(add));
    EXPECT_EQ(app.list_actions[add].list, "themeSources");
    EXPECT_EQ(app.list_actions[add].action, "add");
}

// Returns the names of the direct children in order, for checking layout order.
std::vector<std::string> child_names(const RenderNode& node) {
    std::vector<std::string> names;
    for (const RenderNode& child : node.children) {
        names.push_back(child.name);
    }
    return names;
}

TEST_F(DemoAssets, TheWindowFillsTheRootAndStacksItsPartsInOrder) {
    app.hidden_nodes.clear();
    const RenderNode tree = render();
    const RenderNode* window = find_node(tree, "App/Demo Window");
    ASSERT_NE(window, nullptr);
    // A column centres children at their own width unless it stretches them.
    EXPECT_EQ(tree.props.align, "Stretch");
    EXPECT_EQ(window->props.align, "Stretch");
    EXPECT_EQ(window->props.grow, 1);
    // The Settings Menu appears only because every node was unhidden above.
    EXPECT_EQ(child_names(*window),
              (std::vector<std::string>{"Titlebar", "Divider", "App Pane", "Settings Menu"}));
}

TEST_F(DemoAssets, DialogsStretchTheirTitleBarAndBodyAcrossTheirWidth) {
    app.hidden_nodes.clear();
    const RenderNode tree = render();
    // Both dialogs must meet the same layout rules.
    for (const std::string dialog : {"App/Theme Directories Dialog", "App/Update Dialog"}) {
        const RenderNode* node = find_node(tree, dialog);
        ASSERT_NE(node, nullptr) << dialog;
        EXPECT_EQ(node->props.overlay, "Modal") << dialog;
        // Otherwise the title bar sits centred at its own width: its title
        // cannot grow, the close button leaves the corner and only the title drags.
        EXPECT_EQ(node->props.align, "Stretch") << dialog;
        EXPECT_EQ(child_names(*node), (std::vector<std::string>{"Titlebar", "Body"})) << dialog;
        EXPECT_EQ(find_node(tree, dialog + "/Titlebar")->props.intent, "window:drag") << dialog;
        // A positive grow lets the title take the free width, which keeps the close button at the
        // far end.
        EXPECT_GT(find_node(tree, dialog + "/Titlebar/Title")->props.grow, 0) << dialog;
    }
}

// A primary action's label is set like the other primary action's own text,
// and the documentation link reads as a link: regular text over a rule in its
// own colour, not a bold label.
TEST_F(DemoAssets, PrimaryActionsAreAlikeAndTheDocsLinkReadsAsALink) {
    app.hidden_nodes.clear();
    const RenderNode tree = render();
    const std::string dialog = "App/Theme Directories Dialog/Body";
    const RenderNode* check = find_node(
        tree,
        "App/Demo Window/Settings Menu/App Settings/Version Section/Actions/Check Updates Button");
    const RenderNode* add = find_node(tree, dialog + "/Footer/Add Directory Button/Add Label");
    ASSERT_NE(check, nullptr);
    ASSERT_NE(add, nullptr);
    // The two labels are compared with each other rather than with fixed values, so a theme change
    // that alters both still passes.
    EXPECT_EQ(add->props.font_weight, check->props.font_weight);
    EXPECT_EQ(add->props.text_color, check->props.text_color);

    const RenderNode* message = find_node(tree, dialog + "/Empty State/Empty Message");
    const RenderNode* link =
        find_node(tree, dialog + "/Empty State/Learn More Button/Learn More Label");
    ASSERT_NE(message, nullptr);
    ASSERT_NE(link, nullptr);
    // The ASSERT comes before indexing children 0 and 1.
    ASSERT_EQ(child_names(*link), (std::vector<std::string>{"Label", "Underline"}));
    const RenderNode& text = link->children[0];
    const RenderNode& underline = link->children[1];
    EXPECT_EQ(text.text, "Learn about custom themes");
    EXPECT_EQ(text.props.font_weight, message->props.font_weight);
    EXPECT_EQ(underline.props.height, 1);
    // The underline's fill must equal the link text's colour.
    EXPECT_EQ(underline.props.fill, text.props.text_color);
}

TEST_F(DemoAssets, ACheckBoxShowsItsMarkOnlyWhileChecked) {
    const std::string toggle = "App/Demo Window/App Pane/Welcome/Toggle";
    // A missing mark gives -1, which fails against both 0 and 1 instead of passing as unchecked.
    const auto mark_opacity = [&] {
        const RenderNode tree = render();
        const RenderNode* mark = find_node(tree, toggle + "/Indicator/Mark");
        return mark == nullptr ? -1.0 : mark->props.opacity;
    };
    // Each reading runs a fresh render pass, so the opacity reflects the state after the last
    // click.
    EXPECT_EQ(mark_opacity(), 0.0);
    app.dispatch_event(toggle, "click");
    EXPECT_EQ(mark_opacity(), 1.0);
    app.dispatch_event(toggle, "click");
    EXPECT_EQ(mark_opacity(), 0.0);
}

// A click changes hidden_nodes at once, but the tree changes only on the next render, so each
// check renders again.
TEST_F(DemoAssets, TitleBarTabsShowAndHideTheirPanesInTheNextPass) {
    const std::string window = "App/Demo Window";
    RenderNode tree = render();
    EXPECT_NE(find_node(tree, window + "/App Pane"), nullptr);
    // Hidden nodes are left out of the tree entirely, so find_node returns null for them.
    EXPECT_EQ(find_node(tree, window + "/Settings Menu"), nullptr);
    EXPECT_EQ(find_node(tree, "App/Update Dialog"), nullptr);
    EXPECT_EQ(find_node(tree, "App/Theme Directories Dialog"), nullptr);

    app.dispatch_event(window + "/Titlebar/Right Tabs/Settings Tab", "click");
    tree = render();
    EXPECT_EQ(find_node(tree, window + "/App Pane"), nullptr);
    ASSERT_NE(find_node(tree, window + "/Settings Menu"), nullptr);
    EXPECT_NE(find_node(tree, window + "/Settings Menu/App Settings"), nullptr);
    EXPECT_EQ(find_node(tree, window + "/Settings Menu/Appearance Settings"), nullptr);

    app.dispatch_event(window + "/Settings Menu/Sidebar/Appearance Tab", "click");
    tree = render();
    const RenderNode* themes =
        find_node(tree, window + "/Settings Menu/Appearance Settings/Theme List");
    ASSERT_NE(themes, nullptr);
    // SetUp loaded two themes, and the active one comes first.
    ASSERT_EQ(themes->children.size(), 2u);
    EXPECT_EQ(themes->children[0].name, "Dark (plindorllc)");
    // The active theme's entry has a border width of 3 against 1 for the other one.
    EXPECT_EQ(themes->children[0].props.border_width, 3);
    EXPECT_EQ(themes->children[1].props.border_width, 1);
}

TEST_F(DemoAssets, AThemeClickRecoloursTheWindowWithUpdatesOnly) {
    app.dispatch_event("App/Demo Window/Titlebar/Right Tabs/Settings Tab", "click");
    app.dispatch_event("App/Demo Window/Settings Menu/Sidebar/Appearance Tab", "click");
    // This render sets previous_tree, so the next update diffs against the tree drawn in the old
    // theme.
    render();
    app.dispatch_event(
        "App/Demo Window/Settings Menu/Appearance Settings/Theme List/Light (plindorllc)", "click");
    EXPECT_EQ(app.active_theme, "Light (plindorllc)");
    const auto ops = app.update();
    ASSERT_FALSE(ops.empty());
    // Every op must be an Update: a recolour changes properties in place and never adds or removes
    // nodes.
    for (const UpdateOp& op : ops) {
        EXPECT_EQ(op.kind, static_cast<int>(UpdateKind::Update)) << op.path;
    }
    const RenderNode* title = find_node(*app.previous_tree, "App/Demo Window/Titlebar/Title");
    ASSERT_NE(title, nullptr);
    // Once the diff is applied, the title's text colour comes from the light theme.
    EXPECT_EQ(title->props.text_color, "#1f2328");
}

TEST_F(DemoAssets, ThemeSourcesSwitchTheSourceListAndTheEmptyState) {
    const std::string body = "App/Theme Directories Dialog/Body";
    app.dispatch_event(
        "App/Demo Window/Settings Menu/Appearance Settings/Theme Bar/"
        "Manage Theme Directories Button",
        "click");
    // With the dialog open and no sources, the empty state is built and the source list is not.
    RenderNode tree = render();
    EXPECT_NE(find_node(tree, body + "/Empty State"), nullptr);
    EXPECT_EQ(find_node(tree, body + "/Source List"), nullptr);

    // set_list fires the binding the demo registered, which swaps the two nodes before the next
    // render.
    app.set_list("themeSources", {ListEntry{"dir:/home/ada/themes", {{"label", "themes"}}},
                                  ListEntry{"dir:/opt/themes", {{"label", "themes"}}}});
    tree = render();
    EXPECT_EQ(find_node(tree, body + "/Empty State"), nullptr);
    const RenderNode* list = find_node(tree, body + "/Source List");
    ASSERT_NE(list, nullptr);
    // Separators go only between items, so n items give 2n-1 children; here 2 give 3.
    ASSERT_EQ(list->children.size(), 3u);  // item, separator, item
    // Each item's remove button is registered under the item's rendered path and carries that
    // entry's id.
    const std::string remove = list->children[0].path + "/Remove Button";
    ASSERT_TRUE(app.list_actions.count(remove));
    EXPECT_EQ(app.list_actions[remove].id, "dir:/home/ada/themes");
    EXPECT_EQ(app.list_actions[remove].action, "remove");
}

// The view keeps a dialog within the main window; a list as tall as its saved
// folders would push "Add Directory" out of the dialog unless the list scrolls.
TEST_F(DemoAssets, ALongSourceListScrollsAndTheAddButtonStaysOutsideIt) {
    const std::string dialog = "App/Theme Directories Dialog";
    // Only the dialog is unhidden, and the rest of the start state stays as it was.
    app.hidden_nodes.erase(dialog);
    std::vector<ListEntry> sources;
    for (int i = 0; i < 30; ++i) {
        sources.push_back({"dir:/themes/" + std::to_string(i), {{"label", std::to_string(i)}}});
    }
    app.set_list("themeSources", sources);
    const RenderNode tree = render();
    const RenderNode* list = find_node(tree, dialog + "/Body/Source List");
    ASSERT_NE(list, nullptr);
    // 30 items give 2*30-1 = 59 children.
    EXPECT_EQ(list->children.size(), 59u);  // items and the separators between them
    EXPECT_EQ(list->props.scroll, "Vertical");

    const std::string add = dialog + "/Body/Footer/Add Directory Button";
    ASSERT_NE(find_node(tree, add), nullptr);
    // Nothing on the way from the dialog to the button scrolls it out of view.
    for (std::string path = dialog; path != add;
         path = add.substr(0, add.find('/', path.size() + 1))) {
        const RenderNode* node = find_node(tree, path);
        ASSERT_NE(node, nullptr) << path;
        // An empty scroll prop means the node does not scroll.
        EXPECT_EQ(node->props.scroll, "") << path;
    }
}

TEST_F(DemoAssets, EveryIconTheStylesNameExistsWithShapesToRecolour) {
    app.hidden_nodes.clear();
    std::vector<std::string> sources;
    // Icons are collected from a tree with nothing hidden, so icons in dialogs and hidden panes
    // are included.
    collect_icon_sources(render(), sources);
    ASSERT_FALSE(sources.empty());
    // Recolouring fills only the shapes that carry an id and a fill attribute.
    const std::regex recolourable(R"(<(path|circle|rect|ellipse)\b[^>]*\bid="[^"]+"[^>]*\bfill=")");
    for (const std::string& source : sources) {
        // Each icon source names an SVG file under icons, given without its extension.
        std::ifstream file(source_root + "/icons/" + source + ".svg");
        // ASSERT stops at the first icon file that cannot be opened.
        ASSERT_TRUE(file) << source;
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_TRUE(std::regex_search(text.str(), recolourable)) << source;
    }
}

}  // namespace
}  // namespace Zintra
