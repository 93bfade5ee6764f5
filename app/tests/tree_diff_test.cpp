/*
 * Tests render-tree comparison and diffing. It covers RenderProps equality over its macro field
 * list, same_content, and the Update, Replace, Remove and Insert operations that diff_node emits.
 * These are checked on fixed trees and by replaying them on a ViewModel for 400 random trees. It
 * also covers the walks that set relative heights, fill combo boxes and collect check boxes. The
 * helpers node and add build nodes whose path is the parent's path, a "/", then the name.
 */
#include "app/tree_diff.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <variant>

#include "app/tests/view_model.hpp"
#include "app/tree_walks.hpp"

namespace Zintra {
namespace {

using testing::expect_same_tree;
using testing::ViewModel;

// Each field of the record by its name.
struct Field {
    const char* name;
    // A field of any type other than these three would not convert into this variant, so the table
    // below would stop compiling until that type is added here.
    std::variant<std::string RenderProps::*, bool RenderProps::*, double RenderProps::*> member;
};

TEST(RenderPropsEquality, ComparesEveryFieldButSix) {
    // ZINTRA_RENDER_PROPS expands the given macro once per field, so this table lists every field
    // by name.
    const Field fields[] = {
#define ZINTRA_FIELD(type, name, initial, key, compared, scale) {#name, &RenderProps::name},
        ZINTRA_RENDER_PROPS(ZINTRA_FIELD)
#undef ZINTRA_FIELD
    };
    const std::set<std::string> left_out = {"font_family",     "visible", "shrink",
                                            "height_viewport", "text",    "bind"};
    const RenderProps base;
    for (const Field& f : fields) {
        const bool compared = left_out.count(f.name) == 0;
        // Each field is changed alone from a default record: strings to "x", bools flipped,
        // doubles raised by 0.5. Only compared fields may make the records unequal. A NaN in a
        // compared double makes a record unequal to itself, while a left-out field keeps it equal.
        std::visit(
            [&](auto member) {
                using Type = std::remove_cvref_t<decltype(base.*member)>;
                RenderProps changed;
                if constexpr (std::is_same_v<Type, std::string>) {
                    changed.*member = "x";
                    EXPECT_EQ(changed == base, !compared) << f.name;
                } else if constexpr (std::is_same_v<Type, bool>) {
                    changed.*member = !(changed.*member);
                    EXPECT_EQ(changed == base, !compared) << f.name;
                } else {
                    changed.*member += 0.5;
                    EXPECT_EQ(changed == base, !compared) << f.name;
                    changed.*member = std::numeric_limits<double>::quiet_NaN();
                    EXPECT_EQ(changed == changed, !compared) << f.name;
                }
            },
            f.member);
    }
}

// Kind, name, path and the number of children are not compared, since a is equal to an empty node.
// Options, their labels, selected and text are compared.
TEST(SameContent, ComparesTextOptionsSelectedAndProps) {
    RenderNode a;
    a.kind = 1;
    a.name = "a";
    a.path = "App/a";
    a.children.resize(2);
    RenderNode b;
    EXPECT_TRUE(same_content(a, b));
    b.options = {{"v", "label"}};
    EXPECT_FALSE(same_content(a, b));
    a.options = {{"v", "other"}};
    EXPECT_FALSE(same_content(a, b));
    a.options = b.options;
    a.selected = "v";
    EXPECT_FALSE(same_content(a, b));
    b.selected = "v";
    b.text = "t";
    EXPECT_FALSE(same_content(a, b));
}

// For example, node("App/Body", "Status") gets the path "App/Body/Status", and an empty parent
// gives the name alone.
RenderNode node(const std::string& parent, const std::string& name, int kind = 0,
                const std::string& text = {}) {
    RenderNode n;
    n.kind = kind;
    n.name = name;
    n.path = parent.empty() ? name : parent + "/" + name;
    n.text = text;
    return n;
}

// The returned reference points into parent.children and is invalidated by the next push_back into
// that same parent.
RenderNode& add(RenderNode& parent, const std::string& name, int kind = 0,
                const std::string& text = {}) {
    parent.children.push_back(node(parent.path, name, kind, text));
    return parent.children.back();
}

std::vector<UpdateOp> diff(const RenderNode& old_tree, const RenderNode& new_tree) {
    std::vector<UpdateOp> ops;
    diff_node(old_tree, new_tree, ops);
    return ops;
}

TEST(DiffNode, UnchangedTreeGivesNothingAndATextChangeOneUpdate) {
    RenderNode old_tree = node("", "App");
    RenderNode& body = add(old_tree, "Body");
    add(body, "Status", 1, "idle");
    add(body, "Other", 1, "x");
    EXPECT_TRUE(diff(old_tree, old_tree).empty());

    RenderNode new_tree = old_tree;
    new_tree.children[0].children[0].text = "busy";
    const std::vector<UpdateOp> ops = diff(old_tree, new_tree);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, static_cast<int>(UpdateKind::Update));
    EXPECT_EQ(ops[0].path, "App/Body/Status");
    EXPECT_EQ(ops[0].node.text, "busy");
    // An Update names its node by path alone and leaves parent empty.
    EXPECT_EQ(ops[0].parent, "");

