/*
 * Tests floating children of a box: pinned bars, bottom and modal sheets, and side sheets. A
 * floating node leaves its host's layout but stays a child widget of the host's box. It is placed
 * against the host's inner rectangle by a progress that runs from 0 (shown) to 1 (hidden). A
 * pinned bar makes the host keep its visible height as bottom margin, while sheets keep none.
 * Offset changes run as 200 ms progress animations on the node, which a later update can keep,
 * retarget or replace, and which are released together with the node. The file ends by checking
 * that nested floating nodes paint without QPainter warnings, using a handler that captures every
 * Qt message.
 */
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra {
namespace {

using testing::make_node;
using testing::ViewFixture;

// A host box 400 x 300 (inner 396 x 296 inside a border of 2) whose one floating child is 40
// pixels high, and a plain child that shows the room the host's layout keeps.
class OverlayTest : public ViewFixture {
protected:
    OverlayTest() { mount_root(1000, 800); }

    // Builds a Bar node with a 40-pixel Content child. The overlay string picks the floating form,
    // and an empty string means not floating. The offsets give the bar's starting progress on each
    // axis.
    static RenderNode floating(const std::string& overlay, double offset_y = 0,
                               double offset_x = 0) {
        RenderNode content = make_node(NodeKind::Box, "App/Bar", "Content");
        content.props.height = 40;
        RenderNode bar = make_node(NodeKind::Box, "App", "Bar", {content});
        bar.props.overlay = overlay;
        bar.props.offset_y = offset_y;
        bar.props.offset_x = offset_x;
        return bar;
    }

    // App holds Plain (20 high) before the bar. With a border of 2 and a bottom padding of 3, the
    // reserved margin never drops below 5.
    void insert_host(const RenderNode& bar, double width = 400, double height = 300) {
        RenderNode plain = make_node(NodeKind::Box, "App", "Plain");
        plain.props.height = 20;
        RenderNode host = make_node(NodeKind::Box, "", "App", {plain, bar});
        host.props.width = width;
        host.props.height = height;
        host.props.border_width = 2;
        host.props.padding_bottom = 3;
        insert(host);
    }

    DesktopView::DNode& bar() { return record("App/Bar"); }
    // The host layout's bottom margin: padding plus border plus whatever room a pinned bar keeps.
    int reserved() { return record("App").children_layout->contentsMargins().bottom(); }

    // Drives the node's running progress animation to a point in time.
    void drive(DesktopView::DNode& d, int ms) {
        ASSERT_NE(d.float_anim, nullptr);
        d.float_anim->pause();
        d.float_anim->setCurrentTime(ms);
    }
};

TEST_F(OverlayTest, PinnedBarSitsOnTheInnerBottomEdgeAndReservesItsVisibleHeight) {
    insert_host(floating("PinnedBottom"));
    DesktopView::DNode& d = bar();
    ASSERT_TRUE(d.floating_bar);
    EXPECT_EQ(d.outer->parentWidget(), record("App").box);
    // Floating means the bar is out of the layout (indexOf gives -1) yet still parented to the
    // host's box, and the host counts it.
    EXPECT_EQ(record("App").children_layout->indexOf(d.outer), -1);
    EXPECT_EQ(record("App").floating_children, 1);

    struct Case {
        double progress;
        QRect geometry;
        double opacity;
        int reserved;  // the bar's visible room plus the host's padding and border
        bool visible;
    };
    // Progress p puts the top at 258 + 40p, where 258 = 2 + 296 - 40. The bar fades to 1 - p and
    // reserves 40(1 - p) + 5. At p = 1 it lies wholly below the inner edge and is hidden.
    const Case cases[] = {
        {0, QRect(2, 258, 396, 40), 1, 40 + 5, true},
        {0.5, QRect(2, 278, 396, 40), 0.5, 20 + 5, true},
        {1, QRect(2, 298, 396, 40), 0, 0 + 5, false},
    };
    for (const Case& c : cases) {
        view.place_bar(d, c.progress);
        view.position_float_bars();
        EXPECT_EQ(d.outer->geometry(), c.geometry) << c.progress;
        EXPECT_DOUBLE_EQ(d.bar_effect->opacity(), c.opacity) << c.progress;
        EXPECT_EQ(reserved(), c.reserved) << c.progress;
        EXPECT_EQ(d.outer->isVisible(), c.visible) << c.progress;
    }
}

TEST_F(OverlayTest, SheetsReserveNoRoomAndABottomSheetKeepsItsFirstPlace) {
    insert_host(floating("BottomSheet", 0.5));
    DesktopView::DNode& d = bar();
    EXPECT_TRUE(d.is_sheet);
    EXPECT_FALSE(d.is_modal_sheet);
    // Offset 0.5 places the sheet straight away at 258 + 20, with no animation on insert. The
    // reserved margin stays at padding plus border.
    EXPECT_EQ(d.outer->geometry(), QRect(2, 278, 396, 40));
    EXPECT_EQ(reserved(), 5);

    // A later offset, and even a change to another bar form, leave it where it started.
    RenderNode later = floating("ModalSheet", 0);
    // A bottom sheet ignores later updates: no animation starts, the progress stays at 0.5, and it
    // does not become modal.
    view.update_overlay(d, later, "App/Bar");
    EXPECT_EQ(d.float_anim, nullptr);
    EXPECT_EQ(d.bar_progress, 0.5);
    EXPECT_FALSE(d.is_modal_sheet);
}

TEST_F(OverlayTest, ModalSheetAnimatesToANewOffsetAlongInOutQuad) {
    insert_host(floating("ModalSheet", 0));
    DesktopView::DNode& d = bar();
    // Moving a modal sheet's offset from 0 to 1 starts an animation instead of a jump.
    view.update_overlay(d, floating("ModalSheet", 1), "App/Bar");
    EXPECT_TRUE(d.float_animating);
    EXPECT_EQ(d.float_anim->duration(), 200);

    struct Step {
        int ms;
        int y;  // 258 + trunc(40 * eased progress)
    };
    // InOutQuad: 2t² up to the middle, 1 - 2(1-t)² after it.
    const Step steps[] = {{50, 258 + 5}, {100, 258 + 20}, {150, 258 + 35}};
    for (const Step& step : steps) {
        drive(d, step.ms);
        EXPECT_EQ(d.outer->y(), step.y) << step.ms;
        EXPECT_EQ(reserved(), 5) << step.ms;
    }
    // While it animates, a resize of the host leaves the bar to the animation, whose next
    // step places it against the new size.
    record("App").box->setFixedHeight(400);
    settle();
    EXPECT_EQ(record("App").box->height(), 400);
    // The resize alone leaves the bar where the last step put it.
    EXPECT_EQ(d.outer->y(), 258 + 35);
    // At 175 ms t = 0.875 eases to 1 - 2(0.125)² = 0.96875, and 40 × 0.96875 = 38.75 truncates to
    // 38.
    drive(d, 175);
    EXPECT_EQ(d.outer->y(), 358 + 38);

    drive(d, 200);
    // Reaching the duration frees the animation, clears the flag and leaves the bar hidden at
    // progress 1.
    EXPECT_EQ(d.float_anim, nullptr);
    EXPECT_FALSE(d.float_animating);
    EXPECT_EQ(d.bar_progress, 1);
    EXPECT_FALSE(d.outer->isVisible());
}

TEST_F(OverlayTest, SideSheetTakesItsMaximumWidthAtTheInnerRightEdge) {
    struct Case {
        double max_width;
        QRect geometry;  // inner width 800, inner height 596
    };
    // The inner rectangle is 800 × 596 at (2, 2). A width of 320 sits at 2 + 800 - 320 = 482. Both
    // 0 and anything wider than 800 give the full inner width.
    const Case cases[] = {
        {320, QRect(482, 2, 320, 596)},
        {0, QRect(2, 2, 800, 596)},
        {1000, QRect(2, 2, 800, 596)},
    };
    for (const Case& c : cases) {
        RenderNode sheet = floating("SideSheet");
        sheet.props.max_width = c.max_width;
        insert_host(sheet, 804, 600);
        DesktopView::DNode& d = bar();
        ASSERT_TRUE(d.floating_side) << c.max_width;
        EXPECT_EQ(d.outer->geometry(), c.geometry) << c.max_width;
        ASSERT_NE(d.scrim, nullptr);
        EXPECT_EQ(d.scrim->geometry(), QRect(2, 2, 800, 596));
        EXPECT_EQ(d.scrim->props.fill, "#80000000");
        EXPECT_TRUE(d.scrim->isVisible());
        EXPECT_EQ(d.outer->graphicsEffect(), nullptr);

        // Progress 1 slides the sheet past the inner right edge (x = 802 in every case) and hides
        // both the sheet and its scrim.
        view.place_side(d, 1);
        view.update_side_visibility(d);
        EXPECT_EQ(d.outer->x(), c.geometry.x() + c.geometry.width());
        EXPECT_FALSE(d.outer->isVisible());
        EXPECT_FALSE(d.scrim->isVisible());
        // The host is released, and events are processed, so the next case inserts App afresh.
        view.release_subtree("App");
        settle();
    }
}

TEST_F(OverlayTest, SideSheetSlidesAndItsScrimFades) {
    RenderNode sheet = floating("SideSheet");
    sheet.props.max_width = 320;
    insert_host(sheet, 804, 600);
    DesktopView::DNode& d = bar();
    // Offset x 1 starts the side sheet's slide towards hidden.
    view.update_overlay(
        d,
        [&] {
            RenderNode hidden = sheet;
            hidden.props.offset_x = 1;
            return hidden;
        }(),
        "App/Bar");
    drive(d, 100);
    // At 100 ms InOutQuad gives 0.5: the sheet has moved half of its 320 pixels and the scrim is
    // at half opacity.
    EXPECT_EQ(d.outer->x(), 482 + 160);
    EXPECT_DOUBLE_EQ(d.scrim_effect->opacity(), 0.5);
    EXPECT_TRUE(d.scrim->isVisible());
    drive(d, 200);
    EXPECT_FALSE(d.float_animating);
    EXPECT_FALSE(d.outer->isVisible());
    EXPECT_FALSE(d.scrim->isVisible());
}

TEST_F(OverlayTest, ANewProgressAnimationTakesOverFromTheOld) {
    insert_host(floating("PinnedBottom"));
    DesktopView::DNode& d = bar();
    // This runs from 0 to 1, so at 100 ms the progress is 0.5.
    view.animate_bar("App/Bar", 0, 1);
    drive(d, 100);
    QPointer<QVariantAnimation> first = d.float_anim;

    // Starting from the current progress keeps the bar from jumping when the new animation takes
    // over.
    view.animate_bar("App/Bar", d.bar_progress, 0);
    d.float_anim->pause();  // held while the old one's release is processed
    settle();
    EXPECT_TRUE(first.isNull());  // stopped, and released with it
    EXPECT_TRUE(d.float_animating);
    drive(d, 200);
    EXPECT_FALSE(d.float_animating);
    EXPECT_EQ(d.bar_progress, 0);
    // Progress 0 means shown, so the bar is visible again.
    EXPECT_TRUE(d.outer->isVisible());
}

TEST_F(OverlayTest, AnUpdateRetargetsARunningAnimation) {
    insert_host(floating("ModalSheet", 0));
    DesktopView::DNode& d = bar();
    view.update_overlay(d, floating("ModalSheet", 1), "App/Bar");
    drive(d, 100);
    QPointer<QVariantAnimation> running = d.float_anim;

    // Heading where it already goes: the animation runs on.
    view.update_overlay(d, floating("ModalSheet", 1), "App/Bar");
    EXPECT_EQ(d.float_anim, running.data());

    // A new target equal to where the bar stands now still ends the old animation there.
    view.update_overlay(d, floating("ModalSheet", 0.5), "App/Bar");
    ASSERT_NE(d.float_anim, running.data());
    drive(d, 200);
    // The replacement runs from 0.5 to 0.5, so it ends where the bar stood: 258 + 20 = 278.
    EXPECT_EQ(d.bar_progress, 0.5);
    EXPECT_FALSE(d.float_animating);
    settle();
    // The replaced animation is freed only once events are processed.
    EXPECT_TRUE(running.isNull());
    EXPECT_EQ(d.outer->y(), 278);
}

TEST_F(OverlayTest, RemovingANodeStopsItsAnimations) {
    insert_host(floating("PinnedBottom"));
    view.animate_bar("App/Bar", 0, 1);
    drive(bar(), 50);
    QPointer<QVariantAnimation> old = bar().float_anim;
    // Releasing only the bar keeps App, but App's floating count and reserved margin drop back.
    view.release_subtree("App/Bar");
    settle();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(record("App").floating_children, 0);
    EXPECT_EQ(reserved(), 5);

    // A node re-created at the same path is never driven by the old animation.
    insert(floating("PinnedBottom"), "App", 1);
    EXPECT_EQ(bar().float_anim, nullptr);
    EXPECT_FALSE(bar().float_animating);
    EXPECT_EQ(bar().bar_progress, 0);
    EXPECT_EQ(bar().outer->y(), 258);
}

TEST_F(OverlayTest, SideSheetTurningIntoABarIsCountedOnce) {
    insert_host(floating("SideSheet"), 804, 600);
    DesktopView::DNode& d = bar();
    QPointer<ZBoxWidget> scrim = d.scrim;
    // Switching form keeps floating_children at 1 rather than counting the node again. The scrim
    // is freed once events are processed.
    view.update_overlay(d, floating("PinnedBottom"), "App/Bar");
    settle();
    EXPECT_TRUE(d.floating_bar);
    EXPECT_FALSE(d.floating_side);
    EXPECT_EQ(record("App").floating_children, 1);
    EXPECT_TRUE(scrim.isNull());
    // 2 + 596 - 40 = 558, spanning the full inner width of 800.
    EXPECT_EQ(d.outer->geometry(), QRect(2, 558, 800, 40));
}

TEST_F(OverlayTest, BarTurningIntoASideSheetIsCountedOnce) {
    insert_host(floating("PinnedBottom"), 804, 600);
    DesktopView::DNode& d = bar();
    view.update_overlay(d, floating("SideSheet"), "App/Bar");
    EXPECT_FALSE(d.floating_bar);
    EXPECT_TRUE(d.floating_side);
    EXPECT_EQ(record("App").floating_children, 1);
    // Leaving the bar form gives back the reserved room and drops the bar's opacity effect.
    EXPECT_EQ(reserved(), 5);
    EXPECT_EQ(d.outer->graphicsEffect(), nullptr);
    EXPECT_EQ(d.outer->geometry(), QRect(2, 2, 800, 596));
    // Repositioning the bars leaves a side sheet where it is.
    view.position_float_bars();
    EXPECT_EQ(d.outer->geometry(), QRect(2, 2, 800, 596));
}

TEST_F(OverlayTest, BarThatStopsFloatingReturnsAsTheFirstChild) {
    insert_host(floating("PinnedBottom"));
    DesktopView::DNode& d = bar();
    // An empty overlay string stops the bar from floating.
    view.update_overlay(d, floating(""), "App/Bar");
    settle();
    EXPECT_FALSE(d.floating_bar);
    EXPECT_EQ(record("App").floating_children, 0);
    // The bar goes back into the layout at index lead_items, visible and without an effect.
    EXPECT_EQ(record("App").children_layout->indexOf(d.outer), record("App").lead_items);
    EXPECT_EQ(d.outer->graphicsEffect(), nullptr);
    EXPECT_TRUE(d.outer->isVisible());
    EXPECT_EQ(reserved(), 5);
}

TEST_F(OverlayTest, ABarOverAHostWithoutLayoutStaysHiddenWhenItStopsFloating) {
    // An editor has a box to float over but no layout to return to.
    RenderNode editor = make_node(NodeKind::Editor, "App", "Field");
    RenderNode stray = floating("PinnedBottom");
    stray.path = "App/Field/Bar";
    stray.children[0].path = "App/Field/Bar/Content";
    editor.children = {stray};
    insert(make_node(NodeKind::Box, "", "App", {editor}));
    DesktopView::DNode& d = record("App/Field/Bar");
    ASSERT_TRUE(d.floating_bar);
    // The editor's box hosts the bar even though the editor has no children layout.
    EXPECT_EQ(d.outer->parentWidget(), record("App/Field").box);

    stray.props.overlay = "";
    view.update_overlay(d, stray, "App/Field/Bar");
    settle();
    EXPECT_FALSE(d.floating_bar);
    EXPECT_EQ(record("App/Field").floating_children, 0);
    // With no layout to return to, the bar is left without a parent and hidden.
    EXPECT_EQ(d.outer->parentWidget(), nullptr);
    EXPECT_FALSE(d.outer->isVisible());
}

TEST_F(OverlayTest, OverlayNodesInsideAModalFloatInTheDialog) {
    RenderNode dialog = make_node(NodeKind::Box, "", "Dialog");
    dialog.props.overlay = "Modal";
    RenderNode bar_node = floating("PinnedBottom");
    bar_node.path = "Dialog/Bar";
    bar_node.children[0].path = "Dialog/Bar/Content";
    dialog.children = {bar_node};
    // The bar's host_path shows that it floats over the dialog's box.
    view.open_modal(dialog, "", 0);
    EXPECT_TRUE(record("Dialog/Bar").floating_bar);
    EXPECT_EQ(record("Dialog/Bar").host_path, "Dialog");
    EXPECT_EQ(record("Dialog").children_layout->indexOf(record("Dialog/Bar").outer), -1);
    EXPECT_EQ(record("Dialog/Bar").outer->parentWidget(), record("Dialog").box);
}

// Everything Qt reports while it is alive.
class QtMessages {
public:
    // Earlier captures are cleared first. Qt needs a plain function pointer, so the handler is a
    // captureless lambda and its storage and lock are function statics. The handler does not pass
    // messages on to the previous one.
    QtMessages() {
        const std::lock_guard lock(mutex());
        captured().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) {
                const std::lock_guard lock(mutex());
                captured().push_back(message.toStdString());
            });
    }
    // Restores the handler that was installed before, so nested instances must end in reverse
    // order.
    ~QtMessages() { qInstallMessageHandler(previous_); }
    // A copy would restore the previous handler a second time.
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    // Returns a copy under the lock, since the handler may run on another thread.
    std::vector<std::string> all() const {
        const std::lock_guard lock(mutex());
        return captured();
    }

private:
    static std::vector<std::string>& captured() {
        static std::vector<std::string> messages;
        return messages;
    }
    static std::mutex& mutex() {
        static std::mutex guard;
        return guard;
    }

    QtMessageHandler previous_ = nullptr;
};

