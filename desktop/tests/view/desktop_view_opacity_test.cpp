/*
 * Checks that a node's effective opacity is its own opacity times that of every ancestor, that
 * widgets carry the faded value themselves instead of a graphics effect, and that changing an
 * ancestor re-fades its descendants. The fixture tree is App (0.5) holding Mid (0.5), which holds
 * Label (0.5) and a Markdown node that sets no opacity of its own.
 */
#include <gtest/gtest.h>

#include <QPalette>

#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/markdown_widget.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {
namespace {

using testing::make_node;
using testing::ViewFixture;

class OpacityTest : public ViewFixture {
protected:
    OpacityTest() {
        mount_root();
        RenderNode label = make_node(NodeKind::Text, "App/Mid", "Label");
        label.text = "faded";
        label.props.text_color = "#ffffff";
        label.props.opacity = 0.5;
        // Notes sets a colour but no opacity, so it shows what a node with no factor of its own
        // inherits from its ancestors.
        RenderNode markdown = make_node(NodeKind::Markdown, "App/Mid", "Notes");
        markdown.text = "*notes*";
        markdown.props.text_color = "#ffffff";
        RenderNode mid = make_node(NodeKind::Box, "App", "Mid", {label, markdown});
        mid.props.opacity = 0.5;
        RenderNode app_node = make_node(NodeKind::Box, "", "App", {mid});
        app_node.props.opacity = 0.5;
        insert(app_node);
    }
};

TEST_F(OpacityTest, EffectiveOpacityIsTheProductDownTheTree) {
    struct Case {
        const char* path;
        double effective;
    };
    // Notes has no factor of its own, so it takes Mid's 0.5 × 0.5 = 0.25, while Label gets 0.5 ×
    // 0.5 × 0.5 = 0.125.
    for (const Case& c : {Case{"App", 0.5}, Case{"App/Mid", 0.25}, Case{"App/Mid/Label", 0.125},
                          Case{"App/Mid/Notes", 0.25}}) {
        EXPECT_DOUBLE_EQ(record(c.path).effective_opacity, c.effective) << c.path;
        // No node is faded through a QGraphicsEffect on its outer widget.
        EXPECT_EQ(record(c.path).outer->graphicsEffect(), nullptr) << c.path;
    }
    EXPECT_DOUBLE_EQ(record("App").box->opacity, 0.5);
    EXPECT_DOUBLE_EQ(record("App/Mid").box->opacity, 0.25);
    EXPECT_DOUBLE_EQ(record("App/Mid/Label").label->opacity, 0.125);
    // The label paints its colour with the faded alpha: 255 × 0.125, rounded.
    EXPECT_TRUE(record("App/Mid/Label").label->styleSheet().contains("#20ffffff"))
        << record("App/Mid/Label").label->styleSheet().toStdString();
    // Markdown is never faded.
    const QColor text = record("App/Mid/Notes").markdown->palette().color(QPalette::Text);
    EXPECT_EQ(text.alpha(), 255);
}

TEST_F(OpacityTest, AnAncestorsChangeReachesDescendantsWithoutTheirUpdate) {
    // Only App is updated, yet Mid must become 1 × 0.5 and Label 1 × 0.5 × 0.5.
    view.set_opacity(record("App"), 1);
    EXPECT_DOUBLE_EQ(record("App").box->opacity, 1);
    EXPECT_DOUBLE_EQ(record("App/Mid").effective_opacity, 0.5);
    EXPECT_DOUBLE_EQ(record("App/Mid").box->opacity, 0.5);
    EXPECT_DOUBLE_EQ(record("App/Mid/Label").effective_opacity, 0.25);
    EXPECT_DOUBLE_EQ(record("App/Mid/Label").label->opacity, 0.25);

    // A child's own change keeps the parent's share.
    view.set_opacity(record("App/Mid/Label"), 1);
    // Label's own 1 times Mid's kept 0.5, and Mid itself is left untouched.
    EXPECT_DOUBLE_EQ(record("App/Mid/Label").label->opacity, 0.5);
    EXPECT_DOUBLE_EQ(record("App/Mid").box->opacity, 0.5);
}

}  // namespace
}  // namespace Zintra
