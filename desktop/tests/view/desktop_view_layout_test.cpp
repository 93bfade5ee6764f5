/*
 * Tests DesktopView's layout rules: free functions that turn style text and numbers into Qt
 * alignments, box directions, spacer stretches and clamped pixel counts, and the widgets, layouts
 * and wrappers built when the fixture inserts RenderNode trees. LayoutTest mounts a root, makes
 * fixed-size blocks, and measures child geometry relative to App's widget. Tests that loop over
 * cases release the App subtree and settle after each one, so every case builds a fresh App under
 * the same path.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cmath>
#include <limits>

#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/editor_widget.hpp"
#include "desktop/widgets/icon_widget.hpp"
#include "desktop/widgets/max_width_container.hpp"
#include "desktop/widgets/media_widget.hpp"
#include "desktop/widgets/video_widget.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {
namespace {

using testing::make_node;
using testing::ViewFixture;

// The first argument is true for a row, whose cross axis is vertical. Matching is case sensitive:
// "start" and "" both fall back to centring, while "Stretch" gives no alignment so the child fills
// the cross axis.
TEST(LayoutRules, CrossAlignment) {
    struct Case {
        const char* align;
        Qt::Alignment row;
        Qt::Alignment column;
    };
    const Case cases[] = {
        {"Stretch", {}, {}},
        {"Start", Qt::AlignTop, Qt::AlignLeft},
        {"End", Qt::AlignBottom, Qt::AlignRight},
        {"Center", Qt::AlignVCenter, Qt::AlignHCenter},
        {"", Qt::AlignVCenter, Qt::AlignHCenter},
        {"start", Qt::AlignVCenter, Qt::AlignHCenter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cross_alignment(true, c.align), c.row) << c.align;
        EXPECT_EQ(cross_alignment(false, c.align), c.column) << c.align;
    }
}

// The "Row" prefix and the "-Reverse" suffix are both matched case sensitively. So "row-Reverse"
// is a reversed column, "Row-reverse" is a plain row, and "Reverse" without the dash reverses
// nothing.
TEST(LayoutRules, BoxDirection) {
    struct Case {
        const char* text;
        QBoxLayout::Direction direction;
        bool row;
    };
    const Case cases[] = {
        {"", QBoxLayout::TopToBottom, false},
        {"Column", QBoxLayout::TopToBottom, false},
        {"Row", QBoxLayout::LeftToRight, true},
        {"Row-Reverse", QBoxLayout::RightToLeft, true},
        {"Column-Reverse", QBoxLayout::BottomToTop, false},
        {"row-Reverse", QBoxLayout::BottomToTop, false},
        {"Row-reverse", QBoxLayout::LeftToRight, true},
        {"-Reverse", QBoxLayout::BottomToTop, false},
        {"Reverse", QBoxLayout::TopToBottom, false},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected value, which proves `box_direction`
        // writes it on every input.
        bool row = !c.row;
        EXPECT_EQ(box_direction(c.text, row), c.direction) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
    }
}

// The outputs are the stretches of the spacers before and after the children. A scrolling box
// gives no leading stretch, and no trailing one either when a child flexes. Otherwise Start gives
// 0,1, End gives 1,0, and "", Center and Between give 1,1.
TEST(LayoutRules, JustifyStretches) {
    struct Case {
        bool scroll;
        const char* justify;
        bool flex;
        int leading;
        int trailing;
    };
    const Case cases[] = {
        {true, "End", true, 0, 0},       {true, "End", false, 0, 1}, {false, "Start", false, 0, 1},
        {false, "End", false, 1, 0},     {false, "", false, 1, 1},   {false, "Center", false, 1, 1},
        {false, "Between", false, 1, 1},
    };
    for (const Case& c : cases) {
        // Starting from −1 shows that both outputs are always written.
        int leading = -1;
        int trailing = -1;
        justify_stretches(c.scroll, c.justify, c.flex, leading, trailing);
        EXPECT_EQ(leading, c.leading) << c.justify << c.scroll << c.flex;
        EXPECT_EQ(trailing, c.trailing) << c.justify << c.scroll << c.flex;
    }
}

class LayoutTest : public ViewFixture {
protected:
    LayoutTest() { mount_root(); }

    // A fixed-size box child, easy to find by geometry.
    static RenderNode block(const std::string& parent, const std::string& name, double w = 40,
                            double h = 20) {
        RenderNode node = make_node(NodeKind::Box, parent, name);
        node.props.width = w;
        node.props.height = h;
        return node;
    }

    // The node's widget inside the top-level node "App".
    QRect geometry(const std::string& path) {
        QWidget* widget = record(path).widget;
        // `mapTo` needs App's widget to be an ancestor of the measured widget, so the path must
        // lie inside App.
        return QRect(widget->mapTo(record("App").widget, QPoint(0, 0)), widget->size());
    }
};

// A button's layout holds a leading spacer, its caption label, the children's outer widgets and a
// trailing spacer. `lead_items` counts the two items ahead of the first child.
TEST_F(LayoutTest, ButtonItemsAreSpacerCaptionChildrenSpacer) {
    RenderNode button =
        make_node(NodeKind::Button, "", "App", {block("App", "a"), block("App", "b")});
    button.text = "Go";
    insert(button);

    DesktopView::DNode& d = record("App");
    ASSERT_NE(d.children_layout, nullptr);
    QBoxLayout* layout = d.children_layout;
    ASSERT_EQ(layout->count(), 5);
    EXPECT_NE(layout->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(layout->itemAt(1)->widget(), d.label);
    EXPECT_EQ(layout->itemAt(2)->widget(), record("App/a").outer);
    EXPECT_EQ(layout->itemAt(3)->widget(), record("App/b").outer);
    EXPECT_NE(layout->itemAt(4)->spacerItem(), nullptr);
    EXPECT_EQ(d.lead_items, 2);
    // A label that ignores the mouse lets presses on the caption reach the button box.
    EXPECT_TRUE(d.label->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(d.label->font().pixelSize(), 18);
    EXPECT_EQ(layout->itemAt(1)->alignment(), Qt::AlignHCenter);
    EXPECT_EQ(layout->stretch(1), 0);

    // Child index 1 maps to layout index 1 + `lead_items` = 3, and `child_paths` keeps model
    // order.
    insert(block("App", "c"), "App", 1);
    EXPECT_EQ(layout->indexOf(record("App/c").outer), 3);
    EXPECT_EQ(d.child_paths, (std::vector<std::string>{"App/a", "App/c", "App/b"}));
}

TEST_F(LayoutTest, DirectionReverseAndJustifyPlaceChildren) {
    struct Case {
        const char* direction;
        const char* justify;
        // Expected positions (x for rows, y for columns) of the children a and b in a 400 x 300
        // box, 40 x 20 each, spacing 10.
        int a;
        int b;
    };
    const Case cases[] = {
        {"Row", "Start", 0, 50},
        {"Row", "End", 310, 360},
        {"Row", "Center", 155, 205},
        {"Row-Reverse", "Start", 360, 310},
        {"Column", "Start", 0, 30},
        {"Column", "End", 250, 280},
        {"Column-Reverse", "Start", 280, 250},
    };
    // Worked numbers: the two children and the gap take 40 + 10 + 40 = 90 pixels. Row End starts
    // at 400 − 90 = 310 and Center at (400 − 90) / 2 = 155; Column End starts at 300 − (20 + 10 +
    // 20) = 250. Reversed directions place b before a.
    for (const Case& c : cases) {
        RenderNode box =
            make_node(NodeKind::Box, "", "App", {block("App", "a"), block("App", "b")});
        box.props.direction = c.direction;
        box.props.justify = c.justify;
        box.props.align = "Start";
        box.props.spacing = 10;
        box.props.width = 400;
        box.props.height = 300;
        insert(box);
        const bool row = std::string(c.direction).starts_with("Row");
        const QRect a = geometry("App/a");
        const QRect b = geometry("App/b");
        EXPECT_EQ(row ? a.x() : a.y(), c.a) << c.direction << " " << c.justify;
        EXPECT_EQ(row ? b.x() : b.y(), c.b) << c.direction << " " << c.justify;
        // Cross axis "Start": the top of a row, the left of a column.
        EXPECT_EQ(row ? a.y() : a.x(), 0) << c.direction;
        // Releasing App lets the next case reuse the same path.
        view.release_subtree("App");
        settle();
    }
}

TEST_F(LayoutTest, PaddingAndBorderInsetChildren) {
    RenderNode box = make_node(NodeKind::Box, "", "App", {block("App", "a")});
    box.props.justify = "Start";
    box.props.align = "Start";
    box.props.border_width = 2.9;
    box.props.padding_left = 5.5;
    box.props.padding_top = 3;
    box.props.padding_bottom = 7.9;
    insert(box);
    // Border and padding are each truncated before they are added. Left is 2 + 5 = 7, top is 2 + 3
    // = 5, right is the border alone at 2, and bottom is 2 + 7 = 9.
    EXPECT_EQ(geometry("App/a").topLeft(), QPoint(7, 5));
    EXPECT_EQ(record("App").children_layout->contentsMargins(), QMargins(7, 5, 2, 9));
    EXPECT_EQ(record("App").border_inset, 2);
    EXPECT_EQ(record("App").base_bottom_margin, 9);
}

// Grow is truncated to an integer stretch, so 2.7 gives 2. Both spacers, at items 0 and 3, get 0,
// which leaves all free width to a and b in a 2:1 ratio.
TEST_F(LayoutTest, GrowGivesStretchAndFlexChildrenDropTheSpacers) {
    RenderNode a = block("App", "a", 0, 20);
    a.props.grow = 2.7;
    RenderNode b = block("App", "b", 0, 20);
    b.props.grow = 1;
    RenderNode box = make_node(NodeKind::Box, "", "App", {a, b});
    box.props.direction = "Row";
    box.props.width = 300;
    insert(box);
    DesktopView::DNode& d = record("App");
    QBoxLayout* layout = d.children_layout;
    EXPECT_TRUE(d.has_flex_child);
    EXPECT_EQ(layout->stretch(0), 0);
    EXPECT_EQ(layout->stretch(1), 2);
    EXPECT_EQ(layout->stretch(2), 1);
    EXPECT_EQ(layout->stretch(3), 0);
    EXPECT_EQ(geometry("App/a").width(), 2 * geometry("App/b").width());
}

// A grow below 1 gives the child no stretch, so it must not count as a
// stretching child either: a fresh view and a patched one place it alike.
TEST_F(LayoutTest, FractionalGrowIsNoStretchAtCreationNorAtSpacerUpdates) {
    RenderNode box = make_node(NodeKind::Box, "", "App", {block("App", "a")});
    box.children[0].props.grow = 0.5;
    box.props.justify = "End";
    view.build_subtree(box, "");
    DesktopView::DNode& d = record("App");
    // The first pass checks the freshly built node. `update_spacers` runs at the end of it, and
    // the second pass checks the patched one. Grow 0.5 truncates to stretch 0, so End keeps its
    // leading stretch of 1.
    for (const char* when : {"at creation", "after a spacer update"}) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(d.has_flex_child);
        EXPECT_EQ(d.children_layout->stretch(0), 1);
        EXPECT_EQ(d.children_layout->stretch(1), 0);
        EXPECT_EQ(d.children_layout->stretch(2), 0);
        view.update_spacers(d);
    }
}

// A child that floats over its parent or opens as a dialog stands outside the parent's layout:
// its grow stretches nothing there, at creation as after a spacer update.
TEST_F(LayoutTest, AChildOutsideTheLayoutIsNoStretchingChild) {
    // With the floating child left out, the End leading spacer keeps stretch 1, and the child's
    // grow of 2 counts nowhere.
    for (const char* overlay :
         {"PinnedBottom", "BottomSheet", "ModalSheet", "SideSheet", "Modal"}) {
        SCOPED_TRACE(overlay);
        RenderNode box = make_node(NodeKind::Box, "", "App", {block("App", "a")});
        box.children[0].props.grow = 2;
        box.children[0].props.overlay = overlay;
        box.props.justify = "End";
        view.build_subtree(box, "");
        const DesktopView::DNode& d = record("App");
        EXPECT_FALSE(d.has_flex_child);
        EXPECT_EQ(d.children_layout->stretch(0), 1);
        view.release_subtree("App");
        settle();
    }
}

// In a row, the max-width container caps the child itself and gets neither stretch nor flex
// status. In a column, it stays uncapped but stretches and counts as flex. In both cases it has no
// alignment and ends up 300 pixels wide.
TEST_F(LayoutTest, MaxWidthChildInRowIsCappedWithoutAlignmentOrStretch) {
    for (const char* direction : {"Row", "Column"}) {
        RenderNode child = block("App", "c", 0, 20);
        child.props.max_width = 300;
        child.props.grow = 1;
        RenderNode box = make_node(NodeKind::Box, "", "App", {child});
        box.props.direction = direction;
        box.props.align = "Start";
        box.props.width = 800;
        box.props.height = 200;
        insert(box);
        const bool row = std::string(direction) == "Row";
        DesktopView::DNode& d = record("App");
        auto* container = dynamic_cast<MaxWidthContainer*>(record("App/c").outer);
        ASSERT_NE(container, nullptr);
        const int at = d.children_layout->indexOf(container);
        EXPECT_EQ(container->capped, row) << direction;
        EXPECT_EQ(d.has_flex_child, !row) << direction;
        EXPECT_EQ(d.children_layout->stretch(at), row ? 0 : 1) << direction;
        EXPECT_EQ(d.children_layout->itemAt(at)->alignment(), Qt::Alignment()) << direction;
        EXPECT_EQ(geometry("App/c").width(), 300) << direction;
        view.release_subtree("App");
        settle();
    }
}

// `outer` is the max-width container. Its `child` is the common parent of the margin wrapper and
// the node's widget, and the margins are truncated, so 8.7 gives 8. Only the outer widget maps
// back to the node.
TEST_F(LayoutTest, WrappersNestMarginInsideMaxWidth) {
    RenderNode node = make_node(NodeKind::Box, "", "App");
    node.props.margin_left = 8.7;
    node.props.margin_bottom = 2;
    node.props.max_width = 400;
    insert(node);
    DesktopView::DNode& d = record("App");
    auto* container = dynamic_cast<MaxWidthContainer*>(d.outer);
    ASSERT_NE(container, nullptr);
    ASSERT_NE(d.margin_wrapper, nullptr);
    EXPECT_EQ(container->child, d.margin_wrapper->parentWidget());
    EXPECT_EQ(d.widget->parentWidget(), d.margin_wrapper->parentWidget());
    EXPECT_EQ(d.margin_wrapper->contentsMargins(), QMargins(8, 0, 0, 2));
    EXPECT_EQ(view.find_node_by_widget(container), &d);
    EXPECT_EQ(view.find_node_by_widget(d.widget), nullptr);

    // A SideSheet overlay gets no max-width container: its outer widget is the widget itself.
    RenderNode sheet = make_node(NodeKind::Box, "", "Sheet");
    sheet.props.max_width = 320;
    sheet.props.overlay = "SideSheet";
    view.build_subtree(sheet, "");
    EXPECT_EQ(record("Sheet").outer, record("Sheet").widget);
}

// Box, Editor, ComboBox and Button widgets take the node name as their object name, while a Text
// label has none. A Text label uses a 28-pixel font, against 18 for a button caption.
TEST_F(LayoutTest, ObjectNamesOnContainersEditorsAndCombosOnly) {
    RenderNode box = make_node(
        NodeKind::Box, "", "App",
        {make_node(NodeKind::Editor, "App", "Name"), make_node(NodeKind::ComboBox, "App", "Pick"),
         make_node(NodeKind::Text, "App", "Label"), make_node(NodeKind::Button, "App", "Go")});
    box.children[2].text = "hello";
    insert(box);
    EXPECT_EQ(record("App").widget->objectName(), "App");
    EXPECT_EQ(record("App/Name").widget->objectName(), "Name");
    EXPECT_EQ(record("App/Pick").widget->objectName(), "Pick");
    EXPECT_EQ(record("App/Go").widget->objectName(), "Go");
    EXPECT_TRUE(record("App/Label").widget->objectName().isEmpty());
    EXPECT_EQ(record("App/Label").label->text(), "hello");
    EXPECT_EQ(record("App/Label").label->font().pixelSize(), 28);
}

// Only the exact, case-sensitive "window:drag" and "window:resize" intents turn on dragging or
// resizing the window. Button and CheckBox always get a pointing-hand cursor and a click callback
// whatever their intent, and a Link gets neither.
TEST_F(LayoutTest, ContainerIntentsGiveWindowMovesResizesOrClicks) {
    struct Case {
        NodeKind kind;
        const char* intent;
        bool drag;
        bool resize;  // with mouse tracking and the cursor left to the box
        Qt::CursorShape cursor;
        bool clicks;
    };
    const Case cases[] = {
        {NodeKind::Box, "", false, false, Qt::ArrowCursor, false},
        {NodeKind::Box, "window:drag", true, false, Qt::ArrowCursor, false},
        {NodeKind::Host, "window:resize", false, true, Qt::ArrowCursor, false},
        {NodeKind::Box, "Window:drag", false, false, Qt::ArrowCursor, false},
        {NodeKind::Button, "", false, false, Qt::PointingHandCursor, true},
        {NodeKind::CheckBox, "toggle", false, false, Qt::PointingHandCursor, true},
        {NodeKind::Button, "window:drag", true, false, Qt::PointingHandCursor, true},
        {NodeKind::Link, "", false, false, Qt::ArrowCursor, false},
    };
    for (const Case& c : cases) {
        RenderNode node = make_node(c.kind, "", "App");
        node.props.intent = c.intent;
        insert(node);
        ZBoxWidget* box = record("App").box;
        // The kind is printed as its integer value to tell failing cases apart.
        const std::string what = std::to_string(static_cast<int>(c.kind)) + " " + c.intent;
        EXPECT_EQ(box->window_drag, c.drag) << what;
        EXPECT_EQ(box->window_resize, c.resize) << what;
        EXPECT_EQ(box->hasMouseTracking(), c.resize) << what;
        EXPECT_EQ(box->testAttribute(Qt::WA_SetCursor), !c.resize) << what;
        // A resizing box sets no cursor of its own, so its shape is only compared when one was
        // set.
        if (!c.resize) {
            EXPECT_EQ(box->cursor().shape(), c.cursor) << what;
        }
        EXPECT_EQ(static_cast<bool>(box->click_callback), c.clicks) << what;
        view.release_subtree("App");
        settle();
    }
}

// An unknown scroll text such as "Sideways" still builds a scroll area, with both bars off.
TEST_F(LayoutTest, ScrollAreaFollowsTheScrollText) {
    struct Case {
        const char* scroll;
        Qt::ScrollBarPolicy vertical;
        Qt::ScrollBarPolicy horizontal;
    };
    const Case cases[] = {
        {"Vertical", Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff},
        {"Horizontal", Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded},
        {"Both", Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded},
        {"Sideways", Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
    };
    for (const Case& c : cases) {
        RenderNode box = make_node(NodeKind::Box, "", "App", {block("App", "a")});
        box.props.scroll = c.scroll;
        box.props.justify = "End";
        insert(box);
        DesktopView::DNode& d = record("App");
        auto* area = d.box->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr) << c.scroll;
        EXPECT_EQ(area->verticalScrollBarPolicy(), c.vertical) << c.scroll;
        EXPECT_EQ(area->horizontalScrollBarPolicy(), c.horizontal) << c.scroll;
        // The children's layout lives on the scroll area's inner widget, and the box's own layout
        // has no margins around the area.
        EXPECT_EQ(d.children_layout->parentWidget(), area->widget());
        EXPECT_EQ(area->parentWidget(), d.box);
        EXPECT_EQ(d.box->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_TRUE(area->widgetResizable());
        EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
        EXPECT_TRUE(area->styleSheet().contains(
            "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        EXPECT_FALSE(area->viewport()->autoFillBackground());
        EXPECT_FALSE(area->widget()->autoFillBackground());
        // A vertical scrollbar is recorded in `scroll_values` only when it can appear, and
        // releasing the subtree removes the entry again.
        EXPECT_EQ(view.scroll_values.count(area->verticalScrollBar()),
                  c.vertical == Qt::ScrollBarAsNeeded ? 1u : 0u)
            << c.scroll;
        // A scrolling container starts its children at the top whatever its justify.
        EXPECT_EQ(d.children_layout->stretch(0), 0);
        view.release_subtree("App");
        settle();
        EXPECT_TRUE(view.scroll_values.empty()) << c.scroll;
    }
}

// The test icon is 24 × 12, so a width of 48 gives a height of 24. An icon with no size stays
// unconstrained, and the image's height comes from heightForWidth: 300.4 truncates to 300, and 300
// / 1.5 = 200.
TEST_F(LayoutTest, SizeRules) {
    QTemporaryDir icons;
    ASSERT_TRUE(testing::write_test_file(
        icons.path() + "/wide.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12"><rect id="r" width="24" height="12"/></svg>)"));
    set_icon_dirs({icons.path().toStdString()});

    RenderNode icon = make_node(NodeKind::Icon, "App", "Icon");
    icon.props.source = "wide";
    icon.props.width = 48;
    RenderNode free_icon = make_node(NodeKind::Icon, "App", "Free");
    free_icon.props.source = "wide";
    RenderNode image = make_node(NodeKind::Image, "App", "Image");
    image.props.aspect_ratio = 1.5;
    image.props.width = 300.4;
    RenderNode text = make_node(NodeKind::Text, "App", "Text");
    text.text = "fixed";
    text.props.width = 120.9;
    text.props.height = 30;
    insert(make_node(NodeKind::Box, "", "App", {icon, free_icon, image, text}));

    QWidget* icon_widget = record("App/Icon").widget;
    EXPECT_EQ(icon_widget->minimumSize(), QSize(48, 24));
    EXPECT_EQ(icon_widget->maximumSize(), QSize(48, 24));
    QWidget* free_widget = record("App/Free").widget;
    EXPECT_EQ(free_widget->minimumSize(), QSize(0, 0));
    EXPECT_EQ(free_widget->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    auto* media = record("App/Image").media;
    EXPECT_EQ(media->minimumWidth(), 300);
    EXPECT_EQ(media->maximumWidth(), 300);
    EXPECT_EQ(media->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_TRUE(media->sizePolicy().hasHeightForWidth());
    EXPECT_EQ(media->heightForWidth(media->width()), 200);
    QWidget* label = record("App/Text").widget;
    EXPECT_EQ(label->minimumSize(), QSize(120, 30));
    EXPECT_EQ(label->maximumSize(), QSize(120, 30));
    // Resetting the icon dirs keeps later tests from looking in the temporary directory, which is
    // deleted when this test ends.
    set_icon_dirs({});
}

TEST(LayoutRules, PixelsStayInsideQtsSizes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int pixels;
    };
    for (const Case& c : {Case{2.9, 2}, Case{-2.9, -2}, Case{1e300, QWIDGETSIZE_MAX},
                          Case{-1e300, -QWIDGETSIZE_MAX}, Case{nan, 0},
                          Case{std::numeric_limits<double>::infinity(), QWIDGETSIZE_MAX}}) {
        // `pixels` truncates toward zero and clamps to ±QWIDGETSIZE_MAX. NaN gives 0 and infinity
        // gives the maximum.
        EXPECT_EQ(pixels(c.value), c.pixels) << c.value;
    }
}

TEST_F(LayoutTest, AbsurdStyleNumbersAreClampedNotOverflowed) {
    RenderNode child = block("App", "a");
    child.props.width = 1e30;
    child.props.grow = 1e300;
    child.props.margin_left = -1e40;
    RenderNode box = make_node(NodeKind::Box, "", "App", {child});
    box.props.spacing = std::nan("");
    box.props.padding_top = 1e20;
    insert(box);
    DesktopView::DNode& d = record("App");
    // Width 1e30 and padding 1e20 clamp to QWIDGETSIZE_MAX, as does grow 1e300 on the child at
    // layout item 1. NaN spacing becomes 0.
    EXPECT_EQ(record("App/a").widget->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(d.children_layout->stretch(1), QWIDGETSIZE_MAX);
    EXPECT_EQ(d.children_layout->spacing(), 0);
    EXPECT_EQ(d.children_layout->contentsMargins().top(), QWIDGETSIZE_MAX);
}

TEST_F(LayoutTest, EditorShowsTheTextTypedBeforeItWasBuilt) {
    struct Case {
        bool multiline;
        const char* typed;  // nullptr: nothing typed
        const char* shown;
    };
    const Case cases[] = {
        {false, "typed", "typed"},
        {false, "model", "model"},
        {false, nullptr, "model"},
        {true, "typed", "typed"},
    };
    for (const Case& c : cases) {
        // Clearing the inputs keeps one case's typed text from leaking into the next.
        app.inputs.clear();
        if (c.typed != nullptr) {
            app.inputs["App/Name"] = c.typed;
        }
        RenderNode editor = make_node(NodeKind::Editor, "App", "Name");
        editor.text = "model";
        editor.props.multiline = c.multiline;
        insert(make_node(NodeKind::Box, "", "App", {editor}));
        EditorWidget* widget = record("App/Name").editor;
        // A typed value stored under the node's path is shown instead of the model text, in
        // single-line and multiline editors alike.
        const QString shown =
            c.multiline ? widget->text_edit->toPlainText() : widget->line_edit->text();
        EXPECT_EQ(shown.toStdString(), c.shown) << c.multiline << " " << (c.typed ? c.typed : "-");
        view.release_subtree("App");
        settle();
    }
}

TEST_F(LayoutTest, VideosAreListedWhileTheirWidgetsLive) {
    insert(make_node(NodeKind::Box, "", "App", {make_node(NodeKind::Video, "App", "Clip")}));
    ASSERT_EQ(view.videos.size(), 1u);
    // The list holds the video's media widget, and releasing the subtree empties it.
    EXPECT_EQ(view.videos[0], record("App/Clip").media);
    view.release_subtree("App");
    settle();
    EXPECT_TRUE(view.videos.empty());
}

}  // namespace
}  // namespace Zintra
