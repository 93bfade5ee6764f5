/*
 * Tests of ZApp's update passes, in which each pass builds a render tree from the style engine's
 * layers, compares it with app.previous_tree and returns the operations that turn one into the
 * other. A ViewModel applies those operations, and after every pass the tests check two things:
 * the view matches previous_tree, and previous_tree matches a fresh build_tree. PassTest builds
 * its layers by hand with the testing helpers and sets ZApp's fields directly. EndToEndTest loads
 * style and theme files from a temporary directory and drives passes through dispatch_event and
 * set_list. describe turns an operation list into short strings, so a whole list can be checked
 * with one comparison.
 */
#include <gtest/gtest.h>

#include "app/tests/style_tree.hpp"
#include "app/tests/view_model.hpp"
#include "app/tree_diff.hpp"
#include "app/zapp.hpp"
#include "style/tests/temp_dir.hpp"

namespace Zintra {
namespace {

using Plexil::PLayer;
using testing::add_layer;
using testing::expect_same_tree;
using testing::finish;
using testing::set_attr;
using testing::set_variant;
using testing::ViewModel;

// UpdateOp::kind is compared as an int here, so each UpdateKind is cast before comparing.
int kind_of(UpdateKind kind) {
    return static_cast<int>(kind);
}

// "Insert App/x@2 <App>" and so on: one short line per operation, for whole-list comparisons.
std::vector<std::string> describe(const std::vector<UpdateOp>& ops) {
    // op.kind indexes this array directly, so the order must follow UpdateKind's numbering and
    // op.kind must lie in 0 to 4.
    static const char* const kNames[] = {"Insert", "Remove", "Update", "Replace", "SetText"};
    std::vector<std::string> lines;
    for (const UpdateOp& op : ops) {
        std::string line = std::string(kNames[op.kind]) + " " + op.path;
        // Only Insert and Replace carry a position and a parent; e.g. showing App/B again at index
        // 1 under App gives "Insert App/B@1 <App>", while a removal is just "Remove App/B".
        if (op.kind == kind_of(UpdateKind::Insert) || op.kind == kind_of(UpdateKind::Replace)) {
            line += "@" + std::to_string(op.index) + " <" + op.parent + ">";
        }
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

// Runs passes against a view stand-in and checks after each that the view shows the tree.
class PassTest : public ::testing::Test {
protected:
    // The widget-kind layers sit at the root beside "App", under the same names the tests pass as
    // the third argument of add_layer; root_name selects "App" as the top of the rendered tree.
    PassTest() {
        for (const char* kind : {"Box", "Text", "Button", "Check Box", "Combo Box"}) {
            add_layer(root(), kind);
        }
        app_layer = add_layer(root(), "App");
        app.root_name = "App";
    }

    PLayer& root() { return *app.engine.root(); }

    // finish runs on the layer tree before update, so layers and attributes added since the last
    // pass are taken into account; the view is then compared against the tree the pass kept.
    std::vector<UpdateOp> pass() {
        finish(root());
        std::vector<UpdateOp> ops = app.update();
        view.apply(ops);
        expect_same_tree(view.tree(), *app.previous_tree);
        // A pass builds into the storage of an older tree; nothing of that tree may show.
        expect_same_tree(*app.previous_tree, app.build_tree());
        return ops;
    }

    ZApp app;
    ViewModel view;
    // Non-owning pointer returned by add_layer; the tests hang their own layers under it.
    PLayer* app_layer = nullptr;
};

// The first pass inserts the whole root at index 0 under an empty parent, with its children inside
// the node, then adds one SetText per pending text, even for App/Other, which has no node; a later
// change in app.texts arrives as an Update.
TEST_F(PassTest, FirstPassInsertsTheWholeTreeThenSetsTexts) {
    add_layer(*app_layer, "Name", "Text");
    app.pending_texts = {{"App/Name", "typed"}, {"App/Other", "more"}};
    const std::vector<UpdateOp> ops = pass();
    EXPECT_EQ(describe(ops), (Lines{"Insert App@0 <>", "SetText App/Name", "SetText App/Other"}));
    EXPECT_EQ(ops[0].node.children.size(), 1u);
    EXPECT_EQ(ops[1].node.text, "typed");
    EXPECT_TRUE(app.pending_texts.empty());
    EXPECT_TRUE(pass().empty());

    app.texts["App/Name"] = "Ada";
    const std::vector<UpdateOp> update = pass();
    EXPECT_EQ(describe(update), (Lines{"Update App/Name"}));
    EXPECT_EQ(update[0].node.text, "Ada");
}

// Font family, shrink and a Bind that names no source change nothing the diff compares, so the
// pass is empty.
TEST_F(PassTest, ChangesOutsideTheComparedFieldsGiveNoOperation) {
    PLayer* name = add_layer(*app_layer, "Name", "Text");
    pass();
    set_attr(*name, "Font.Family", std::string("monospace"));
    set_attr(*name, "Layout.Shrink", 2.0);
    set_attr(*name, "Bind", std::string("Nothing:here"));
    EXPECT_TRUE(pass().empty());
}

// Hiding B removes only B; showing it again inserts it back at index 1, between A and C.
TEST_F(PassTest, HidingAndShowingAChild) {
    add_layer(*app_layer, "A", "Text");
    add_layer(*app_layer, "B", "Text");
    add_layer(*app_layer, "C", "Text");
    pass();
    app.hidden_nodes.insert("App/B");
    EXPECT_EQ(describe(pass()), (Lines{"Remove App/B"}));
    app.hidden_nodes.erase("App/B");
    EXPECT_EQ(describe(pass()), (Lines{"Insert App/B@1 <App>"}));
}

// The bound list repeats Item per entry and puts a Sep between entries, not after the last, and
// the last entry takes the "Last" variant. With a and b the children are a, a:sep, b; adding c
// turns b into a plain item (Update), inserts b:sep at 3 and c at 4. Removing a takes a:sep with
// it.
TEST_F(PassTest, GrowingShrinkingAndReorderingAList) {
    PLayer* list = add_layer(*app_layer, "List");
    set_attr(*list, "Bind", std::string("List:items"));
    PLayer* item = add_layer(*list, "Item", "Text");
    set_variant(*set_attr(*item, "Fill", std::string("plain")), "Last", std::string("last"));
    add_layer(*list, "Sep", "Box");
    // Entries carry only an id; their fields stay empty.
    auto entries = [](std::initializer_list<const char*> ids) {
        std::vector<ListEntry> result;
        for (const char* id : ids) {
            result.push_back(ListEntry{id, {}});
        }
        return result;
    };

    app.lists["items"] = entries({"a", "b"});
    pass();
    app.lists["items"] = entries({"a", "b", "c"});
    EXPECT_EQ(describe(pass()), (Lines{"Update App/List/b", "Insert App/List/b:sep@3 <App/List>",
                                       "Insert App/List/c@4 <App/List>"}));
    app.lists["items"] = entries({"b", "c"});
    EXPECT_EQ(describe(pass()), (Lines{"Remove App/List/a", "Remove App/List/a:sep"}));
    app.lists["items"] = entries({"c", "b"});
    const std::vector<UpdateOp> swapped = pass();
    EXPECT_FALSE(swapped.empty());
    // Duplicate ids never leave a node behind or remove one twice (the view stand-in checks).
    app.lists["items"] = entries({"c", "b", "c", "b"});
    pass();
    app.lists["items"] = entries({"b", "b"});
    pass();
    // With ids b and b the list holds a single node, so a repeated id shows once.
    EXPECT_EQ(app.previous_tree->children[0].children.size(), 1u);
}

// An empty root name gives a root with an empty name and path ("Insert @0 <>"). Moving the root to
// another layer is always a Remove of the old path followed by an Insert at 0, never an Update.
TEST_F(PassTest, ARootAtAnotherPathIsRemovedAndTheNewOneInserted) {
    add_layer(root(), "Other", "Box");
    app.root_name = "";
    std::vector<UpdateOp> ops = pass();
    EXPECT_EQ(describe(ops), (Lines{"Insert @0 <>"}));
    EXPECT_TRUE(app.previous_tree->name.empty());

    app.root_name = "App";
    EXPECT_EQ(describe(pass()), (Lines{"Remove ", "Insert App@0 <>"}));
    app.root_name = "Other";
    EXPECT_EQ(describe(pass()), (Lines{"Remove App", "Insert Other@0 <>"}));
    EXPECT_TRUE(pass().empty());
}

// A root view name that names nothing leaves the window empty: the first pass that meets the
// name says so, the passes after it do not, and another such name is reported again.
TEST_F(PassTest, ARootThatNamesNoLayerIsReportedOncePerName) {
    // Sets the root name, runs the passes with stderr captured and returns what they printed.
    const auto console_of_passes = [this](const std::string& root_name, int passes) {
        app.root_name = root_name;
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < passes; ++i) {
            pass();
        }
        return ::testing::internal::GetCapturedStderr();
    };
    const std::string missing =
        "update: No layer named `Tasks` for the root view, so the window shows nothing.\n";
    EXPECT_EQ(console_of_passes("Tasks", 3), missing);
    EXPECT_EQ(console_of_passes("Tasks", 1), "");
    EXPECT_EQ(console_of_passes("", 2),
              "update: The root view name is empty, so the window shows nothing.\n");
    // A root that resolves clears the remembered name, so the same missing name "Tasks" is
    // reported again afterwards.
    EXPECT_EQ(console_of_passes("App", 2), "");
    EXPECT_EQ(console_of_passes("Tasks", 2), missing);
}

// Before window_height is set, the panel shows its Size.Height of 12. At 701 the viewport share
// 0.5 gives 350.5, shown as 351. A share of 0 clears uses_viewport_height.
TEST_F(PassTest, ViewportHeightsComboBoxesAndCheckBoxes) {
    PLayer* panel = add_layer(*app_layer, "Panel", "Box");
    set_attr(*panel, "Size.Height Viewport", 0.5);
    set_attr(*panel, "Size.Height", 12.0);
    add_layer(*panel, "Agree", "Check Box");
    add_layer(*app_layer, "Pick", "Combo Box");

    pass();
    EXPECT_TRUE(app.uses_viewport_height);
    EXPECT_EQ(app.previous_tree->children[0].props.height, 12);
    EXPECT_EQ(app.check_box_paths, (std::set<std::string>{"App/Panel/Agree"}));

    app.window_height = 701;
    EXPECT_EQ(describe(pass()), (Lines{"Update App/Panel"}));
    EXPECT_EQ(app.previous_tree->children[0].props.height, 351);

    // Options and a selected value set after a pass reach the view as one Update of the combo box.
    app.combo_options["App/Pick"] = {{"a", "A"}, {"b", "B"}};
    app.combo_values["App/Pick"] = "b";
    const std::vector<UpdateOp> ops = pass();
    ASSERT_EQ(describe(ops), (Lines{"Update App/Pick"}));
    EXPECT_EQ(ops[0].node.options.size(), 2u);
    EXPECT_EQ(ops[0].node.selected, "b");

    set_attr(*panel, "Size.Height Viewport", 0.0);
    pass();
    EXPECT_FALSE(app.uses_viewport_height);

    // Two passes, so that the second builds into the tree that held the options.
    app.combo_options.erase("App/Pick");
    app.combo_values.erase("App/Pick");
    pass();
    pass();
    EXPECT_TRUE(app.previous_tree->children[1].options.empty());
    EXPECT_TRUE(app.previous_tree->children[1].selected.empty());
}

// The whole road: style files and theme files loaded from disk, then passes driven through the
// application object's own operations.
class EndToEndTest : public ::testing::Test {
protected:
    // The widgets file declares the base layers, such as Box, Markdown, Detail and a Check Box
    // whose fill changes under @Checked. The mounts hold the theme defaults and the "App" view.
    // The two theme files are keyed as the name followed by the publisher in parentheses, and that
    // form is also the startup key.
    void SetUp() override {
        dir.write("styles/widgets/widgets.pxs", R"(Box
Text:
    Text Color: Theme/Foreground
Button:
    Fill: Theme/Primary
    Corner Radii.Top Left: 4
Markdown
Check Box:
    Fill: Theme/Secondary @Checked: Theme/Primary
Detail
)");
        dir.write("styles/mounts/theme.pxs", R"(Theme:
    Foreground: #e3e3e3
    Primary: #36393f
    Secondary: #2f3136
    Tertiary: #25272b
    Gradient.
        Start: 0
        Start Color: #3a3c42
        End: 1
        End Color: #42454d
)");
        dir.write("styles/mounts/app.pxs", R"(App:
    Fill.Start Color: Theme/Gradient.Start Color
    Fill.End Color: Theme/Gradient.End Color
    Fill.Start: Theme/Gradient.Start
    Fill.End: Theme/Gradient.End
    Title << Zintra/Text:
        Text: "Settings"
    Themes:
        Bind: "ThemeList"
        Swatch << Zintra/Button:
            Label << Zintra/Text:
                Bind: "ThemeName"
    Dirs:
        Bind: "List:dirs"
        Row << Zintra/Box:
            Name << Zintra/Text:
                Bind: "Field:name"
            Remove << Zintra/Button:
                Intent: "list:remove"
        Divider << Zintra/Box:
            Size.Height: 1
    Add << Zintra/Button:
        Intent: "list:add:dirs"
        Text: "Add"
    Agree << Zintra/Check Box:
        Text: "Agree"
    Notes << Zintra/Markdown:
        Text: "# Notes"
    Tip << Zintra/Detail:
        Text: "never shown"
    Card << Zintra/Box:
        Border << Zintra/Detail:
            Fill: Theme/Tertiary
            Thickness: 2
)");
        dir.write("themes/dark.json", R"({"Dark": {"_meta": {"publisher": "plindorllc"},
            "Foreground": "#e3e3e3", "Primary": "#36393f", "Secondary": "#2f3136",
            "Tertiary": "#25272b", "Gradient": ["0:#3a3c42", "1:#42454d"]}})");
        dir.write("themes/light.json", R"({"Light": {"_meta": {"publisher": "plindorllc"},
            "Foreground": "#111111", "Primary": "#fafafa", "Secondary": "#eeeeee",
            "Tertiary": "#dddddd", "Gradient": ["0:#ffffff", "0.5:#f0f0f0"]}})");
        ASSERT_TRUE(app.load_styles_and_themes(dir.str() + "/themes", dir.str() + "/styles",
                                               "Dark (plindorllc)", {}));
        app.root_name = "App";
        // Each entry's id becomes the node name under Dirs, and its "name" field feeds the Row's
        // Field:name binding.
        app.lists["dirs"] = {ListEntry{"dir:/home/a", {{"name", "a"}}},
                             ListEntry{"dir:/home/b", {{"name", "b"}}}};
    }

    // Same checks as PassTest::pass; the tree comes from the loaded files, so no finish call is
    // made.
    std::vector<UpdateOp> pass() {
        std::vector<UpdateOp> ops = app.update();
        view.apply(ops);
        expect_same_tree(view.tree(), *app.previous_tree);
        // A pass builds into the storage of an older tree; nothing of that tree may show.
        expect_same_tree(*app.previous_tree, app.build_tree());
        return ops;
    }

    // Returns the first child with that name. On a miss it records a non-fatal failure and returns
    // the node itself, so later checks still read a valid reference.
    const RenderNode& child(const RenderNode& node, const std::string& name) {
        for (const RenderNode& c : node.children) {
            if (c.name == name) {
                return c;
            }
        }
        ADD_FAILURE() << "no child " << name << " in " << node.path;
        return node;
    }

    Plexil::testing::TempDir dir;
    ZApp app;
    ViewModel view;
};

