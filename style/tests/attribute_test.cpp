/*
 * Unit tests for PAttribute reads and notifications, built on small PLayer trees made with
 * tree_support helpers. They cover getters by value alternative, the choice of state variants, own
 * variants against links and bases, and cache invalidation through the value and structure
 * serials. Further tests cover attribute maps, setting and dropping links, depth-first
 * notification of dependents, and cleanup when either a target or a dependent is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "style/tests/tree_support.hpp"

namespace Plexil {
namespace {

using testing::add_layer;
using testing::add_link;
using testing::add_value;
using testing::child_names;

// Counts the notifications an attribute sends.
struct Counter {
    // The lambdas capture this, so each test keeps its Counter alive for as long as the attribute
    // can notify.
    explicit Counter(PAttribute& attribute) {
        attribute.value_changed().connect([this] { ++values; });
        attribute.link_changed().connect([this] { ++links; });
    }
    int values = 0;
    int links = 0;
};

// An attribute linked to `target` by its name, the link already resolved.
PAttribute* add_resolved_link(PLayer& root, const std::string& name, PAttribute* target) {
    // add_link creates the attribute with its link text only; setting the target is what registers
    // it as a dependent.
    PAttribute* attribute = add_link(root, name, target->name());
    attribute->set_link_target(target);
    return attribute;
}

// Appends the name of each attribute whose value notification arrives.
void record_value_changes(std::initializer_list<PAttribute*> attributes,
                          std::vector<std::string>& order) {
    for (PAttribute* attribute : attributes) {
        // The lambda holds order by reference, so the vector must outlive every notification that
        // can still arrive.
        attribute->value_changed().connect(
            [&order, attribute] { order.push_back(attribute->name()); });
    }
}

TEST(PAttributeTest, GettersAcceptOnlyTheirAlternative) {
    struct Case {
        AttrValue value;
        bool number;
        bool text;
    };
    // Only a double reads as a number and only a string reads as text. A bool and the empty value
    // read as neither, whatever states are passed.
    const std::vector<Case> cases = {
        {AttrValue{}, false, false},
        {2.5, true, false},
        {true, false, false},
        {std::string("#ff000000"), false, true},
    };
    for (const Case& c : cases) {
        PAttribute attribute("Fill");
        attribute.set_value(c.value);
        const double* number = attribute.get_number({});
        const std::string* text = attribute.get_string({"Selected"});
        // The variant index in the message tells which case failed.
        EXPECT_EQ(number != nullptr, c.number) << c.value.index();
        EXPECT_EQ(text != nullptr, c.text) << c.value.index();
        if (number != nullptr) {
            EXPECT_EQ(*number, 2.5);
        }
        if (text != nullptr) {
            EXPECT_EQ(*text, "#ff000000");
        }
    }
}

struct VariantCase {
    std::vector<std::string> variants;
    StateList states;
    std::string expected;  // empty: no variant
};

TEST(PAttributeTest, StateVariantPrefersMostStatesThenNameOrder) {
    // A variant name is a ':'-joined list of state names. It matches only when all of its pieces
    // are among the requested states; the match with the most pieces wins, and ties go to the name
    // that sorts first. With states {Narrow, Selected}, the variants Narrow and Selected tie at
    // one piece each, and Narrow sorts first.
    const std::vector<VariantCase> cases = {
        {{"Narrow", "Selected"}, {"Narrow", "Selected"}, "Narrow"},
        {{"Selected", "Narrow"}, {"Selected", "Narrow"}, "Narrow"},
        {{"Narrow", "Selected", "Narrow:Selected"}, {"Selected", "Narrow"}, "Narrow:Selected"},
        {{"Narrow", "Selected"}, {"Selected"}, "Selected"},
        {{"Narrow", "Selected"}, {"Hover"}, ""},
        {{"Narrow", "Selected"}, {}, ""},
        {{"Selected"}, {"selected"}, ""},
        // Byte-wise: upper case sorts first.
        {{"b", "B"}, {"b", "B"}, "B"},
        // An empty piece is a state name of its own.
        {{"Narrow::Selected", "Narrow"}, {"Narrow", "Selected"}, "Narrow"},
        {{"Narrow::Selected", "Narrow"}, {"Narrow", "", "Selected"}, "Narrow::Selected"},
        // A trailing ':' adds no empty piece.
        {{"Narrow:"}, {"Narrow"}, "Narrow:"},
        // A variant without state names never matches, not even the empty state.
        {{""}, {""}, ""},
        {{""}, {"Hover"}, ""},
        // Duplicated names count twice.
        {{"Hover:Hover", "Pressed"}, {"Pressed", "Hover"}, "Hover:Hover"},
        {{"Hover:Pressed", "Hover:Hover"}, {"Pressed", "Hover"}, "Hover:Hover"},
    };
    // Duplicate trace: with states {Pressed, Hover}, Hover:Hover counts 2 pieces against Pressed's
    // 1; against Hover:Pressed it ties at 2 and wins by sorting first.
    for (const VariantCase& c : cases) {
        PAttribute fill("Fill");
        for (const std::string& name : c.variants) {
            add_value(fill, name, 1.0);
        }
        const PAttribute* found = fill.state_variant(c.states);
        EXPECT_EQ(found != nullptr ? found->name() : "", c.expected)
            << ::testing::PrintToString(c.variants) << " with "
            << ::testing::PrintToString(c.states);
    }
}

TEST(PAttributeTest, OwnVariantIsReadBeforeTheLinkIsFollowed) {
    PLayer root;
    PAttribute* target = add_value(root, "Target", 3.0);
    add_value(*target, "Selected", 2.0);
    add_value(*target, "Narrow", 4.0);
    PAttribute* other = add_value(root, "Other", 7.0);
    add_value(*other, "Hover", 8.0);

    // Fill links to Target but also owns a plain Selected variant and a Hover variant that links
    // to Other.
    PAttribute* fill = add_link(root, "Fill", "Target");
    add_value(*fill, "Selected", 1.0);
    PAttribute* hover = add_link(*fill, "Hover", "Other");
    fill->set_link_target(target);
    hover->set_link_target(other);

    struct Case {
        StateList states;
        double expected;
    };
    const std::vector<Case> cases = {
        {{"Selected"}, 1.0},            // own variant, the target is never asked
        {{"Narrow"}, 4.0},              // the target's variants, same states
        {{}, 3.0},                      // the target's own value
        {{"Hover"}, 7.0},               // a linked variant is read without states
        {{"Selected", "Narrow"}, 1.0},  // own variants come first, even less specific
    };
    // Hover yields Other's own value 7, not Other's Hover variant 8: following a variant's link
    // reads the target with no states.
    for (const Case& c : cases) {
        const double* number = fill->get_number(c.states);
        ASSERT_NE(number, nullptr) << ::testing::PrintToString(c.states);
        EXPECT_EQ(*number, c.expected) << ::testing::PrintToString(c.states);
    }
}

TEST(PAttributeTest, UnresolvedLinkReadsItsOwnValue) {
    PAttribute fill("Fill");
    fill.set_value(1.0);
    ASSERT_TRUE(fill.set_link("Theme/Primary"));
    // set_link clears the plain value, so an unresolved link reads as absent through both getters.
    EXPECT_EQ(fill.get_number({}), nullptr);
    EXPECT_EQ(fill.get_string({}), nullptr);
    EXPECT_EQ(*fill.link(), "Theme/Primary");
    EXPECT_EQ(fill.link_target(), nullptr);
}

TEST(PAttributeTest, CacheSeesVariantsAddedAfterARead) {
    PLayer root;
    PLayer* base = add_layer(root, "Base");
    PLayer* button = add_layer(root, "Button", "Base");
    root.resolve_bases();
    ASSERT_EQ(button->base(), base);
    PAttribute* fill = add_value(*button, "Fill", 1.0);

    // A miss must not stick in the cache: the variant added right after is found on the next read.
    EXPECT_EQ(fill->state_variant({"Selected"}), nullptr);
    add_value(*fill, "Selected", 2.0);
    EXPECT_EQ(*fill->get_number({"Selected"}), 2.0);

    // An attribute appearing in the base after a read brings its variants along.
    EXPECT_EQ(fill->state_variant({"Hover"}), nullptr);
    // Base gains a Fill only after the earlier miss, and that Fill's Hover variant must still be
    // found through Button.
    PAttribute* base_fill = add_value(*base, "Fill", 5.0);
    add_value(*base_fill, "Hover", 3.0);
    EXPECT_EQ(*fill->get_number({"Hover"}), 3.0);

    // And so does a variant added to the base's attribute later.
    EXPECT_EQ(fill->state_variant({"Pressed"}), nullptr);
    add_value(*base_fill, "Pressed", 4.0);
    EXPECT_EQ(*fill->get_number({"Pressed"}), 4.0);
    // The derived side wins over the base.
    add_value(*base_fill, "Selected", 9.0);
    EXPECT_EQ(*fill->get_number({"Selected"}), 2.0);
}

TEST(PAttributeTest, CacheSeesABaseFoundAfterARead) {
    PLayer root;
    PLayer* button = add_layer(root, "Button", "Base");
    PAttribute* fill = add_value(*button, "Fill", 1.0);
    root.resolve_bases();
    // This miss happens while Button's base is still unresolved. Once Base exists and
    // resolve_bases runs again, the cached miss must give way.
    EXPECT_EQ(fill->state_variant({"Hover"}), nullptr);

    PLayer* base = add_layer(root, "Base");
    add_value(*add_value(*base, "Fill", 5.0), "Hover", 3.0);
    root.resolve_bases();
    ASSERT_EQ(button->base(), base);
    ASSERT_NE(fill->get_number({"Hover"}), nullptr);
    EXPECT_EQ(*fill->get_number({"Hover"}), 3.0);
}

// Caches of read values rely on the serials: every change that can alter a read moves one of
// them, and reads move neither.
TEST(PAttributeTest, SerialsMoveWithEveryChangeThatAltersAReadAndNeverWithReads) {
    PLayer root;
    PLayer* theme = add_layer(root, "Theme");
    PAttribute* primary = add_value(*theme, "Primary", 1.0);
    PAttribute* fill = add_value(root, "Fill", 2.0);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"value", [&] { fill->set_value(3.0); }},
        {"link", [&] { fill->set_link("Theme/Primary"); }},
        {"link target", [&] { fill->set_link_target(primary); }},
        {"target value", [&] { primary->set_value(4.0); }},
        {"unlink", [&] { fill->unlink(); }},
        {"rename", [&] { fill->set_name("Stroke"); }},
        {"new variant", [&] { add_value(*fill, "Hover", 5.0); }},
        {"new child", [&] { root.add_child(std::make_unique<PLayer>("New")); }},
    };
    // Every step must move at least one of the two serials.
    for (const Step& step : steps) {
        const std::size_t values = PAttribute::value_serial();
        const std::size_t structure = PObject::structure_serial();
        step.change();
        EXPECT_TRUE(PAttribute::value_serial() != values ||
                    PObject::structure_serial() != structure)
            << step.what;
    }
    const std::size_t values = PAttribute::value_serial();
    const std::size_t structure = PObject::structure_serial();
    // Reads, including a variant lookup, leave both serials unchanged.
    EXPECT_NE(fill->get_number({"Hover"}), nullptr);
    EXPECT_NE(fill->get_number({}), nullptr);
    EXPECT_EQ(PAttribute::value_serial(), values);
    EXPECT_EQ(PObject::structure_serial(), structure);
    { PLayer gone("Gone"); }
    EXPECT_NE(PObject::structure_serial(), structure);
}

TEST(PAttributeTest, AttributeMapMergesInheritedVariantsDerivedFirst) {
    PLayer root;
    PLayer* a = add_layer(root, "A");
    PLayer* b = add_layer(root, "B", "A");
    PLayer* c = add_layer(root, "C", "B");
    PAttribute* a_fill = add_value(*a, "Fill", 1.0);
    PAttribute* a_hover = add_value(*a_fill, "Hover", 1.0);
    add_value(*a_fill, "Selected", 1.0);
    PAttribute* b_fill = add_value(*b, "Fill", 2.0);
    PAttribute* b_selected = add_value(*b_fill, "Selected", 2.0);
    PAttribute* c_fill = add_value(*c, "Fill", 3.0);
    add_value(*c_fill, "Narrow", 3.0);
    PAttribute* c_narrow = add_value(*c_fill, "Narrow", 4.0);  // the later one wins
    root.resolve_bases();

    // Without inheritance only C's own variants count, and its two Narrow entries collapse to the
    // later one.
    EXPECT_EQ(c_fill->attribute_map(false),
              (std::map<std::string, PAttribute*>{{"Narrow", c_narrow}}));
    // With inheritance each name comes from the nearest layer along C, B, A: Selected comes from B
    // rather than A, and Hover only exists in A.
    EXPECT_EQ(c_fill->attribute_map(true),
              (std::map<std::string, PAttribute*>{
                  {"Hover", a_hover}, {"Narrow", c_narrow}, {"Selected", b_selected}}));
}

TEST(PAttributeTest, SetValueOnALinkedAttributeDropsTheLinkEvenForAnEqualValue) {
    PLayer root;
    PAttribute* target = add_value(root, "Primary", 1.0);
    PAttribute* fill = add_link(root, "Fill", "Primary");
    fill->set_link_target(target);
    Counter counter(*fill);

    // Setting a value equal to the target's still drops the link, unregisters fill from the
    // target's dependents and notifies link and value once each.
    fill->set_value(1.0);
    EXPECT_EQ(fill->link(), nullptr);
    EXPECT_TRUE(target->dependents().empty());
    EXPECT_EQ(counter.links, 1);
    EXPECT_EQ(counter.values, 1);
    EXPECT_EQ(*fill->get_number({}), 1.0);

    // Once unlinked, an equal value sends nothing, while a different one notifies again.
    fill->set_value(1.0);
    EXPECT_EQ(counter.values, 1);
    fill->set_value(2.0);
    EXPECT_EQ(counter.values, 2);
}

TEST(PAttributeTest, NaNIsAlwaysStoredAndNotified) {
    PAttribute fill("Fill");
    Counter counter(fill);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN never compares equal to itself, so the equal-value check never holds back a NaN: both
    // sets notify.
    fill.set_value(nan);
    fill.set_value(nan);
    EXPECT_EQ(counter.values, 2);
    EXPECT_TRUE(std::isnan(*fill.get_number({})));
}

TEST(PAttributeTest, SetLinkRefusesEmptyTextAndStartsFromNone) {
    PAttribute fill("Fill");
    fill.set_value(1.0);
    // Empty link text is refused and changes nothing, the value included.
    EXPECT_FALSE(fill.set_link(""));
    EXPECT_EQ(fill.link(), nullptr);
    EXPECT_EQ(*fill.get_number({}), 1.0);

    Counter counter(fill);
    // A successful set_link clears the value to none and notifies link and value once each.
    EXPECT_TRUE(fill.set_link("A"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(fill.value()));
    EXPECT_FALSE(fill.set_link(""));
    EXPECT_EQ(*fill.link(), "A");
    EXPECT_EQ(counter.links, 1);
    EXPECT_EQ(counter.values, 1);

    // Re-linking a resolved attribute starts from none as well.
    PAttribute target("T");
    target.set_value(5.0);
    fill.set_link_target(&target);
    EXPECT_TRUE(fill.set_link("B"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(fill.value()));
    EXPECT_TRUE(target.dependents().empty());
}

TEST(PAttributeTest, UnlinkKeepsTheResolvedValue) {
    PLayer root;
    PAttribute* primary = add_value(root, "Primary", std::string("#ff112233"));
    PAttribute* accent = add_link(root, "Accent", "Primary");
    PAttribute* fill = add_link(root, "Fill", "Accent");
    accent->set_link_target(primary);
    fill->set_link_target(accent);
    const std::size_t revision = accent->dependents_revision();

    // unlink(true) keeps the resolved value, here Primary's text two links away. It also detaches
    // fill from Accent and raises Accent's dependents revision by exactly one.
    fill->unlink(true);
    EXPECT_EQ(fill->link(), nullptr);
    EXPECT_EQ(std::get<std::string>(fill->value()), "#ff112233");
    EXPECT_TRUE(accent->dependents().empty());
    EXPECT_EQ(accent->dependents_revision(), revision + 1);

    Counter counter(*fill);
    // A second unlink on an attribute that has no link sends nothing.
    fill->unlink(true);
    EXPECT_EQ(counter.links + counter.values, 0);
}

TEST(PAttributeTest, NotificationsWalkTheDependentsDepthFirst) {
    PLayer root;
    PAttribute* a = add_value(root, "A", 1.0);
    PAttribute* b = add_resolved_link(root, "B", a);
    PAttribute* c = add_resolved_link(root, "C", b);
    PAttribute* d = add_resolved_link(root, "D", a);
    std::vector<std::string> order;
    record_value_changes({a, b, c, d}, order);
    // Notification goes depth-first from A: B, then B's dependent C, then D, which targeted A
    // after B did.
    a->set_value(2.0);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(*c->get_number({}), 2.0);
}

// A callback that changes the origin again starts a second walk inside the first: each walk
// reaches every dependent once, and the next walk reaches them all again.
TEST(PAttributeTest, AWalkStartedByACallbackLeavesTheOuterWalkWhole) {
    PLayer root;
    PAttribute* a = add_value(root, "A", 1.0);
    PAttribute* b = add_resolved_link(root, "B", a);
    PAttribute* c = add_resolved_link(root, "C", a);
    PAttribute* d = add_resolved_link(root, "D", c);
    std::vector<std::string> order;
    record_value_changes({a, b, c, d}, order);
    // B's extra callback acts only once, on the first walk, where it sets A again from inside that
    // walk.
    bool nested = true;
    b->value_changed().connect([&] {
        if (std::exchange(nested, false)) {
            a->set_value(3.0);
        }
    });
    a->set_value(2.0);
    // Trace: the outer walk reaches A and B; B's callback runs the inner walk A, B, C, D; the
    // outer walk then resumes with C and D.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "A", "B", "C", "D", "C", "D"}));
    order.clear();
    // A later change reaches each dependent once again, so the nested walk left nothing behind.
    a->set_value(4.0);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(*d->get_number({}), 4.0);
}

TEST(PAttributeTest, DestroyingATargetLeavesPlainDependents) {
    PLayer root;
    PAttribute* fill = add_link(root, "Fill", "Primary");
    PAttribute* border = add_link(root, "Border", "Primary");
    {
        PAttribute primary("Primary");
        primary.set_value(4.0);
        fill->set_link_target(&primary);
        border->set_link_target(&primary);
    }
    for (PAttribute* attribute : {fill, border}) {
        EXPECT_EQ(attribute->link(), nullptr);
        EXPECT_EQ(*attribute->get_number({}), 4.0);
    }
}

TEST(PAttributeTest, DestroyingADependentDetachesIt) {
    PAttribute primary("Primary");
    {
        PAttribute fill("Fill");
        fill.set_link("Primary");
        fill.set_link_target(&primary);
        EXPECT_EQ(primary.dependents().size(), 1u);
    }
    EXPECT_TRUE(primary.dependents().empty());
}

TEST(PAttributeTest, CopyIntoCopiesValueLinkTextAndVariants) {
    PLayer root;
    PLayer* from = add_layer(root, "From");
    PLayer* to = add_layer(root, "To");
    PAttribute* target = add_value(root, "T", 1.0);
    PAttribute* fill = add_value(*from, "Fill", 2.0);
    add_value(*fill, "Selected", 3.0);
    PAttribute* hover = add_link(*fill, "Hover", "T");
    hover->set_link_target(target);

    // The copy gets To as its parent, along with its value and children. Its Hover keeps the link
    // text but has no target, so the original hover stays T's only dependent.
    PAttribute* copy = fill->copy_into(to);
    EXPECT_EQ(copy->parent(), to);
    EXPECT_EQ(*copy->get_number({}), 2.0);
    EXPECT_EQ(child_names(*copy), (std::vector<std::string>{"Hover", "Selected"}));
    PAttribute* hover_copy = copy->attribute_map(false).at("Hover");
    EXPECT_EQ(*hover_copy->link(), "T");
    EXPECT_EQ(hover_copy->link_target(), nullptr);
    EXPECT_EQ(target->dependents(), (std::vector<PAttribute*>{hover}));
}

TEST(PAttributeTest, PathNamesLayersAndVariants) {
    PLayer root;
    PLayer* button = add_layer(*add_layer(root, "App"), "Button");
    PAttribute* fill = add_value(*button, "Fill", 1.0);
    PAttribute* selected = add_value(*fill, "Selected", 2.0);
    // Layer names are joined with '/', and a variant follows its attribute after '.'. An attribute
    // directly under the root, or one with no parent, is just its name.
    EXPECT_EQ(selected->path(), "App/Button/Fill.Selected");
    EXPECT_EQ(add_value(root, "Fill", 1.0)->path(), "Fill");
    EXPECT_EQ(PAttribute("Loose").path(), "Loose");
}

TEST(PAttributeTest, TargetsSetInARingReadAsAbsentAndNotifyOnce) {
    PAttribute a("A");
    PAttribute b("B");
    a.set_value(1.0);
    a.set_link("B");
    b.set_link("A");
    a.set_link_target(&b);
    b.set_link_target(&a);
    // A and B target each other; reads through the ring give absent instead of looping.
    EXPECT_EQ(a.get_number({"Selected"}), nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(b.resolved_value()));
    Counter counter(a);
    b.value_changed().connect([] {});
    a.set_link_target(&b);  // unchanged: nothing happens
    b.unlink(true);         // notifies b, then a once
    // A is notified once, even though the ring leads back to B.
    EXPECT_EQ(counter.values, 1);
}

}  // namespace
}  // namespace Plexil