    // An Update of a node with children carries none of them.
    new_tree.children[0].text = "changed";
    const std::vector<UpdateOp> parent_ops = diff(old_tree, new_tree);
    // Both the parent and its changed child get an Update, with the parent first.
    ASSERT_EQ(parent_ops.size(), 2u);
    EXPECT_EQ(parent_ops[0].path, "App/Body");
    EXPECT_TRUE(parent_ops[0].node.children.empty());
}

TEST(DiffNode, ReplaceCarriesTheRealParentAndPosition) {
    RenderNode old_tree = node("", "App");
    add(old_tree, "A");
    add(old_tree, "B");
    add(add(old_tree, "C", 1), "Inner");
    RenderNode new_tree = old_tree;
    // A kind change turns into one Replace of the whole subtree. It carries the children,
    // including the new inner text, so Inner needs no operation of its own.
    new_tree.children[2].kind = 2;
    new_tree.children[2].children[0].text = "new";

    const std::vector<UpdateOp> ops = diff(old_tree, new_tree);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, static_cast<int>(UpdateKind::Replace));
    EXPECT_EQ(ops[0].path, "App/C");
    EXPECT_EQ(ops[0].parent, "App");
    EXPECT_EQ(ops[0].index, 2);
    EXPECT_EQ(ops[0].node.children.size(), 1u);

    ViewModel view(old_tree);
    view.apply(ops);
    expect_same_tree(view.tree(), new_tree);
}

TEST(DiffChildren, ReorderedChildrenEndInTheNewOrder) {
    RenderNode old_tree = node("", "App");
    for (const char* name : {"A", "B", "C", "D"}) {
        add(add(old_tree, name), "Leaf", 1, name);
    }
    RenderNode new_tree = node("", "App");
    for (const std::size_t i : {3u, 0u, 1u, 2u}) {
        new_tree.children.push_back(old_tree.children[i]);
    }
    const std::vector<UpdateOp> ops = diff(old_tree, new_tree);
    // D, moved to the front, becomes one Remove followed by an Insert at index 0, and A, B and C
    // are not touched.
    ASSERT_EQ(ops.size(), 2u);  // D moves; A, B, C stay where they are
    EXPECT_EQ(ops[0].kind, static_cast<int>(UpdateKind::Remove));
    EXPECT_EQ(ops[0].path, "App/D");
    EXPECT_EQ(ops[1].kind, static_cast<int>(UpdateKind::Insert));
    EXPECT_EQ(ops[1].index, 0);

    ViewModel view(old_tree);
    view.apply(ops);
    expect_same_tree(view.tree(), new_tree);
}

// The name contains slashes, so cutting a path at its last "/" would give a wrong parent. The
// expected parents prove they are taken from the tree.
TEST(DiffChildren, ParentPathsComeFromTheTreeWhenNamesHoldSlashes) {
    RenderNode old_tree = node("", "App");
    add(old_tree, "Dirs");
    RenderNode new_tree = old_tree;
    RenderNode& item = add(new_tree.children[0], "dir:/home/me/themes");
    add(item, "Remove", 2);

    const std::vector<UpdateOp> ops = diff(old_tree, new_tree);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].parent, "App/Dirs");
    EXPECT_EQ(ops[0].path, "App/Dirs/dir:/home/me/themes");

    RenderNode changed = new_tree;
    changed.children[0].children[0].children[0].kind = 1;
    const std::vector<UpdateOp> replace = diff(new_tree, changed);
    ASSERT_EQ(replace.size(), 1u);
    EXPECT_EQ(replace[0].parent, "App/Dirs/dir:/home/me/themes");
}