TEST_F(EndToEndTest, PassesFollowThemesListsClicksAndHiddenNodes) {
    const std::vector<UpdateOp> first = pass();
    ASSERT_EQ(first.size(), 1u);
    const RenderNode& tree = first[0].node;
    std::vector<std::string> names;
    for (const RenderNode& c : tree.children) {
        names.push_back(c.name);
    }
    // Tip is missing: a Detail layer yields no child node, and Card's Border shows up instead as
    // Card's border_fill and border_width.
    EXPECT_EQ(names, (Lines{"Title", "Themes", "Dirs", "Add", "Agree", "Notes", "Card"}));
    EXPECT_EQ(tree.props.fill, "0:#3a3c42,1:#42454d");
    EXPECT_TRUE(tree.props.fill_is_gradient);
    EXPECT_EQ(child(tree, "Title").text, "Settings");
    EXPECT_EQ(child(tree, "Title").props.text_color, "#e3e3e3");
    // Themes holds one Swatch per theme, named by theme key; its Label, bound to ThemeName, shows
    // the name without the publisher.
    const RenderNode& dark = child(child(tree, "Themes"), "Dark (plindorllc)");
    EXPECT_EQ(dark.kind, static_cast<int>(NodeKind::Button));
    EXPECT_EQ(dark.props.border_width, 3);
    EXPECT_EQ(dark.props.radius_top_left, 4);
    EXPECT_EQ(child(dark, "Label").text, "Dark");
    EXPECT_EQ(child(child(tree, "Themes"), "Light (plindorllc)").props.fill, "#fafafa");
    const RenderNode& dirs = child(tree, "Dirs");
    ASSERT_EQ(dirs.children.size(), 3u);
    EXPECT_EQ(dirs.children[1].name, "dir:/home/a:sep");
    EXPECT_EQ(dirs.children[1].props.height, 1);
    EXPECT_EQ(child(dirs.children[0], "Name").text, "a");
    EXPECT_EQ(child(tree, "Notes").props.code_background, "#2f3136");
    EXPECT_EQ(child(tree, "Agree").props.fill, "#2f3136");
    const RenderNode& card = child(tree, "Card");
    EXPECT_EQ(card.props.border_fill, "#25272b");
    EXPECT_EQ(card.props.border_width, 2);
    EXPECT_TRUE(card.children.empty());
    EXPECT_EQ(app.check_box_paths, (std::set<std::string>{"App/Agree"}));
    // Three list actions: the Remove button of each of the two rows and the one Add button.
    EXPECT_EQ(app.list_actions.size(), 3u);

    EXPECT_TRUE(pass().empty());

    // A click on a swatch changes the theme; every node only restyles, so the whole pass is
    // Updates.
    app.dispatch_event("App/Themes/Light (plindorllc)", "click");
    const std::vector<UpdateOp> themed = pass();
    ASSERT_FALSE(themed.empty());
    for (const UpdateOp& op : themed) {
        EXPECT_EQ(op.kind, kind_of(UpdateKind::Update)) << op.path;
    }
    EXPECT_EQ(app.previous_tree->props.fill, "0:#ffffff,0.5:#f0f0f0");
    EXPECT_EQ(child(*app.previous_tree, "Title").props.text_color, "#111111");

    app.set_list("dirs", {ListEntry{"dir:/home/a", {{"name", "a"}}},
                          ListEntry{"dir:/home/b", {{"name", "b"}}},
                          ListEntry{"dir:/home/c", {{"name", "c"}}}});
    EXPECT_EQ(describe(pass()), (Lines{"Insert App/Dirs/dir:/home/b:sep@3 <App/Dirs>",
                                       "Insert App/Dirs/dir:/home/c@4 <App/Dirs>"}));

    // The click checks the box, and its fill moves from the Secondary colour to the @Checked
    // Primary, now the Light theme's #fafafa.
    app.dispatch_event("App/Agree", "click");
    EXPECT_EQ(describe(pass()), (Lines{"Update App/Agree"}));
    EXPECT_EQ(child(*app.previous_tree, "Agree").props.fill, "#fafafa");

    app.hidden_nodes.insert("App/Notes");
    EXPECT_EQ(describe(pass()), (Lines{"Remove App/Notes"}));
}

}  // namespace
}  // namespace Zintra
