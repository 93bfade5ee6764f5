#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <iterator>
#include <set>

#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/editor_widget.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra {
namespace {

using testing::make_node;
using testing::ViewFixture;

class RecordsTest : public ViewFixture {
protected:
    RecordsTest() { mount_root(); }

    static RenderNode child(const std::string& name, double grow = 0) {
        RenderNode node = make_node(NodeKind::Box, "App", name);
        node.props.height = 20;
        node.props.grow = grow;
        return node;
    }

    // The names of the children standing in App's layout, in layout order.
    std::vector<std::string> layout_order() {
        std::vector<std::string> order;
        QBoxLayout* layout = record("App").children_layout;
        for (int i = 0; i < layout->count(); ++i) {
            const auto it = view.outer_paths.find(layout->itemAt(i)->widget());
            if (it != view.outer_paths.end()) {
                order.push_back(it->second.substr(std::string("App/").size()));
            }
        }
        return order;
    }
};

using Order = std::vector<std::string>;

TEST_F(RecordsTest, InsertCountsOnlyChildrenStandingInTheLayout) {
    struct Case {
        int bar_at;  // where the pinned bar d stands among the children
        int index;   // where the new child enters
        Order expected;
    };
    const Case cases[] = {
        {3, 0, {"new", "a", "b", "c"}}, {3, 1, {"a", "new", "b", "c"}},
        {3, 3, {"a", "b", "c", "new"}}, {3, 4, {"a", "b", "c", "new"}},
        {0, 0, {"new", "a", "b", "c"}}, {0, 1, {"new", "a", "b", "c"}},
        {0, 2, {"a", "new", "b", "c"}}, {1, 2, {"a", "new", "b", "c"}},
        {1, 9, {"a", "b", "c", "new"}},
    };
    for (const Case& c : cases) {
        std::vector<RenderNode> children = {child("a"), child("b"), child("c")};
        RenderNode bar = child("d");
        bar.props.overlay = "PinnedBottom";
        children.insert(children.begin() + c.bar_at, bar);
        RenderNode box = make_node(NodeKind::Box, "", "App", children);
        box.props.height = 400;
        insert(box);
        ASSERT_TRUE(record("App/d").floating_bar);
        ASSERT_EQ(record("App").floating_children, 1);

        insert(child("new"), "App", c.index);
        EXPECT_EQ(layout_order(), c.expected) << "bar at " << c.bar_at << ", index " << c.index;
        view.release_subtree("App");
        settle();
    }
}

TEST_F(RecordsTest, LayoutFollowsTheChildOrderThroughInsertsAndRemoves) {
    // Children a, the pinned bar d, b, the dialog m and c: d and m stand outside the layout,
    // and every insert and remove before, between and after them shifts where they stand.
    RenderNode bar = child("d");
    bar.props.overlay = "PinnedBottom";
    RenderNode box = make_node(NodeKind::Box, "", "App", {child("a"), bar, child("b"), child("c")});
    box.props.height = 400;
    insert(box);
    RenderNode dialog = child("m");
    dialog.props.overlay = "Modal";
    insert(dialog, "App", 3);
    ASSERT_EQ(view.modals.count("App/m"), 1u);

    Order order = {"a", "d", "b", "m", "c"};
    const std::set<std::string> outside = {"d", "m"};
    struct Step {
        const char* name;
        int index;  // where it enters; -1 removes it
    };
    const Step steps[] = {
        {"x", 0}, {"a", -1}, {"y", 2},  {"z", 4}, {"b", -1}, {"v", 9},
        {"w", 1}, {"x", -1}, {"d", -1}, {"u", 1}, {"m", -1}, {"t", 2},
    };
    for (const Step& step : steps) {
        if (step.index < 0) {
            remove("App/" + std::string(step.name));
            std::erase(order, step.name);
        } else {
            insert(child(step.name), "App", step.index);
            const auto at = std::min<std::size_t>(step.index, order.size());
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), step.name);
        }
        Order child_order;
        for (const std::string& path : record("App").child_paths) {
            child_order.push_back(path.substr(std::string("App/").size()));
        }
        EXPECT_EQ(child_order, order) << "after " << step.name;
        Order in_layout;
        std::copy_if(order.begin(), order.end(), std::back_inserter(in_layout),
                     [&](const std::string& name) { return outside.count(name) == 0; });
        EXPECT_EQ(layout_order(), in_layout) << "after " << step.name;
    }
    EXPECT_TRUE(record("App").outside.empty());
}

