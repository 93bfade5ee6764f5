// Patch lists applied to a live view of a real application: sizes that survive Updates, passes
// that never nest inside a patch list, scroll areas that die safely, subtree removal by the
// records' structure, captions and labels that follow their node.

#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {
namespace {

using testing::finish_animations;
using testing::ViewFixture;

QScrollArea* scroll_area(DesktopView::DNode& d) {
    return d.box->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

class PatchesTest : public ViewFixture {
protected:
    void toggle(const std::string& path, const std::string& state) {
        app.toggle_state(path, state);
        rerender();
    }
};

constexpr const char* kFixedBox = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Layout.Align: "Stretch"
    Fixed << Zintra/Box:
        Size.Height: 40
        Fill: #202020 @Selected: #404040
        Collapsed: 0 @Folded: 1
    Rest << Zintra/Box:
        Layout.Grow: 1
)";

TEST_F(PatchesTest, FixedHeightSurvivesUpdatesCollapseAndExpand) {
    render_app(kFixedBox);
    QWidget* fixed = record("App/Fixed").widget;
    ASSERT_EQ(fixed->height(), 40);

    toggle("App/Fixed", "Selected");
    EXPECT_EQ(record("App/Fixed").box->props.fill, "#ff404040");
    EXPECT_EQ(fixed->maximumHeight(), 40);
    EXPECT_EQ(fixed->height(), 40);

    toggle("App/Fixed", "Folded");
    finish_animations(view.root);
    settle();
    EXPECT_EQ(fixed->maximumHeight(), 0);
    EXPECT_EQ(fixed->height(), 0);

    toggle("App/Fixed", "Folded");
    finish_animations(view.root);
    settle();
    EXPECT_EQ(fixed->maximumHeight(), 40);
    EXPECT_EQ(fixed->height(), 40);

    // An Update while folded keeps it folded.
    toggle("App/Fixed", "Folded");
    finish_animations(view.root);
    settle();
    toggle("App/Fixed", "Selected");
    EXPECT_EQ(fixed->maximumHeight(), 0);
}

// A narrow window whose pane scrolls; growing the pane's fixed height during an Update moves
// its scroll bar back up at once, inside the patch list.
constexpr const char* kScrollPane = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Pane << Zintra/Box:
        Layout.Scroll: "Vertical"
        Size.Height: 100 @Tall: 1500
        Content << Zintra/Box:
            Size.Height: 1000
    State << Zintra/Text:
        Text: "shown" @ControlsHidden: "hidden"
)";

TEST_F(PatchesTest, NoRenderPassRunsInsideAPatchList) {
    render_app(kScrollPane);
    view.root->resize(500, 2000);
    settle();
    ASSERT_TRUE(app.is_narrow());
    QScrollBar* bar = scroll_area(record("App/Pane"))->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(app.states.count("ControlsHidden"));
    EXPECT_EQ(record("App/State").label->text(), "hidden");

    app.toggle_state("App/Pane", "Tall");
    const std::size_t passes = view.render_passes;
    view.apply_updates(app.update());
    // The bar moved up while the list was applied, and the model heard it ...
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(app.states.count("ControlsHidden"));
    // ... but the pass it asked for waits until the list is done.
    EXPECT_EQ(view.render_passes, passes);
    EXPECT_TRUE(view.render_scheduled);
    EXPECT_EQ(record("App/State").label->text(), "hidden");

    settle();
    EXPECT_EQ(view.render_passes, passes + 1);
    EXPECT_EQ(record("App/State").label->text(), "shown");
}

// Scrolling while narrow hides the controls, and hiding them stops the pane from scrolling:
// the render at once runs inside the scroll bar's own signal and rebuilds the pane's layout.
constexpr const char* kPaneStopsScrolling = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Pane << Zintra/Box:
        Layout.Scroll: "Vertical" @ControlsHidden: ""
        Size.Height: 100
        First << Zintra/Text:
            Text: "first"
        Content << Zintra/Box:
            Size.Height: 1000
)";

TEST_F(PatchesTest, ScrollAreaDiesOnlyAfterItsOwnSignal) {
    render_app(kPaneStopsScrolling);
    view.root->resize(500, 600);
    settle();
    DesktopView::DNode& pane = record("App/Pane");
    QPointer<QScrollArea> old_area = scroll_area(pane);
    ASSERT_FALSE(old_area.isNull());
    QScrollBar* old_bar = old_area->verticalScrollBar();

    old_bar->setValue(200);  // reports +200: ControlsHidden, rendered at once
    ASSERT_TRUE(app.states.count("ControlsHidden"));
    EXPECT_FALSE(record("App/Pane").scroll);
    // Alive until the event loop runs, but no longer the box's scroll area.
    ASSERT_FALSE(old_area.isNull());
    EXPECT_EQ(old_area->parent(), nullptr);
    EXPECT_EQ(scroll_area(record("App/Pane")), nullptr);
    EXPECT_EQ(view.scroll_values.count(old_bar), 0u);

    // Scrolling again before the old area is gone: the rebuild finds only the new one.
    app.set_controls_hidden(false);
    rerender();
    QScrollArea* new_area = scroll_area(record("App/Pane"));
    ASSERT_NE(new_area, nullptr);
    EXPECT_NE(new_area, old_area.data());
    EXPECT_EQ(record("App/Pane").box->findChildren<QScrollArea*>().size(), 1);
    EXPECT_EQ(view.scroll_values.count(new_area->verticalScrollBar()), 1u);

    settle();
    EXPECT_TRUE(old_area.isNull());
    // The children came along in their order.
    QLayout* layout = record("App/Pane").children_layout;
    EXPECT_EQ(layout->indexOf(record("App/Pane/First").outer), 1);
    EXPECT_EQ(layout->indexOf(record("App/Pane/Content").outer), 2);
}

