/*
 * Checks how resolve_style turns a layer's attributes and their state variants into RenderProps,
 * along with the fill, number-formatting, kind, Detail-filter and mobile-scaling helpers that work
 * on the same layers. Each test builds its own root PLayer with the style_tree helpers and reads
 * the results back, so no state is shared between tests. finish is called only where base
 * references must resolve before a lookup. The cases pin the edge behaviour: null layers, values
 * of the wrong kind, missing gradient colours, duplicate Border children and extreme numbers.
 */
#include "app/style_resolution.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/tests/style_tree.hpp"

namespace Zintra {
namespace {

using Plexil::AttrValue;
using Plexil::PLayer;
using testing::add_layer;
using testing::finish;
using testing::set_attr;
using testing::set_variant;

// No active states, so only each attribute's plain value counts.
const std::vector<std::string> kNoStates;

// A null layer and a layer without attributes both give a default RenderProps; the listed fields
// pin the defaults that are not zero or empty, such as visible, wrap, opacity 1 and shrink -1.
TEST(ResolveStyle, EmptyLayerAndNullLayerGiveTheDefaults) {
    PLayer root;
    PLayer* plain = add_layer(root, "Plain");
    for (const PLayer* layer : {static_cast<PLayer*>(nullptr), plain}) {
        const RenderProps p = resolve_style(layer, kNoStates);
        EXPECT_TRUE(p.visible);
        EXPECT_TRUE(p.wrap);
        EXPECT_EQ(p.shrink, -1);
        EXPECT_EQ(p.opacity, 1);
        EXPECT_EQ(p.width, 0);
        EXPECT_EQ(p.border_width, 0);
        EXPECT_EQ(p.fill, "");
        EXPECT_FALSE(p.collapsed);
        EXPECT_TRUE(p == RenderProps());
    }
    // Both the base-less layer named Plain and a null layer give kind 0.
    EXPECT_EQ(node_kind_of(plain), 0);
    EXPECT_EQ(node_kind_of(nullptr), 0);
}

// Each of ten flag keys is set, in a fresh tree, to each value. Only a number counts: any non-zero
// number, NaN and -1 included, gives true, and 0.0 gives false. A bool, the text "0" or an empty
// value leaves the field's default.
TEST(ResolveStyle, FlagsFollowOnlyNumbers) {
    struct Flag {
        const char* key;
        bool RenderProps::*field;
    };
    const Flag flags[] = {
        {"Visible", &RenderProps::visible},     {"Collapsed", &RenderProps::collapsed},
        {"Secret", &RenderProps::secret},       {"Multiline", &RenderProps::multiline},
        {"Read Only", &RenderProps::read_only}, {"Wrap", &RenderProps::wrap},
        {"Autoplay", &RenderProps::autoplay},   {"Loop", &RenderProps::loop},
        {"Muted", &RenderProps::muted},         {"Controls", &RenderProps::controls},
    };
    struct Case {
        AttrValue value;
        int expected;  // 0 false, 1 true, -1 the field's default
    };
    const Case cases[] = {
        {0.0, 0},
        {0.5, 1},
        {-1.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {false, -1},
        {true, -1},
        {std::string("0"), -1},
        {std::monostate{}, -1},
    };
    const RenderProps defaults;
    for (const Flag& flag : flags) {
        for (const Case& c : cases) {
            PLayer root;
            PLayer* layer = add_layer(root, "Node");
            set_attr(*layer, flag.key, c.value);
            // For -1 the field's own default is expected, e.g. true for Visible and false for
            // Collapsed.
            const bool expected = c.expected < 0 ? defaults.*flag.field : c.expected == 1;
            // The variant index stands for the value in the failure message.
            EXPECT_EQ(resolve_style(layer, kNoStates).*flag.field, expected)
                << flag.key << " value index " << c.value.index();
        }
    }
}

// A value of the wrong kind reads as zero or empty, not as the default: "half" gives opacity 0 and
// "lots" gives shrink 0, while B, which never sets Layout.Shrink, keeps -1. Texts are not parsed,
// so a Size.Width of "12" gives 0.
TEST(ResolveStyle, NumbersWithDefaultsAndTexts) {
    PLayer root;
    PLayer* a = add_layer(root, "A");
    set_attr(*a, "Opacity", 0.4);
    set_attr(*a, "Layout.Shrink", std::string("lots"));
    set_attr(*a, "Text Color", 3.0);
    set_attr(*a, "Font.Family", 3.0);
    set_attr(*a, "Size.Width", std::string("12"));
    set_attr(*a, "Corner Radii.Bottom Right", 7.0);
    set_attr(*a, "Source", std::string("logo"));
    PLayer* b = add_layer(root, "B");
    set_attr(*b, "Opacity", std::string("half"));
    set_attr(*b, "Text Color", std::string("#ff000000"));

    const RenderProps pa = resolve_style(a, kNoStates);
    EXPECT_EQ(pa.opacity, 0.4);
    EXPECT_EQ(pa.shrink, 0);
    EXPECT_EQ(pa.text_color, "");
    EXPECT_EQ(pa.font_family, "");
    EXPECT_EQ(pa.width, 0);
    // Only the named corner is set; the other corners stay 0.
    EXPECT_EQ(pa.radius_bottom_right, 7);
    EXPECT_EQ(pa.radius_bottom_left, 0);
    // One Source attribute feeds both source and media_source.
    EXPECT_EQ(pa.source, "logo");
    EXPECT_EQ(pa.media_source, "logo");
    const RenderProps pb = resolve_style(b, kNoStates);
    EXPECT_EQ(pb.opacity, 0);
    EXPECT_EQ(pb.shrink, -1);
    EXPECT_EQ(pb.text_color, "#ff000000");
}

// A gradient needs both colour attributes as texts. It then replaces Fill and is written as
// position:colour pairs, with positions defaulting to 0.
TEST(ResolveFill, GradientNeedsBothColours) {
    PLayer root;
    PLayer* both = add_layer(root, "Both");
    set_attr(*both, "Fill", std::string("#ff111111"));
    set_attr(*both, "Fill.Start Color", std::string("#ffaaaaaa"));
    set_attr(*both, "Fill.End Color", std::string("#ffbbbbbb"));
    PLayer* positioned = add_layer(root, "Positioned");
    set_attr(*positioned, "Fill.Start Color", std::string("#ffaaaaaa"));
    set_attr(*positioned, "Fill.End Color", std::string("#ffbbbbbb"));
    set_attr(*positioned, "Fill.Start", 0.25);
    set_attr(*positioned, "Fill.End", 1.0);
    PLayer* one = add_layer(root, "One");
    set_attr(*one, "Fill", std::string("#ff111111"));
    set_attr(*one, "Fill.Start Color", std::string("#ffaaaaaa"));
    set_attr(*one, "Fill.End Color", 2.0);
    PLayer* none = add_layer(root, "None");
    set_attr(*none, "Fill", 1.0);

    const RenderProps p = resolve_style(both, kNoStates);
    EXPECT_EQ(p.fill, "0:#ffaaaaaa,0:#ffbbbbbb");
    EXPECT_TRUE(p.fill_is_gradient);
    // Positions go through decimal formatting: 0.25 stays 0.25 and 1.0 prints as 1.
    EXPECT_EQ(resolve_style(positioned, kNoStates).fill, "0.25:#ffaaaaaa,1:#ffbbbbbb");
    // The end colour is a number, so there is no gradient and the plain Fill is used.
    const RenderProps po = resolve_style(one, kNoStates);
    EXPECT_EQ(po.fill, "#ff111111");
    EXPECT_FALSE(po.fill_is_gradient);

    // With a non-text Fill or a null layer, resolve_fill writes nothing, so the outputs keep
    // whatever the caller put in.
    std::string fill = "kept";
    bool gradient = true;
    resolve_fill(none, kNoStates, fill, gradient);
    resolve_fill(nullptr, kNoStates, fill, gradient);
    EXPECT_EQ(fill, "kept");
    EXPECT_TRUE(gradient);
}

// Start Color has no plain value, only a Hover variant, so a gradient exists only under Hover and
// then wins over Fill. Under Selected there is no gradient, and Fill's Selected variant applies.
TEST(ResolveStyle, StateVariantsDecideFillAndGradient) {
    PLayer root;
    PLayer* layer = add_layer(root, "Tab");
    set_variant(*set_attr(*layer, "Fill", std::string("#ff000001")), "Selected",
                std::string("#ff000002"));
    set_attr(*layer, "Fill.Start Color", std::monostate{});
    set_variant(*layer->attribute("Fill.Start Color"), "Hover", std::string("#ff0000aa"));
    set_attr(*layer, "Fill.End Color", std::string("#ff0000bb"));

    EXPECT_EQ(resolve_style(layer, kNoStates).fill, "#ff000001");
    EXPECT_EQ(resolve_style(layer, {"Selected"}).fill, "#ff000002");
    EXPECT_EQ(resolve_style(layer, {"Hover"}).fill, "0:#ff0000aa,0:#ff0000bb");
}

// Only a child named exactly "Border" counts, so "border" is skipped. Of two such children the
// first in order is read: thickness 2, not 5.
TEST(ResolveStyle, OnlyTheFirstBorderChildIsRead) {
    PLayer root;
    PLayer* card = add_layer(root, "Card");
    PLayer* lower = add_layer(*card, "border");
    set_attr(*lower, "Fill", std::string("#ff00000f"));
    PLayer* first = add_layer(*card, "Border");
    set_attr(*first, "Fill", std::string("#ff000001"));
    set_attr(*first, "Thickness", 2.0);
    PLayer* second = add_layer(*card, "Border");
    set_attr(*second, "Fill", std::string("#ff000002"));
    set_attr(*second, "Thickness", 5.0);

    const RenderProps p = resolve_style(card, kNoStates);
    EXPECT_EQ(p.border_fill, "#ff000001");
    EXPECT_EQ(p.border_width, 2);
    EXPECT_FALSE(p.border_is_gradient);
}

// The output matches fixed notation with six fractional digits, with trailing zeros and a bare
// point removed: 1234.5678901 becomes 1234.567890 and then 1234.56789, and 1e-7 rounds to 0.
TEST(FormatDecimal, PrintsLikeFixedNotationWithoutTrailingZeros) {
    const std::pair<double, std::string> cases[] = {
        {0, "0"},         {1, "1"},         {0.5, "0.5"},         {100, "100"},
        {-0.25, "-0.25"}, {0.0000001, "0"}, {2.5e-6, "0.000003"}, {1234.5678901, "1234.56789"},
        {-3, "-3"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(format_decimal(value), text) << value;
    }
    // Large values print every integer digit: 1e300 gives 301 digits whose start shows the
    // double's exact value, and minus the largest double gives 309 digits plus the sign.
    const std::string huge = format_decimal(1e300);
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.substr(0, 20), "10000000000000000525");
    EXPECT_EQ(huge.find('.'), std::string::npos);
    EXPECT_EQ(format_decimal(-std::numeric_limits<double>::max()).size(), 310u);
}

// A layer's kind comes from the nearest layer on its base chain, itself included, whose name is a
// kind name. Box is Box although its base is Button, Fancy reaches Box through Panel, and Outer
// reaches Button through Close. CheckBox, with no base and no kind name, gives Box.
TEST(NodeKind, NearestKindNameOnTheBaseChainWins) {
    PLayer root;
    add_layer(root, "Box", "Button");
    add_layer(root, "Button");
    add_layer(root, "Icon", "Button");
    add_layer(root, "Check Box");
    add_layer(root, "CheckBox");
    add_layer(root, "Close", "Button");
    add_layer(root, "Panel", "Box");
    add_layer(root, "Fancy", "Panel");
    add_layer(root, "Boxed Button", "Box");
    add_layer(root, "Outer", "Close");
    // Without finish the base references stay unresolved and the chains could not be followed.
    finish(root);

    const std::pair<const char*, NodeKind> cases[] = {
        {"Check Box", NodeKind::CheckBox}, {"CheckBox", NodeKind::Box}, {"Icon", NodeKind::Icon},
        {"Close", NodeKind::Button},       {"Fancy", NodeKind::Box},    {"Outer", NodeKind::Button},
        {"Boxed Button", NodeKind::Box},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(node_kind_of(root.find_layer(name)), static_cast<int>(kind)) << name;
    }
}

// Children whose base chain reaches Detail are dropped, through Note as well, and a Border based
// on Detail goes with them. A child merely named Detail, with no base, stays, and the kept
// children keep their order.
TEST(NonDetailChildren, DropsChildrenDerivedFromDetail) {
    PLayer root;
    add_layer(root, "Detail");
    add_layer(root, "Note", "Detail");
    PLayer* app = add_layer(root, "App");
    set_attr(*app, "Fill", std::string("#ff000000"));
    add_layer(*app, "A");
    add_layer(*app, "Hint", "Detail");
    add_layer(*app, "B");
    add_layer(*app, "Deep", "Note");
    add_layer(*app, "Detail");
    add_layer(*app, "Border", "Detail");
    finish(root);

    std::vector<std::string> names;
    for (const PLayer* child : non_detail_children(root.find_layer("App"))) {
        names.push_back(child->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Detail"}));
    EXPECT_TRUE(non_detail_children(nullptr).empty());
}

// With Mobile active, sizes the style gives only in general are multiplied: font 14 × 1.25 = 17.5,
// width 24 × 1.25 = 30, or × 1.5 = 36 for an icon, and border 2 × 1.25 = 2.5. The margins (0 and
// -4) and the font weight stay as they are.
TEST(MobileScaling, ScalesWhatTheStyleDoesNotGiveForMobile) {
    PLayer root;
    PLayer* plain = add_layer(root, "Plain");
    set_attr(*plain, "Font.Size", 14.0);
    set_attr(*plain, "Size.Width", 24.0);
    set_attr(*plain, "Margins.Left", 0.0);
    set_attr(*plain, "Margins.Top", -4.0);
    set_attr(*plain, "Font.Weight", 600.0);
    set_attr(*add_layer(*plain, "Border"), "Thickness", 2.0);
    // A Mobile variant that differs (16) is used as is. One equal to the plain value (14) counts
    // as not given, so 14 is still scaled to 17.5.
    PLayer* special = add_layer(root, "Special");
    set_variant(*set_attr(*special, "Font.Size", 14.0), "Mobile", 16.0);
    PLayer* same = add_layer(root, "Same");
    set_variant(*set_attr(*same, "Font.Size", 14.0), "Mobile", 14.0);

    const std::vector<std::string> mobile{"Desktop", "Mobile"};
    // The same states go to resolve_style and to the scaling, so both read the same Mobile
    // variants.
    auto scaled = [&](const PLayer* layer, bool icon, double icon_scale = 1.5,
                      double font_scale = 1.25, double scale = 1.25,
                      const std::vector<std::string>& states = {"Desktop", "Mobile"}) {
        RenderProps p = resolve_style(layer, states);
        apply_mobile_scaling(p, layer, states, icon, icon_scale, font_scale, scale);
        return p;
    };

    const RenderProps box = scaled(plain, false);
    EXPECT_EQ(box.font_size, 17.5);
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.margin_left, 0);
    EXPECT_EQ(box.margin_top, -4);
    EXPECT_EQ(box.font_weight, 600);
    EXPECT_EQ(box.border_width, 2.5);
    EXPECT_EQ(scaled(plain, true).width, 36);
    EXPECT_EQ(scaled(special, false).font_size, 16);
    EXPECT_EQ(scaled(same, false).font_size, 17.5);
    // Scales of 1, a state list without Mobile, or a null layer each leave the width at 24.
    EXPECT_EQ(scaled(plain, false, 1, 1, 1).width, 24);
    EXPECT_EQ(scaled(plain, false, 1.5, 1.25, 1.25, {"Desktop"}).width, 24);

    RenderProps untouched = resolve_style(plain, mobile);
    apply_mobile_scaling(untouched, nullptr, mobile, false, 2, 2, 2);
    EXPECT_EQ(untouched.width, 24);
}

}  // namespace
}  // namespace Zintra
