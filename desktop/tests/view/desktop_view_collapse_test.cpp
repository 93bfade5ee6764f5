/*
 * Tests how DesktopView folds and unfolds a node's widget by animating its minimum and maximum
 * height together over 150 ms. The fixture mounts a root and inserts an App box holding one Panel
 * whose Content asks for 80 pixels. `drive()` stops the node's collapse animation from advancing
 * and jumps it to a chosen time, so each height is checked at an exact moment. `settle()` is
 * called before checking that a released animation object is gone. The cases cover starting
 * folded, eased heights both ways, reversing midway, fixed-height panels and removal during a
 * collapse.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QVariantAnimation>

#include "desktop/tests/view/view_fixture.hpp"

namespace Zintra {
namespace {

using testing::make_node;
using testing::ViewFixture;

// A column holding one box whose content asks for 80 pixels.
class CollapseTest : public ViewFixture {
protected:
    CollapseTest() { mount_root(); }

    // A height of 0 leaves the panel's own size to its content, 80 pixels; a nonzero height fixes
    // the panel to that many pixels. The 6-pixel top margin gives the node a margin wrapper to
    // check.
    void insert_panel(double height = 0, bool collapsed = false) {
        RenderNode content = make_node(NodeKind::Box, "App/Panel", "Content");
        content.props.height = 80;
        RenderNode panel = make_node(NodeKind::Box, "App", "Panel", {content});
        panel.props.height = height;
        panel.props.collapsed = collapsed;
        panel.props.margin_top = 6;
        insert(make_node(NodeKind::Box, "", "App", {panel}));
    }

    DesktopView::DNode& panel() { return record("App/Panel"); }
    QWidget* widget() { return panel().widget; }

    // Pausing first keeps the animation's clock from moving on, so `setCurrentTime` alone sets the
    // value. The ASSERT only returns from this helper, not from the calling test.
    void drive(int ms) {
        ASSERT_NE(panel().collapse_anim, nullptr);
        panel().collapse_anim->pause();
        panel().collapse_anim->setCurrentTime(ms);
    }
};

TEST_F(CollapseTest, CollapsedAtCreationStartsFoldedWithoutAnimation) {
    insert_panel(0, true);
    EXPECT_TRUE(panel().collapsed);
    EXPECT_EQ(panel().collapse_anim, nullptr);
    EXPECT_EQ(widget()->maximumHeight(), 0);
    EXPECT_EQ(widget()->height(), 0);
    // The margin wrapper keeps its margins.
    EXPECT_EQ(panel().margin_wrapper->contentsMargins().top(), 6);
}

TEST_F(CollapseTest, CollapseAndExpandFollowInOutQuad) {
    insert_panel();
    view.set_collapsed(panel(), "App/Panel", true);
    EXPECT_EQ(panel().collapse_anim->duration(), 150);
    struct Step {
        int ms;
        int height;
    };
    // From 80 to 0: at a quarter of the time 2t² = 1/8 of the way, at the middle half.
    for (const Step& step : {Step{0, 80}, Step{37, 70}, Step{75, 40}, Step{150, 0}}) {
        // At 37 ms, t = 37/150 ≈ 0.247 and 2t² ≈ 0.122, so the height is 80 − 9.7 ≈ 70.
        drive(step.ms);
        EXPECT_EQ(widget()->maximumHeight(), step.height) << step.ms;
        EXPECT_EQ(widget()->minimumHeight(), step.height) << step.ms;
    }
    // Reaching the end time clears the node's animation pointer and leaves the widget pinned at 0.
    EXPECT_EQ(panel().collapse_anim, nullptr);
    EXPECT_EQ(widget()->maximumHeight(), 0);

    view.set_collapsed(panel(), "App/Panel", false);
    drive(75);
    EXPECT_EQ(widget()->maximumHeight(), 40);
    drive(150);
    EXPECT_EQ(panel().collapse_anim, nullptr);
    EXPECT_EQ(widget()->minimumHeight(), 0);
    // A finished expand restores the open limits 0 and QWIDGETSIZE_MAX rather than pinning 80, so
    // the content sizes the panel again.
    EXPECT_EQ(widget()->maximumHeight(), QWIDGETSIZE_MAX);
}

TEST_F(CollapseTest, ExpandingBeforeTheEndStopsTheCollapse) {
    insert_panel();
    view.set_collapsed(panel(), "App/Panel", true);
    drive(75);
    // QPointer turns null once the object is deleted, which shows whether the interrupted collapse
    // was torn down.
    QPointer<QVariantAnimation> collapsing = panel().collapse_anim;
    view.set_collapsed(panel(), "App/Panel", false);
    panel().collapse_anim->pause();  // held while the old one's release is processed
    settle();
    EXPECT_TRUE(collapsing.isNull());
    // The new expand starts from 0, not from the 40 pixels the collapse had reached at 75 ms.
    drive(0);
    EXPECT_EQ(widget()->maximumHeight(), 0);
    drive(150);
    EXPECT_EQ(widget()->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_FALSE(panel().collapsed);
}

TEST_F(CollapseTest, FixedHeightCollapsesAndExpandsBackToItsOwnHeight) {
    insert_panel(50);
    EXPECT_EQ(widget()->height(), 50);
    view.set_collapsed(panel(), "App/Panel", true);
    drive(75);
    // Halfway through, the eased value is half of the fixed 50 pixels.
    EXPECT_EQ(widget()->maximumHeight(), 25);
    drive(150);
    settle();
    EXPECT_EQ(widget()->minimumHeight(), 0);
    EXPECT_EQ(widget()->maximumHeight(), 0);
    EXPECT_EQ(widget()->height(), 0);

    // An update's size step fixes the height again; the collapse step folds it back.
    apply_fixed_size(widget(), panel().size_props);
    // Collapsing a node that is already collapsed folds both limits to 0 at once, with no
    // animation to drive.
    view.set_collapsed(panel(), "App/Panel", true);
    EXPECT_EQ(widget()->maximumHeight(), 0);
    EXPECT_EQ(widget()->minimumHeight(), 0);

    view.set_collapsed(panel(), "App/Panel", false);
    drive(75);
    EXPECT_EQ(widget()->maximumHeight(), 25);
    drive(150);
    settle();
    // A fixed-height panel expands back to its own 50 pixels on both limits, not to the open
    // limits.
    EXPECT_EQ(widget()->minimumHeight(), 50);
    EXPECT_EQ(widget()->maximumHeight(), 50);
    EXPECT_EQ(widget()->height(), 50);
}

TEST_F(CollapseTest, RemovingACollapsingNodeStopsItsAnimation) {
    insert_panel();
    view.set_collapsed(panel(), "App/Panel", true);
    QPointer<QVariantAnimation> animation = panel().collapse_anim;
    // Releasing the subtree while the collapse runs must delete its animation.
    view.release_subtree("App/Panel");
    settle();
    EXPECT_TRUE(animation.isNull());
}

}  // namespace
}  // namespace Zintra
