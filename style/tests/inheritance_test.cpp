#include <gtest/gtest.h>

#include "style/engine.hpp"
#include "style/tests/tree_support.hpp"

namespace Plexil {
namespace {

using testing::add_layer;
using testing::add_link;
using testing::add_value;
using testing::child_names;

// The base chain stays finite: no layer object meets itself going up its bases.
bool chain_is_finite(const PLayer* layer, std::size_t limit = 64) {
    std::size_t steps = 0;
    for (const PLayer* at = layer; at != nullptr; at = at->base()) {
        if (++steps > limit) {
            return false;
        }
    }
    return true;
}

TEST(InheritanceTest, TwoLevelsReachTheFirstBase) {
    PLayer root;
    PLayer* a = add_layer(root, "A");
    add_value(*a, "Fill", 1.0);
    add_value(*a, "Size", 2.0);
    add_value(*a, "Gap", 3.0);
    PLayer* c = add_layer(root, "C", "B");
    add_value(*c, "Gap", 30.0);
    PLayer* b = add_layer(root, "B", "A");
    add_value(*b, "Size", 20.0);
    apply_directory_inheritance(root);

    EXPECT_EQ(*c->attribute("Fill")->get_number({}), 1.0);
    EXPECT_EQ(*c->attribute("Size")->get_number({}), 20.0);
    EXPECT_EQ(*c->attribute("Gap")->get_number({}), 30.0);
    EXPECT_EQ(child_names(*c), (std::vector<std::string>{"Gap", "Size", "Fill"}));
    for (PLayer* layer : {a, b, c}) {
        EXPECT_TRUE(layer->inheritance_applied());
        EXPECT_FALSE(layer->visiting());
    }
}

TEST(InheritanceTest, AttributeWithOnlyVariantsTakesTheBaseValueOrLink) {
    PLayer root;
    PLayer* base = add_layer(root, "Base");
    add_value(*base, "Fill", 1.0);
    add_link(*base, "Text Color", "Theme/Foreground");
    add_value(*base, "Size", 5.0);
    PLayer* derived = add_layer(root, "Derived", "Base");
    PAttribute* fill = derived->add_attribute("Fill");
    add_value(*fill, "Hover", 2.0);
    PAttribute* color = derived->add_attribute("Text Color");
    add_value(*color, "Hover", std::string("#ff000000"));
    add_value(*derived, "Size", 6.0);
    apply_directory_inheritance(root);

    EXPECT_EQ(*fill->get_number({}), 1.0);
    EXPECT_EQ(*fill->get_number({"Hover"}), 2.0);
    ASSERT_NE(color->link(), nullptr);
    EXPECT_EQ(*color->link(), "Theme/Foreground");
    EXPECT_EQ(*derived->attribute("Size")->get_number({}), 6.0);
}

TEST(InheritanceTest, ChildLayersTakeTheBaseOrderThenTheirOwn) {
    PLayer root;
    PLayer* b = add_layer(root, "B");
    add_layer(*b, "P");
    add_layer(*b, "Q");
    add_value(*b, "Fill", 1.0);
    PLayer* d = add_layer(root, "D", "B");
    add_value(*d, "X", 1.0);
    add_layer(*d, "R");
    add_value(*d, "Y", 1.0);
    PLayer* q = add_layer(*d, "Q");
    apply_directory_inheritance(root);

    // Layer slots (R, Q, and the appended P) are refilled with P, Q, R; the
    // attributes keep their places, the copied Fill sits before the copy of P.
    EXPECT_EQ(child_names(*d), (std::vector<std::string>{"X", "P", "Y", "Q", "Fill", "R"}));
    EXPECT_EQ(d->find_layer("Q"), q);
    EXPECT_EQ(q->base(), b->find_layer("Q"));  // nested layer gets its counterpart
}

TEST(InheritanceTest, NestedLayersGetTheBaseVariantsCopied) {
    PLayer root;
    PLayer* b = add_layer(root, "B");
    PAttribute* b_fill = add_value(*b, "Fill", 1.0);
    add_value(*b_fill, "Hover", 2.0);
    PLayer* b_icon = add_layer(*b, "Icon");
    PAttribute* b_icon_fill = add_value(*b_icon, "Fill", 3.0);
    add_value(*b_icon_fill, "Hover", 4.0);
    PLayer* d = add_layer(root, "D", "B");
    PAttribute* d_fill = add_value(*d, "Fill", 10.0);
    PLayer* d_icon = add_layer(*d, "Icon");
    PAttribute* d_icon_fill = add_value(*d_icon, "Fill", 30.0);
    apply_directory_inheritance(root);

    // D's own base already shows B's variants: nothing is copied into D's Fill.
    EXPECT_TRUE(d_fill->children().empty());
    EXPECT_EQ(*d_fill->get_number({"Hover"}), 2.0);
    // The nested Icon had no base when merged: B/Icon's variant was copied.
    EXPECT_EQ(child_names(*d_icon_fill), (std::vector<std::string>{"Hover"}));
    EXPECT_EQ(*d_icon_fill->get_number({"Hover"}), 4.0);
    EXPECT_EQ(*d_icon_fill->get_number({}), 30.0);
}

// A << B; B/P << A/P; A has its own P. Merging B into A merges B/P into A/P,
// whose base is then still empty; taking B/P as its base would close the ring
// A/P -> B/P -> A/P.
TEST(InheritanceTest, MergeNeverGivesANestedLayerABaseThatLeadsBack) {
    PLayer root;
    PLayer* a = add_layer(root, "A", "B");
    PLayer* a_p = add_layer(*a, "P");
    PAttribute* fill = add_value(*a_p, "Fill", 1.0);
    add_value(*fill, "Hover", 2.0);
    PLayer* b = add_layer(root, "B");
    PLayer* b_p = add_layer(*b, "P", "A/P");
    add_value(*b_p, "Size", 3.0);
    apply_directory_inheritance(root);

    EXPECT_EQ(a->base(), b);
    EXPECT_EQ(b_p->base(), a_p);
    EXPECT_EQ(a_p->base(), nullptr);
    for (PLayer* layer : root.find_children<PLayer>(true)) {
        EXPECT_TRUE(chain_is_finite(layer)) << layer->path();
    }
    // Reads along the chains end.
    EXPECT_EQ(*fill->get_number({"Hover"}), 2.0);
    EXPECT_EQ(*a_p->attribute("Size")->get_number({"Selected"}), 3.0);
    EXPECT_EQ(*b_p->attribute("Fill")->get_number({"Hover"}), 2.0);
}

// L << L/X, and L/X/X/Y: merging L/X into L merges L/X/X into L/X, which appends
// a copy of Y to L/X while the outer merge walks L/X's children.
TEST(InheritanceTest, MergeWalksChildrenThatANestedMergeAppendsTo) {
    PLayer root;
    PLayer* l = add_layer(root, "L", "L/X");
    PLayer* x = add_layer(*l, "X");
    add_value(*x, "Fill", 1.0);
    PLayer* xx = add_layer(*x, "X");
    add_value(*xx, "Size", 2.0);
    for (const char* name : {"Y", "Z", "W"}) {
        add_layer(*xx, name);
    }
    add_layer(*x, "Q");  // the outer walk goes on after the nested merge
    apply_directory_inheritance(root);

    EXPECT_EQ(l->base(), x);
    EXPECT_EQ(*l->attribute("Fill")->get_number({}), 1.0);
    EXPECT_EQ(*x->attribute("Size")->get_number({}), 2.0);
    // The nested merge copied Size and Y, Z, W into L/X and put its layer
    // objects in base order; the outer merge saw only the X and Q it started with.
    EXPECT_EQ(child_names(*x), (std::vector<std::string>{"Fill", "Y", "Z", "Size", "W", "X", "Q"}));
    EXPECT_EQ(x->base(), xx);
    EXPECT_EQ(child_names(*l), (std::vector<std::string>{"X", "Fill", "Q"}));
    for (PLayer* layer : root.find_children<PLayer>(true)) {
        EXPECT_TRUE(chain_is_finite(layer)) << layer->path();
    }
}

TEST(InheritanceTest, ALayerIsMergedOnlyOnce) {
    PLayer root;
    PLayer* card = add_layer(root, "Card", "Button");
    apply_directory_inheritance(root);
    EXPECT_TRUE(card->inheritance_applied());

    PLayer* button = add_layer(root, "Button");
    add_value(*add_value(*button, "Fill", 1.0), "Hover", 2.0);
    apply_directory_inheritance(root);
    EXPECT_EQ(card->base(), button);
    EXPECT_EQ(card->attribute("Fill"), nullptr);  // not copied in a second merge
}

}  // namespace
}  // namespace Plexil
