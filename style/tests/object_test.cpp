/*
 * Tests the tree primitives that layers and attributes share: adopting and reordering children
 * under a revision counter, and typed pre-order searches. It also covers walks up to the
 * enclosing, root and namespace layers, the order of destruction notices, the Notifier callback
 * list and split_path.
 */
#include <gtest/gtest.h>

#include "style/tests/tree_support.hpp"

namespace Plexil {
namespace {

using testing::add_layer;
using testing::add_value;
using testing::child_names;

struct ReorderCase {
    std::vector<int> order;  // indexes into the children A, B, C, D; -1 is a stranger
    std::vector<std::string> expected;
};

// reorder_children takes the slots the listed children hold and refills them in list order, while
// unlisted children stay where they are. For {3, 1}, B and D hold slots 1 and 3, which are
// refilled with D then B, giving A, D, C, B. For {3, 3, -1, 0}, the list shrinks to D, A, which
// refill slots 0 and 3, giving D, B, C, A.
TEST(PObjectTest, ReorderRefillsTheListedSlotsInListOrder) {
    const std::vector<ReorderCase> cases = {
        {{3, 1}, {"A", "D", "C", "B"}},
        {{}, {"A", "B", "C", "D"}},
        {{2, 0, 3}, {"C", "B", "A", "D"}},
        {{1}, {"A", "B", "C", "D"}},
        // A repeated entry or one that is no child is left out of the refill.
        {{3, 3, -1, 0}, {"D", "B", "C", "A"}},
    };
    for (const ReorderCase& c : cases) {
        PLayer root;
        // The stranger is a layer outside root, used for the -1 entries.
        PLayer stranger("X");
        std::vector<PObject*> children;
        for (const char* name : {"A", "B", "C", "D"}) {
            children.push_back(add_layer(root, name));
        }
        std::vector<PObject*> order;
        for (int index : c.order) {
            order.push_back(index < 0 ? &stranger : children[index]);
        }
        const std::size_t before = root.revision();
        root.reorder_children(order);
        EXPECT_EQ(child_names(root), c.expected);
        // The revision rises by exactly one per call, even for an empty list or an order that
        // moves nothing.
        EXPECT_EQ(root.revision(), before + 1);
    }
}

// Each added child, layer or attribute, raises the parent's revision by one and points back to it.
TEST(PObjectTest, AddChildAdoptsAndCountsRevisions) {
    PLayer root;
    EXPECT_EQ(root.revision(), 0u);
    PLayer* app = add_layer(root, "App");
    PAttribute* fill = root.add_attribute("Fill");
    EXPECT_EQ(app->parent(), &root);
    EXPECT_EQ(fill->parent(), &root);
    EXPECT_EQ(root.revision(), 2u);
    EXPECT_EQ(root.parent(), nullptr);
}

// Recursive search is depth first, visiting a parent before its children. It includes attributes
// nested under attributes; the non-recursive search sees only direct children.
TEST(PObjectTest, FindChildrenRecursiveIsPreOrder) {
    PLayer root;
    PLayer* a = add_layer(root, "A");
    PAttribute* fill = add_value(*a, "Fill", 1.0);
    PAttribute* hover = add_value(*fill, "Hover", 2.0);
    PLayer* b = add_layer(*a, "B");
    PAttribute* size = add_value(root, "Size", 3.0);

    EXPECT_EQ(root.find_children<PLayer>(false), (std::vector<PLayer*>{a}));
    EXPECT_EQ(root.find_children<PLayer>(true), (std::vector<PLayer*>{a, b}));
    // Fill and Hover come before Size because A, added first, is visited with all it contains
    // before Size.
    EXPECT_EQ(root.find_children<PAttribute>(true), (std::vector<PAttribute*>{fill, hover, size}));
    EXPECT_EQ(a->layer_children(), (std::vector<PLayer*>{b}));
}

// enclosing_layer is the nearest layer strictly above. namespace_layer is the ancestor directly
// under the root, or the root itself for the root and its own attributes.
TEST(PObjectTest, AncestorLookUps) {
    PLayer root;
    PLayer* app = add_layer(root, "App");
    PLayer* card = add_layer(*app, "Card");
    PAttribute* fill = add_value(*card, "Fill", 1.0);
    PAttribute* selected = add_value(*fill, "Selected", 2.0);
    PAttribute* root_fill = add_value(root, "Fill", 3.0);

    EXPECT_EQ(selected->enclosing_layer(), card);
    EXPECT_EQ(fill->enclosing_layer(), card);
    EXPECT_EQ(root.enclosing_layer(), nullptr);

    // A state variant's parent is an attribute: the walk starts at its layer.
    EXPECT_EQ(selected->root_layer(), &root);
    EXPECT_EQ(fill->root_layer(), &root);
    EXPECT_EQ(card->root_layer(), &root);
    EXPECT_EQ(root.root_layer(), &root);

    EXPECT_EQ(selected->namespace_layer(), app);
    EXPECT_EQ(card->namespace_layer(), app);
    EXPECT_EQ(app->namespace_layer(), app);
    EXPECT_EQ(root.namespace_layer(), &root);
    EXPECT_EQ(root_fill->namespace_layer(), &root);

    // A detached attribute has neither a root layer nor a namespace layer.
    PAttribute loose("Loose");
    EXPECT_EQ(loose.root_layer(), nullptr);
    EXPECT_EQ(loose.namespace_layer(), nullptr);
}

TEST(PObjectTest, DestroyedIsNotifiedBeforeTheChildrenGo) {
    std::vector<std::string> events;
    {
        PLayer root;
        PLayer* app = add_layer(root, "App");
        root.destroyed().connect([&] { events.push_back("root"); });
        app->destroyed().connect([&] { events.push_back("app"); });
    }
    // The parent's destroyed notice fires before any child is torn down.
    EXPECT_EQ(events, (std::vector<std::string>{"root", "app"}));
}

// During notify, a callback disconnected by an earlier one does not run. One connected during the
// pass waits for the next pass, so the second notify runs 1 and then the 3 added in the first
// pass.
TEST(NotifierTest, CallsOnlyCallbacksStillConnected) {
    Notifier notifier;
    std::vector<int> calls;
    // This starts at -1 until connect returns an id. The first callback reads it by reference, so
    // it sees the real id when it runs.
    int second = -1;
    notifier.connect([&] {
        calls.push_back(1);
        notifier.disconnect(second);
        notifier.connect([&] { calls.push_back(3); });
    });
    second = notifier.connect([&] { calls.push_back(2); });
    notifier.notify();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    notifier.notify();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

struct SplitCase {
    std::string text;
    std::vector<std::string> pieces;
};

// An empty piece is kept only when a separator follows it, so a trailing separator after text adds
// nothing and empty text gives no pieces. A dot is not a separator here.
TEST(SplitPathTest, EmptyPiecesCountOnlyBeforeASeparator) {
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a/", {"a"}},
        {"/", {""}},
        {"a//b", {"a", "", "b"}},
        {"/a", {"", "a"}},
        {"Theme/Gradient.Start", {"Theme", "Gradient.Start"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(split_path(c.text, '/'), c.pieces) << c.text;
    }
}

}  // namespace
}  // namespace Plexil