constexpr const char* kEntries = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Items << Zintra/Box:
        Bind: "List:items"
        Row << Zintra/Text:
            Bind: "Field:title"
)";

TEST_F(PatchesTest, RemovalFollowsTheRecordsNotThePathText) {
    app.lists["items"] = {ListEntry{"a", {{"title", "A"}}}, ListEntry{"a/b", {{"title", "AB"}}}};
    render_app(kEntries);
    ASSERT_NE(view.find_node("App/Items/a/b"), nullptr);

    app.lists["items"] = {ListEntry{"a/b", {{"title", "AB"}}}};
    rerender();
    EXPECT_EQ(view.find_node("App/Items/a"), nullptr);
    DesktopView::DNode& kept = record("App/Items/a/b");
    EXPECT_EQ(kept.parent, "App/Items");
    EXPECT_TRUE(kept.widget->isVisible());
    EXPECT_EQ(kept.label->text(), "AB");
    EXPECT_EQ(record("App/Items").child_paths, std::vector<std::string>{"App/Items/a/b"});
}

constexpr const char* kCaptions = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Go << Zintra/Button:
        Text: "" @Named: "Go"
        Font.Size: 14 @Named: 20
        Mark << Zintra/Text:
            Text: "child"
)";

TEST_F(PatchesTest, ButtonCaptionComesAndGoesWithItsText) {
    render_app(kCaptions);
    DesktopView::DNode& go = record("App/Go");
    ASSERT_EQ(go.label, nullptr);
    ASSERT_EQ(go.lead_items, 1);

    toggle("App/Go", "Named");
    ASSERT_NE(go.label, nullptr);
    EXPECT_EQ(go.label->text(), "Go");
    EXPECT_EQ(go.label->font().pixelSize(), 20);
    EXPECT_EQ(go.lead_items, 2);
    EXPECT_EQ(go.children_layout->indexOf(go.label), 1);
    EXPECT_EQ(go.children_layout->indexOf(record("App/Go/Mark").outer), 2);
    EXPECT_TRUE(go.label->isVisible());

    toggle("App/Go", "Named");
    EXPECT_EQ(go.label, nullptr);
    EXPECT_EQ(go.lead_items, 1);
    EXPECT_EQ(go.children_layout->indexOf(record("App/Go/Mark").outer), 1);
}

constexpr const char* kScrollingButton = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Go << Zintra/Button:
        Text: "Go"
        Layout.Scroll: "" @Scrolls: "Vertical"
        Mark << Zintra/Text:
            Text: "child"
)";

TEST_F(PatchesTest, AButtonThatStartsScrollingKeepsItsCaptionAhead) {
    render_app(kScrollingButton);
    toggle("App/Go", "Scrolls");
    DesktopView::DNode& go = record("App/Go");
    ASSERT_TRUE(go.scroll);
    ASSERT_NE(scroll_area(go), nullptr);
    EXPECT_EQ(go.lead_items, 2);
    EXPECT_EQ(go.children_layout->indexOf(go.label), 1);
    EXPECT_EQ(go.children_layout->indexOf(record("App/Go/Mark").outer), 2);
    EXPECT_EQ(go.children_layout->count(), 4);  // spacer, caption, child, spacer
    EXPECT_TRUE(go.label->isVisible());
    EXPECT_TRUE(record("App/Go/Mark").outer->isVisible());

    toggle("App/Go", "Scrolls");
    EXPECT_EQ(scroll_area(go), nullptr);
    EXPECT_EQ(go.children_layout->indexOf(go.label), 1);
    EXPECT_EQ(go.children_layout->indexOf(record("App/Go/Mark").outer), 2);
}

constexpr const char* kWrapped = R"(
App << Zintra/Box:
    Layout.Direction: "Row"
    Card << Zintra/Box:
        Size.Max Width: 0 @Capped: 300
        Margins.
            Left: 0 @Spaced: 8
        Layout.Grow: 1
    Other << Zintra/Box:
        Layout.Grow: 1
)";

TEST_F(PatchesTest, WrappersComeAndGoInPlace) {
    render_app(kWrapped);
    DesktopView::DNode& card = record("App/Card");
    QBoxLayout* row = record("App").children_layout;
    ASSERT_EQ(card.outer, card.widget);
    ASSERT_EQ(row->indexOf(card.outer), 1);
    ASSERT_EQ(row->stretch(1), 1);

    toggle("App/Card", "Capped");
    ASSERT_NE(card.outer, card.widget);
    EXPECT_EQ(row->indexOf(card.outer), 1);
    EXPECT_EQ(row->stretch(1), 0);  // a capped container in a row takes no stretch
    EXPECT_EQ(view.find_node_by_widget(card.outer), &card);

    toggle("App/Card", "Spaced");
    ASSERT_NE(card.margin_wrapper, nullptr);
    EXPECT_EQ(card.margin_wrapper->contentsMargins().left(), 8);
    EXPECT_EQ(row->indexOf(card.outer), 1);

    toggle("App/Card", "Capped");
    toggle("App/Card", "Spaced");
    EXPECT_EQ(card.outer, card.widget);
    EXPECT_EQ(card.margin_wrapper, nullptr);
    EXPECT_EQ(row->indexOf(card.outer), 1);
    EXPECT_EQ(row->stretch(1), 1);
    settle();
    EXPECT_TRUE(card.widget->isVisible());
}

}  // namespace
}  // namespace Zintra
