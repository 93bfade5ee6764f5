/*
 * Exercises PLayer trees built with the add_layer and add_value helpers: names and paths, the
 * index that finds attributes by name, path lookup of layer objects, base resolution, the report
 * of bases left unset, and copy_into. Bases are bound only when resolve_bases runs on the root,
 * not when a layer is added. A reference that cannot be bound stays unset and is tried again by
 * each later call. report_missing_bases writes one log line per layer still without a base, so
 * each test builds the tree, resolves, and only then reports.
 */
#include <gtest/gtest.h>

#include "style/style_limits.hpp"
#include "style/tests/tree_support.hpp"

namespace Plexil {
namespace {

using testing::add_layer;
using testing::add_value;

// A layer with an empty name adds no piece to its descendants' paths, and the unnamed root's own
// path is empty.
TEST(PLayerTest, PathLeavesOutNamelessAncestors) {
    PLayer root;
    PLayer* app = add_layer(root, "App");
    PLayer* status = add_layer(*add_layer(*app, "Body"), "Status");
    PLayer* inner = add_layer(*add_layer(*app, ""), "Inner");
    EXPECT_EQ(root.path(), "");
    EXPECT_EQ(app->path(), "App");
    EXPECT_EQ(status->path(), "App/Body/Status");
    EXPECT_EQ(inner->path(), "App/Inner");
}

// The name index must stay current through adds, reorder_children and set_name; layer objects
// never appear in it, even with a matching name.
TEST(PLayerTest, AttributeIndexFollowsAddsReordersAndRenames) {
    PLayer layer("Button");
    EXPECT_EQ(layer.attribute("Fill"), nullptr);
    PAttribute* first = add_value(layer, "Fill", 1.0);
    add_layer(layer, "Border");
    EXPECT_EQ(layer.attribute("Fill"), first);
    EXPECT_EQ(layer.attribute(std::string("Border")), nullptr);  // never a layer object

    // With two attributes named Fill, lookup returns the one later in child order, so swapping
    // them with reorder_children flips the answer.
    PAttribute* second = add_value(layer, "Fill", 2.0);
    EXPECT_EQ(layer.attribute("Fill"), second);  // of equal names the later wins
    layer.reorder_children({second, first});
    EXPECT_EQ(layer.attribute("Fill"), first);

    // A dotted name is one key; after the rename the old key finds nothing.
    PAttribute* radius = add_value(layer, "Corner Radii.Top Left", 4.0);
    EXPECT_EQ(layer.attribute("Corner Radii.Top Left"), radius);
    radius->set_name("Corner Radii.Top Right");
    EXPECT_EQ(layer.attribute("Corner Radii.Top Left"), nullptr);
    EXPECT_EQ(layer.attribute("Corner Radii.Top Right"), radius);
}

TEST(PLayerTest, FindLayerFollowsTheFirstChildOfEachName) {
    PLayer root;
    PLayer* app = add_layer(root, "App");
    PLayer* card = add_layer(*app, "Card");
    PLayer* first_x = add_layer(root, "X");
    add_layer(*add_layer(root, "X"), "Y");  // a later sibling is never tried
    add_value(root, "Fill", 1.0);

    struct Case {
        std::string path;
        PLayer* expected;
    };
    // Each '/' piece takes only the first child layer of that name. The second X holds Y, so X/Y
    // misses. An empty path, an empty middle piece and an attribute's name find nothing, while a
    // trailing '/' is ignored.
    const std::vector<Case> cases = {
        {"", nullptr},       {"Missing", nullptr},     {"App", app},   {"App/Card", card},
        {"App/Card/", card}, {"App//Card", nullptr},   {"X", first_x}, {"X/Y", nullptr},
        {"Fill", nullptr},   {"App/Missing", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root.find_layer(c.path), c.expected) << c.path;
    }
    // Takes the pieces already split; an empty list gives null.
    EXPECT_EQ(root.find_layer_by_names({"App", "Card"}), card);
    EXPECT_EQ(root.find_layer_by_names({}), nullptr);
}

// A base name is tried first beside the referring layer, then from the root. Card under App takes
// top-level Button until App has its own Button, which then wins, even though it was added after
// Card.
TEST(PLayerTest, ResolveBasesPrefersTheNamespace) {
    PLayer root;
    PLayer* top_button = add_layer(root, "Button");
    PLayer* app = add_layer(root, "App");
    PLayer* card = add_layer(*app, "Card", "Button");
    root.resolve_bases();
    EXPECT_EQ(card->base(), top_button);

    PLayer root2;
    add_layer(root2, "Button");
    PLayer* app2 = add_layer(root2, "App");
    PLayer* card2 = add_layer(*app2, "Card", "Button");
    PLayer* app_button = add_layer(*app2, "Button");
    root2.resolve_bases();
    EXPECT_EQ(card2->base(), app_button);
}

// A base naming the layer itself or one of its ancestors stays unset, and so does one whose chain
// would lead back to the referring layer.
TEST(PLayerTest, ResolveBasesRefusesSelfAndAncestors) {
    PLayer root;
    PLayer* app = add_layer(root, "App");
    PLayer* self = add_layer(*app, "Self", "App/Self");
    PLayer* inner = add_layer(*app, "Inner");
    PLayer* up = add_layer(*inner, "Up", "App");
    // Chains leading back count too: Ring << App/Via, Via << App/Ring.
    PLayer* ring = add_layer(*app, "Ring", "App/Via");
    PLayer* via = add_layer(*app, "Via", "App/Ring");
    root.resolve_bases();
    EXPECT_EQ(self->base(), nullptr);
    EXPECT_EQ(up->base(), nullptr);
    // Ring is resolved first, in child order, and takes Via; Via's reference back to Ring would
    // then close the loop, so Via gets none.
    EXPECT_EQ(ring->base(), via);
    EXPECT_EQ(via->base(), nullptr);
}

// Nothing here names Button at the first call, so the reference is kept and bound by the second
// call.
TEST(PLayerTest, ResolveBasesTriesAgainLater) {
    PLayer root;
    PLayer* card = add_layer(root, "Card", "Button");
    root.resolve_bases();
    EXPECT_EQ(card->base(), nullptr);
    PLayer* button = add_layer(root, "Button");
    root.resolve_bases();
    EXPECT_EQ(card->base(), button);
}

// What is still without its base after the last resolution says so, one line each, in the
// shape of the link lines; what resolved, in the own namespace or the whole tree, says nothing.
TEST(PLayerTest, ReportMissingBasesNamesEachReferenceLeftWithoutABase) {
    PLayer root;
    add_layer(root, "Button");
    PLayer* tasks = add_layer(root, "Tasks");
    PLayer* window = add_layer(*tasks, "Window");
    // Zintra/Buton names no layer, so it is reported as unresolved; Ring's and Self's bases are an
    // ancestor and the layer itself, so both are reported as cyclic.
    add_layer(*window, "Add Button", "Zintra/Buton");
    add_layer(*window, "Ring", "Tasks/Window");
    add_layer(*window, "Self", "Tasks/Window/Self");
    // Refused in the own namespace (itself), taken below the root.
    add_layer(*tasks, "Button", "Button");
    // Card exists only for the second resolve_bases call, so Later resolves then and is not
    // reported.
    add_layer(*window, "Later", "Card");
    root.resolve_bases();
    add_layer(root, "Card");
    root.resolve_bases();

    // Only the report is captured; the expected lines follow the order the layers were added.
    testing::LogCapture log;
    root.report_missing_bases();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "engine: unresolved base `Zintra/Buton` on layer `Tasks/Window/Add Button`.",
                  "engine: cyclic base `Tasks/Window` on layer `Tasks/Window/Ring`.",
                  "engine: cyclic base `Tasks/Window/Self` on layer `Tasks/Window/Self`."}));
}