TEST_F(RecordsTest, ARemovedNodeLeavesAtOnceAndItsWidgetsDieLater) {
    insert(make_node(NodeKind::Box, "", "App",
                     {make_node(NodeKind::Editor, "App", "First"),
                      make_node(NodeKind::Editor, "App", "Second")}));
    QApplication::setActiveWindow(view.root);
    QWidget* typing = record("App/First").editor->line_edit;
    typing->setFocus();
    if (QApplication::focusWidget() != typing) {
        GTEST_SKIP() << "this platform gives no window the keyboard focus";
    }
    QPointer<QWidget> gone = record("App/First").outer;
    QBoxLayout* layout = record("App").children_layout;

    remove("App/First");
    // The records, the widget map and the layout forget the node at once...
    EXPECT_EQ(view.find_node("App/First"), nullptr);
    EXPECT_EQ(view.find_node_by_widget(gone), nullptr);
    EXPECT_EQ(view.outer_paths.count(gone), 0u);
    EXPECT_EQ(layout->indexOf(gone), -1);
    EXPECT_EQ(layout->count(), 3);  // spacer, Second, spacer
    EXPECT_EQ(record("App").child_paths, std::vector<std::string>{"App/Second"});
    // ...hidden in its window, and the keyboard focus goes nowhere rather than into the
    // other field.
    ASSERT_FALSE(gone.isNull());
    EXPECT_TRUE(gone->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    settle();
    EXPECT_TRUE(gone.isNull());
}

TEST_F(RecordsTest, AScrollingBoxRemovedInItsOwnScrollSignalDiesAfterIt) {
    RenderNode pane = make_node(NodeKind::Box, "App", "Pane", {child("Tall")});
    pane.props.scroll = "Vertical";
    pane.props.height = 100;
    pane.children[0].props.height = 400;
    insert(make_node(NodeKind::Box, "", "App", {pane}));
    auto* area = record("App/Pane").box->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QPointer<QScrollBar> bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Connected after the view's own handler, so it runs last, inside the bar's signal.
    QObject::connect(bar, &QScrollBar::valueChanged, [this] { remove("App/Pane"); });
    bar->setValue(50);
    EXPECT_EQ(view.find_node("App/Pane"), nullptr);
    EXPECT_TRUE(view.scroll_values.empty());
    EXPECT_FALSE(bar.isNull());
    settle();
    EXPECT_TRUE(bar.isNull());
}

TEST_F(RecordsTest, ParentComesFromTheRecordNotThePathText) {
    // A list item whose id holds '/' (the demo's theme directories are "dir:" and a path).
    const std::string item_path = "App/List/dir:/home/me/themes";
    RenderNode bar = make_node(NodeKind::Box, item_path, "Bar");
    bar.props.overlay = "PinnedBottom";
    bar.props.height = 10;
    RenderNode item = make_node(NodeKind::Box, "App/List", "dir:/home/me/themes",
                                {make_node(NodeKind::Text, item_path, "Label"), bar});
    item.props.grow = 3;
    item.props.opacity = 0.5;
    item.props.height = 100;
    RenderNode list = make_node(NodeKind::Box, "App", "List", {item});
    list.props.opacity = 0.5;
    insert(make_node(NodeKind::Box, "", "App", {list}));

    EXPECT_EQ(record(item_path).parent, "App/List");
    EXPECT_EQ(record(item_path + "/Label").parent, item_path);
    EXPECT_EQ(record("App/List").child_paths, std::vector<std::string>{item_path});
    EXPECT_EQ(record(item_path).effective_opacity, 0.25);
    EXPECT_EQ(record(item_path + "/Label").effective_opacity, 0.25);
    QBoxLayout* layout = record("App/List").children_layout;
    EXPECT_EQ(layout->stretch(layout->indexOf(record(item_path).outer)), 3);
    // The bar floats over the item it belongs to.
    EXPECT_EQ(record(item_path + "/Bar").host_path, item_path);
    EXPECT_EQ(record(item_path).floating_children, 1);
    EXPECT_EQ(record(item_path + "/Bar").outer->parentWidget(), record(item_path).box);

    // The item fades with its list.
    view.set_opacity(record("App/List"), 1);
    EXPECT_EQ(record(item_path).effective_opacity, 0.5);
    EXPECT_EQ(record(item_path + "/Label").effective_opacity, 0.5);

    // Removing the list takes the item and its label with it.
    view.release_subtree("App/List");
    EXPECT_EQ(view.find_node(item_path), nullptr);
    EXPECT_EQ(view.find_node(item_path + "/Label"), nullptr);
    EXPECT_TRUE(record("App").child_paths.empty());
}

TEST_F(RecordsTest, SiblingPathPrefixesAreNotDescendants) {
    // "App/dir:" and "App/dir:/x" are siblings: removing the first must leave the second.
    insert(make_node(NodeKind::Box, "", "App", {child("dir:"), child("dir:/x")}));
    QPointer<QWidget> survivor = record("App/dir:/x").outer;
    view.release_subtree("App/dir:");
    settle();
    ASSERT_NE(view.find_node("App/dir:/x"), nullptr);
    EXPECT_FALSE(survivor.isNull());
    EXPECT_EQ(record("App").child_paths, std::vector<std::string>{"App/dir:/x"});
}

TEST_F(RecordsTest, RecordAtATakenPathReleasesTheOldSubtree) {
    // Two siblings of one name share a path: the later one takes it.
    RenderNode first = child("twin");
    first.children = {make_node(NodeKind::Text, "App/twin", "Inner")};
    RenderNode second = child("twin");
    insert(make_node(NodeKind::Box, "", "App", {first, second}));

    // The first twin built, then replaced: no widget of it may stay in the layout.
    QBoxLayout* layout = record("App").children_layout;
    EXPECT_EQ(layout->count(), 3);  // spacer, the second twin, spacer
    EXPECT_EQ(view.find_node("App/twin/Inner"), nullptr);
    EXPECT_EQ(record("App").child_paths, std::vector<std::string>{"App/twin"});
    EXPECT_EQ(view.outer_paths.size(), view.nodes.size());
    for (const auto& [widget, path] : view.outer_paths) {
        EXPECT_EQ(view.find_node(path)->outer, widget) << path;
    }

    // Inserting a node at a path that is already shown replaces the old widgets too.
    QPointer<QWidget> old_outer = record("App/twin").outer;
    insert(child("twin"), "App", 0);
    settle();
    EXPECT_TRUE(old_outer.isNull());
    EXPECT_EQ(layout->count(), 3);
    EXPECT_EQ(view.find_node_by_widget(layout->itemAt(1)->widget()), view.find_node("App/twin"));
}

TEST_F(RecordsTest, RemovingAnAncestorOfAnOpenModalClosesIt) {
    insert(make_node(NodeKind::Box, "", "App", {child("Pane")}));
    RenderNode dialog_node = make_node(NodeKind::Box, "App/Pane", "Dialog",
                                       {make_node(NodeKind::Text, "App/Pane/Dialog", "Body")});
    dialog_node.props.overlay = "Modal";
    view.open_modal(dialog_node, "App/Pane", 0);
    ASSERT_EQ(view.modals.count("App/Pane/Dialog"), 1u);
    QPointer<QWidget> dialog = view.modals["App/Pane/Dialog"].dialog;
    QPointer<QWidget> backdrop = view.modals["App/Pane/Dialog"].backdrop;
    EXPECT_EQ(record("App/Pane").child_paths, std::vector<std::string>{"App/Pane/Dialog"});

    view.release_subtree("App/Pane");
    settle();
    EXPECT_TRUE(view.modals.empty());
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(backdrop.isNull());
    EXPECT_EQ(view.find_node("App/Pane/Dialog/Body"), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A view over an application without styles: its first pass shows the default root, a node
// whose path is the top ("") and whose recorded parent is the top too.
class DefaultRootTest : public ViewFixture {
protected:
    DefaultRootTest() {
        QWidget* window = view.build();
        window->resize(800, 600);
        window->show();
        settle();
    }
};

TEST_F(DefaultRootTest, WalksUpFromTheTopEnd) {
    ASSERT_NE(view.find_node(""), nullptr);
    EXPECT_EQ(record("").parent, "");
    // A node is never its own child: walks down from it end too.
    EXPECT_TRUE(record("").child_paths.empty());

    // Inserts at the top ask whether the top stands inside a dialog.
    QWidget* outer = insert(make_node(NodeKind::Box, "", "Top"));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->parentWidget(), view.root);
    EXPECT_TRUE(view.modals.empty());
    RenderNode dialog = make_node(NodeKind::Box, "", "Dialog");
    dialog.props.overlay = "Modal";
    insert(dialog);
    EXPECT_EQ(view.modals.count("Dialog"), 1u);
}

TEST_F(DefaultRootTest, TheApplicationsRootReplacesIt) {
    load_styles("App << Zintra/Box:\n    Note << Zintra/Text:\n        Text: \"note\"\n");
    rerender();
    EXPECT_EQ(view.find_node(""), nullptr);
    ASSERT_NE(view.find_node("App/Note"), nullptr);
    EXPECT_EQ(record("App").outer->parentWidget(), view.root);
    EXPECT_EQ(view.root_layout->count(), 1);
}

}  // namespace
}  // namespace Zintra