// Random trees with unique sibling names, mutated by removals, insertions, moves, kind and
// text changes: the operations, applied in order by a view that knows nodes only by path,
// must always give exactly the new tree.
RenderNode random_tree(std::mt19937& rng, const std::string& parent, const std::string& name,
                       int depth) {
    // Kind is 0 to 2, text is "0" to "2", and there are up to four children named n0 to n7.
    // Repeated names are skipped, which keeps sibling paths unique.
    RenderNode n = node(parent, name, static_cast<int>(rng() % 3), std::to_string(rng() % 3));
    if (depth > 0) {
        const int count = static_cast<int>(rng() % 5);
        for (int i = 0; i < count; ++i) {
            const std::string child = "n" + std::to_string(rng() % 8);
            const bool taken = std::any_of(n.children.begin(), n.children.end(),
                                           [&](const RenderNode& c) { return c.name == child; });
            if (!taken) {
                n.children.push_back(random_tree(rng, n.path, child, depth - 1));
            }
        }
    }
    return n;
}

// The text changes one time in 6 and the kind one time in 10, and each child is dropped one time
// in 5. Half the time the children are shuffled, and up to two new subtrees with unused names go
// in at random positions.
RenderNode mutate(std::mt19937& rng, RenderNode n, int depth) {
    if (rng() % 6 == 0) {
        n.text += "*";
    }
    if (rng() % 10 == 0) {
        n.kind = (n.kind + 1) % 3;
    }
    std::vector<RenderNode> children;
    for (RenderNode& child : n.children) {
        if (rng() % 5 != 0) {
            children.push_back(mutate(rng, std::move(child), depth - 1));
        }
    }
    if (rng() % 2 == 0) {
        std::shuffle(children.begin(), children.end(), rng);
    }
    for (int i = static_cast<int>(rng() % 3); i > 0; --i) {
        const std::string name = "n" + std::to_string(rng() % 8);
        const bool taken = std::any_of(children.begin(), children.end(),
                                       [&](const RenderNode& c) { return c.name == name; });
        if (!taken) {
            children.insert(children.begin() + static_cast<long>(rng() % (children.size() + 1)),
                            random_tree(rng, n.path, name, std::max(depth - 1, 0)));
        }
    }
    n.children = std::move(children);
    return n;
}

TEST(DiffNode, OperationsAppliedInOrderGiveTheNewTree) {
    for (unsigned seed = 0; seed < 400; ++seed) {
        std::mt19937 rng(seed);
        RenderNode old_tree = random_tree(rng, "", "App", 3);
        // The root's kind is fixed at 0 in both trees, so the roots differ at most in text and
        // children.
        old_tree.kind = 0;
        RenderNode new_tree = mutate(rng, old_tree, 3);
        new_tree.kind = 0;
        ViewModel view(old_tree);
        view.apply(diff(old_tree, new_tree));
        SCOPED_TRACE(seed);
        expect_same_tree(view.tree(), new_tree);
        // The loop stops at the first failing seed, so one bad case does not flood the output.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

// With a window height of 0, the heights stay as set, yet uses is still reported. With 701, a
// height_viewport of 0.5 gives 350.5, stored as 351, while App/Fixed, named in the map, keeps its
// 20.
TEST(TreeWalks, RelativeHeightsComboBoxesAndCheckBoxes) {
    RenderNode tree = node("", "App");
    add(tree, "Half");
    add(tree, "Fixed");
    add(tree, "Combo", static_cast<int>(NodeKind::ComboBox));
    add(tree, "Other", 1);
    for (RenderNode& sized : {std::ref(tree.children[0]), std::ref(tree.children[1])}) {
        sized.props.height_viewport = 0.5;
        sized.props.height = 20;
    }
    add(tree.children[2], "Box", static_cast<int>(NodeKind::CheckBox));

    RenderNode unsized = tree;
    bool uses = false;
    apply_relative_heights(unsized, 0, {}, uses);
    EXPECT_TRUE(uses);
    EXPECT_EQ(unsized.children[0].props.height, 20);

    uses = false;
    apply_relative_heights(tree, 701, {{"App/Fixed", 33}}, uses);
    EXPECT_TRUE(uses);
    EXPECT_EQ(tree.children[0].props.height, 351);
    EXPECT_EQ(tree.children[1].props.height, 20);

    // Options go only to the combo-box path, so App/Other gets none despite its entry. The
    // selection comes from the second map.
    fill_combo_boxes(tree, {{"App/Combo", {{"a", "A"}}}, {"App/Other", {{"b", "B"}}}},
                     {{"App/Combo", "a"}});
    EXPECT_EQ(tree.children[2].options.size(), 1u);
    EXPECT_EQ(tree.children[2].selected, "a");
    EXPECT_TRUE(tree.children[3].options.empty());

    std::set<std::string> boxes;
    // Only CheckBox nodes are collected, here one nested under the combo box.
    collect_check_boxes(tree, boxes);
    EXPECT_EQ(boxes, (std::set<std::string>{"App/Combo/Box"}));
}

}  // namespace
}  // namespace Zintra