// As many lines as the link lines may have, then one that counts the rest.
TEST(PLayerTest, ReportMissingBasesIsCappedLikeTheLinkLines) {
    PLayer root;
    PLayer* app = add_layer(root, "App");
    // With max_link_lines + 50 failures the report writes max_link_lines lines, starting from the
    // first layer, and one summary counting the remaining 50.
    for (std::size_t i = 0; i < max_link_lines + 50; ++i) {
        add_layer(*app, "Card " + std::to_string(i), "Missing");
    }
    root.resolve_bases();
    testing::LogCapture log;
    root.report_missing_bases();
    ASSERT_EQ(log.lines().size(), max_link_lines + 1);
    EXPECT_EQ(log.lines().front(), "engine: unresolved base `Missing` on layer `App/Card 0`.");
    EXPECT_EQ(log.lines().back(), "engine: 50 more base problems not shown.");
}

// The copy keeps the resolved base, its reference text and the applied flag, and lists attribute
// children before layer children: Card's Icon, Fill becomes Fill, Icon.
TEST(PLayerTest, CopyIntoKeepsBaseAndPutsAttributesFirst) {
    PLayer root;
    PLayer* base = add_layer(root, "Base");
    PLayer* card = add_layer(root, "Card", "Base");
    add_layer(*card, "Icon");
    add_value(*card, "Fill", 1.0);
    root.resolve_bases();
    card->apply_inheritance();
    PLayer* target = add_layer(root, "Target");

    PLayer* copy = card->copy_into(target);
    EXPECT_EQ(copy->parent(), target);
    EXPECT_EQ(copy->base(), base);
    EXPECT_EQ(copy->base_reference(), "Base");
    EXPECT_TRUE(copy->inheritance_applied());
    EXPECT_FALSE(copy->visiting());
    EXPECT_EQ(testing::child_names(*copy), (std::vector<std::string>{"Fill", "Icon"}));

    // Copying into its own subtree copies what was there before.
    PLayer* inner = card->copy_into(card);
    EXPECT_EQ(testing::child_names(*inner), (std::vector<std::string>{"Fill", "Icon"}));
}

}  // namespace
}  // namespace Plexil
