/*
 * Tests the CSS reader, which turns the text of style elements into animation tracks. Each case
 * builds an SvgAnimation source, scans its elements, runs parse_css_animations and checks the
 * tracks and the removed element indexes. The tests cover declaration splitting, keyframe offsets,
 * simple selectors, the animation shorthand and longhands, static transforms with an origin, and
 * track order within a rule. They also cover how rules and comments are cut and the cap on style
 * text length.
 */
#include "svg/css_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "svg/affine.hpp"
#include "svg/svg_animation.hpp"

namespace Zintra {
namespace {

// A document whose style element is element 1 and whose rect with id a is element 2.
SvgAnimation read_css(const std::string& style, const std::string& body = "<rect id=\"a\"/>") {
    SvgAnimation animation;
    // The svg element takes index 0, so the style is 1 and the rect 2.
    animation.source = "<svg><style>" + style + "</style>" + body + "</svg>";
    // Elements must be scanned before the reader runs, since selectors look them up in
    // animation.elements.
    animation.scan_elements();
    parse_css_animations(animation);
    return animation;
}

// Flattens to a, b, c, d, e, f, the order a Matrix track's values use.
std::vector<double> affine_values(const Affine& m) {
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

void expect_near(const std::vector<double>& actual, const std::vector<double>& expected,
                 const std::string& label) {
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << label << " number " << i;
    }
}

TEST(CssDeclarations, SplitsNamesAndValues) {
    // Names and values are trimmed and a value keeps every colon after the first. A declaration
    // without a colon or without a name is dropped, and the later "a" wins. The timing function is
    // kept on its own as well as in props.
    const CssDeclarations d = parse_css_declarations(
        " a : b ; c:d:e; nocolon ; animation-timing-function: ease-in ;a:z; :v");
    const std::map<std::string, std::string> expected = {
        {"a", "z"}, {"c", "d:e"}, {"animation-timing-function", "ease-in"}};
    EXPECT_EQ(d.props, expected);
    EXPECT_EQ(d.timing_function, "ease-in");
    EXPECT_TRUE(parse_css_declarations("").props.empty());
}

TEST(CssKeyframeOffsets, ReadsFromToAndPercentages) {
    struct Case {
        std::string selector;
        std::vector<double> offsets;
    };
    // from and to ignore case, a bare number counts as a percentage, and text that is no number
    // gives 0. Offsets above 100% are kept, while ones that are not finite are dropped.
    const std::vector<Case> cases = {
        {"from, 50%, to", {0, 0.5, 1}},
        {"0%, 100%", {0, 1}},
        {"50", {0.5}},
        {" 25% ", {0.25}},
        {"bogus", {0}},
        {"150%", {1.5}},
        {"1e999%, 10%", {0.1}},
        {"nan%", {}},
        {"From", {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_keyframe_offsets(c.selector), c.offsets) << c.selector;
    }
}

TEST(CssSelectors, OneIdOneClassOrOneTagName) {
    SvgAnimation doc;
    doc.source =
        "<svg><rect id=\"a\" class=\"x b b\"/><g class=\"b\"><rect/></g><circle id=\"c\"/></svg>";
    doc.scan_elements();
    struct Case {
        std::string selector;
        std::vector<int> indexes;
    };
    // Indexes: 0 svg, 1 rect#a, 2 g, 3 inner rect, 4 circle#c. Only one exact-case id, class or
    // tag selects anything; a repeated class matches once. A bare "#" matches the elements without
    // an id: 0, 2 and 3.
    const std::vector<Case> cases = {
        {"#a", {1}},      {".b", {1, 2}}, {"rect", {1, 3}}, {"  rect\n", {1, 3}},
        {"#c", {4}},      {".x", {1}},    {"g rect", {}},   {"rect.b", {}},
        {"a:hover", {}},  {"a,b", {}},    {"*", {}},        {"", {}},
        {"#", {0, 2, 3}}, {".", {}},      {"g>rect", {}},   {"RECT", {}},
        {"#A", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(select_elements(doc.elements, c.selector), c.indexes) << c.selector;
    }
}

TEST(CssAnimations, KeyframeTransformTrackFromAShorthand) {
    const SvgAnimation a = read_css(
        "@keyframes spin { from { transform: rotate(0deg) } to { transform: rotate(180deg) } }\n"
        "#a { animation: spin 2s infinite; }");
    // The style element is removed from the output.
    EXPECT_EQ(a.removed, std::vector<int>{1});
    ASSERT_EQ(a.tracks.size(), 1u);
    const AnimationTrack& track = a.tracks[0];
    EXPECT_EQ(track.target, 2);
    EXPECT_EQ(track.kind, TrackKind::Matrix);
    EXPECT_EQ(track.key_times, (std::vector<double>{0, 1}));
    ASSERT_EQ(track.values.size(), 2u);
    expect_near(track.values[0], {1, 0, 0, 1, 0, 0}, "from");
    // rotate(180deg) gives cos = -1 and sin = 0.
    expect_near(track.values[1], {-1, 0, 0, -1, 0, 0}, "to");
    // "2s" becomes 2000 ms and "infinite" sets repeat.
    EXPECT_EQ(track.duration_ms, 2000);
    EXPECT_TRUE(track.repeat);
    EXPECT_TRUE(track.timed);
    EXPECT_FALSE(track.additive);
}

TEST(CssAnimations, AnimationSettings) {
    struct Case {
        std::string rule;
        double duration_ms;
        bool repeat;
    };
    const std::string blocks = "@keyframes spin{from{opacity:0}to{opacity:1}} ";
    // The duration longhand beats the shorthand in either order, and in the shorthand the first
    // time is the duration and the second the delay. A bare 2 or a count of 3 does not repeat,
    // while infinite does. The -webkit- prefix is read. A time that overflows keeps the default
    // 1000, and a longhand that overflows yields to the shorthand's 7000.
    const std::vector<Case> cases = {
        {"#a{animation-duration: 500ms; animation: spin 2s}", 500, false},
        {"#a{animation: spin 2s 1s}", 2000, false},
        {"#a{animation: spin .5s}", 500, false},
        {"#a{animation: 2 spin 3ms}", 3, false},
        {"#a{animation-name: spin; animation-iteration-count: 3}", 1000, false},
        {"#a{animation-name: spin; animation-iteration-count: infinite}", 1000, true},
        {"#a{animation: spin 1s 3 infinite}", 1000, true},
        {"#a{-webkit-animation: spin 4s}", 4000, false},
        {"#a{animation: spin " + std::string(400, '9') + "s}", 1000, false},
        {"#a{animation-duration: 1e999s; animation: spin 7s}", 7000, false},
    };
    for (const Case& c : cases) {
        const SvgAnimation a = read_css(blocks + c.rule);
        ASSERT_EQ(a.tracks.size(), 1u) << c.rule;
        EXPECT_EQ(a.tracks[0].duration_ms, c.duration_ms) << c.rule;
        EXPECT_EQ(a.tracks[0].repeat, c.repeat) << c.rule;
    }
}

TEST(CssAnimations, NamesComeOnlyFromStoredBlocks) {
    // A shorthand token that names no block is not the name; a later block of one name wins;
    // a block without a closing brace is not stored.
    EXPECT_TRUE(
        read_css("@keyframes f{from{opacity:0}to{opacity:1}} #a{animation: g 1s}").tracks.empty());
    const SvgAnimation later = read_css(
        "@keyframes f{from{opacity:0}to{opacity:1}} @-webkit-keyframes f{from{opacity:0.25}"
        "to{opacity:0.75}} #a{animation-name: f}");
    ASSERT_EQ(later.tracks.size(), 1u);
    // The later -webkit- block's values replace the first block's.
    EXPECT_EQ(later.tracks[0].values, (std::vector<std::vector<double>>{{0.25}, {0.75}}));
    EXPECT_TRUE(
        read_css("#a{animation: f 1s} @keyframes f{from{opacity:0}to{opacity:1}").tracks.empty());
}

TEST(CssAnimations, UnitsAreNotInterpreted) {
    // Returns the first track's values, or nothing when no track was made.
    const auto keyframe_values = [](const std::string& from, const std::string& to) {
        const SvgAnimation a =
            read_css("@keyframes k{from{" + from + "}to{" + to + "}} #a{animation: k 1s}");
        return a.tracks.empty() ? std::vector<std::vector<double>>() : a.tracks[0].values;
    };
    EXPECT_EQ(keyframe_values("transform: rotate(90deg)", "transform: translate(10px, 20px)"),
              keyframe_values("transform: rotate(90)", "transform: translate(10, 20)"));
    // 50% stays 50; it is not turned into 0.5.
    EXPECT_EQ(keyframe_values("opacity: 50%", "opacity: 0.5"),
              (std::vector<std::vector<double>>{{50}, {0.5}}));

    const SvgAnimation motion = read_css(
        "@keyframes m{from{offset-distance:0%}to{offset-distance:100px}}"
        "#a{offset-path: path('M0 0 L100 0'); animation: m 1s}");
    ASSERT_EQ(motion.tracks.size(), 1u);
    // Offset-distance numbers are divided by 100 whatever their unit: 0% gives 0 and 100px gives
    // 1.
    EXPECT_EQ(motion.tracks[0].values, (std::vector<std::vector<double>>{{0}, {1}}));
}

TEST(CssAnimations, KeyframeSelectorListsAndEqualOffsets) {
    // Transform pairs sort by offset alone, keeping the source order of equal offsets; the
    // curves stay in source order.
    const SvgAnimation a = read_css(
        "@keyframes k{50%{transform:translate(1); animation-timing-function: cubic-bezier(0.1, "
        "0.2, 0.3, 0.4)} 0%{transform:translate(2)} 50%{transform:translate(3)} "
        "100%{transform:translate(4)}}"
        "@keyframes o{0%,100%{opacity:1} 0%{opacity:0.5} 1e999%{opacity:0}} "
        "#a{animation: k 1s} rect{animation: o 1s}");
    ASSERT_EQ(a.tracks.size(), 2u);
    const AnimationTrack& transform = a.tracks[0];
    // Offsets 50, 0, 50, 100 sort stably to 0, 50, 50, 100, so the translate x values, held at
    // index 4, read 2, 1, 3, 4.
    EXPECT_EQ(transform.key_times, (std::vector<double>{0, 0.5, 0.5, 1}));
    ASSERT_EQ(transform.values.size(), 4u);
    EXPECT_EQ(transform.values[0][4], 2);
    EXPECT_EQ(transform.values[1][4], 1);
    EXPECT_EQ(transform.values[2][4], 3);
    EXPECT_EQ(transform.values[3][4], 4);
    // Four keys make three segment curves, and the first curve is the one written on the first 50%
    // step.
    ASSERT_EQ(transform.splines.size(), 3u);
    EXPECT_TRUE(transform.splines[0].enabled);
    EXPECT_EQ(transform.splines[0].x1, 0.1);
    EXPECT_FALSE(transform.splines[1].enabled);

    // Opacity pairs with equal offsets sort by value; an offset that is not finite is dropped.
    const AnimationTrack& opacity = a.tracks[1];
    EXPECT_EQ(opacity.kind, TrackKind::Opacity);
    // The two offset-0 values 1 and 0.5 sort to 0.5, 1, and the 1e999% step is gone.
    EXPECT_EQ(opacity.key_times, (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(opacity.values, (std::vector<std::vector<double>>{{0.5}, {1}, {1}}));
}

TEST(CssAnimations, StaticTransformAboutItsOrigin) {
    const SvgAnimation a = read_css("#a{transform: rotate(90); transform-origin: 10 10}",
                                    "<rect id=\"a\"/><circle id=\"a\"/>");
    ASSERT_EQ(a.tracks.size(), 2u);
    for (const AnimationTrack& track : a.tracks) {
        EXPECT_EQ(track.kind, TrackKind::Matrix);
        EXPECT_FALSE(track.timed);
        EXPECT_EQ(track.key_times, (std::vector<double>{0, 1}));
        ASSERT_EQ(track.values.size(), 2u);
        expect_near(track.values[0], affine_values(rotate_about(90, 10, 10)), "origin 10 10");
        EXPECT_EQ(track.values[0], track.values[1]);
    }
    EXPECT_EQ(a.tracks[0].target, 2);
    EXPECT_EQ(a.tracks[1].target, 3);

    // Each of these single-value origins pivots at (0, 0).
    for (const std::string origin : {"center", "50%", ""}) {
        const SvgAnimation about_zero =
            read_css("#a{transform: rotate(90); transform-origin: " + origin + "}");
        ASSERT_EQ(about_zero.tracks.size(), 1u) << origin;
        expect_near(about_zero.tracks[0].values[0], affine_values(rotate_about(90, 0, 0)), origin);
    }
    const SvgAnimation percent = read_css("#a{transform: scale(2); transform-origin: 50% 50%}");
    ASSERT_EQ(percent.tracks.size(), 1u);
    // Scale 2 about (50, 50): e = 50 - 2 * 50 = -50, so the percentages are read as plain numbers.
    expect_near(percent.tracks[0].values[0], {2, 0, 0, 2, -50, -50}, "50% 50%");
}

TEST(CssAnimations, OverrideOrderWithinARule) {
    const SvgAnimation a = read_css(
        "@keyframes k{from{offset-distance:0%; transform: scale(1)}"
        "to{offset-distance:100%; transform: scale(3); opacity: 0}}"
        "#a{offset-path: path(\"M0 0 L100 0\"); animation: k 1s; transform: scale(2)}");
    // The static transform track comes first, then motion, then the keyframe transform.
    ASSERT_EQ(a.tracks.size(), 3u);
    EXPECT_EQ(a.tracks[0].kind, TrackKind::Matrix);
    EXPECT_FALSE(a.tracks[0].timed);
    EXPECT_EQ(a.tracks[1].kind, TrackKind::Motion);
    EXPECT_EQ(a.tracks[2].kind, TrackKind::Matrix);
    EXPECT_TRUE(a.tracks[2].timed);
    // Only one keyframe holds opacity: no opacity track.
    const AnimationTrack& motion = a.tracks[1];
    // Halfway along the 100-long line is (50, 0).
    const PathPoint mid = motion.point_at(motion.sample(0.5)[0]);
    EXPECT_DOUBLE_EQ(mid.x, 50);
    EXPECT_DOUBLE_EQ(mid.y, 0);
}

TEST(CssAnimations, CuttingRulesAndCommentsAsTheTextSays) {
    // A media query does not hide the rule inside it.
    EXPECT_EQ(read_css("@media screen { #a { transform: scale(2) } }").tracks.size(), 1u);
    // A comment in front of a selector makes it select nothing.
    EXPECT_TRUE(read_css("/* c */ #a { transform: scale(2) }").tracks.empty());
    // A block without its closing brace stops the cutting there: the steps of a later block
    // are read as rules too, and that block is still stored.
    const SvgAnimation unclosed = read_css(
        "@keyframes broken{from{opacity:0} @keyframes fade{from{opacity:0}to{opacity:1}} "
        "#a{animation: fade 1s}");
    ASSERT_EQ(unclosed.tracks.size(), 1u);
    EXPECT_EQ(unclosed.tracks[0].kind, TrackKind::Opacity);
    // Several style elements make one style text; all of them are removed.
    SvgAnimation two;
    two.source =
        "<svg><style>@keyframes f{from{opacity:0}to{opacity:1}}</style><rect id=\"a\"/>"
        "<style>#a{animation:f 1s}</style><style/></svg>";
    two.scan_elements();
    parse_css_animations(two);
    EXPECT_EQ(two.tracks.size(), 1u);
    // The style elements sit at 1, 3 and 4 with the rect at 2; even the empty one is removed.
    EXPECT_EQ(two.removed, (std::vector<int>{1, 3, 4}));
    // Empty style text: the elements are removed and nothing else happens.
    const SvgAnimation blank = read_css(" \n\t ");
    EXPECT_EQ(blank.removed, std::vector<int>{1});
    EXPECT_TRUE(blank.tracks.empty());
}

TEST(CssAnimations, AStyleTextBeyondTheCapReadsAsNotAnimated) {
    const std::string animating = "@keyframes f{from{opacity:0}to{opacity:1}} #a{animation:f 1s}\n";
    // Empty rules cost nothing up to the cap; one byte more and the document has no tracks.
    const std::size_t cap = std::size_t{1} << 20;
    std::string filler;
    while (filler.size() + animating.size() + 1 + 4 <= cap) {
        filler += "b{} ";
    }
    const std::string at_cap =
        animating + filler + std::string(cap - 1 - animating.size() - filler.size(), ' ');
    const SvgAnimation kept = read_css(at_cap);
    EXPECT_EQ(kept.tracks.size(), 1u);
    const SvgAnimation over = read_css(at_cap + " ");
    EXPECT_TRUE(over.tracks.empty());
    EXPECT_EQ(over.removed, std::vector<int>{1});
}

}  // namespace
}  // namespace Zintra