using NestedFloatTest = ViewFixture;

TEST_F(NestedFloatTest, FloatingNodesInsideFloatingNodesPaintWithoutClashingPainters) {
    // Captures every Qt message from here until the end of the test.
    const QtMessages messages;
    render_app(R"(
App << Zintra/Box:
    Layout.Align: "Stretch"
    Host << Zintra/Box:
        Size.Height: 400
        Bar << Zintra/Box:
            Overlay: "PinnedBottom"
            Transform.Offset Y: 0 @Down: 0.5
            Size.Height: 200
            Fill: #303030
            Inner << Zintra/Box:
                Overlay: "PinnedBottom"
                Fill: #505050
                Note << Zintra/Text:
                    Text: "inner"
            Sheet << Zintra/Box:
                Overlay: "SideSheet"
                Size.Max Width: 80
                Deep << Zintra/Box:
                    Overlay: "ModalSheet"
                    Text << Zintra/Text:
                        Text: "deep"
)");
    ASSERT_TRUE(record("App/Host/Bar/Inner").floating_bar);
    ASSERT_TRUE(record("App/Host/Bar/Sheet").floating_side);
    ASSERT_TRUE(record("App/Host/Bar/Sheet/Deep").floating_bar);
    // One paint before any animation covers the starting state.
    view.root->repaint();
    // The outer bar slides half away and back: see-through on the way, opaque at both ends.
    for (int slide = 0; slide < 2; ++slide) {
        // Each toggle of Down moves the offset between 0 and 0.5 with an animation, and the inner
        // loop steps it in 50 ms steps while one runs.
        app.toggle_state("App/Host/Bar", "Down");
        rerender();
        for (int ms = 0; ms <= 200; ms += 50) {
            if (QVariantAnimation* animation = record("App/Host/Bar").float_anim) {
                animation->setCurrentTime(ms);
            }
            view.root->repaint();
        }
    }
    (void)view.root->grab();
    for (const std::string& message : messages.all()) {
        // Any message naming QPainter::begin fails the test.
        EXPECT_EQ(message.find("QPainter::begin"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace Zintra
