/*
 * Tests how SvgAnimation turns SMIL animate and animateTransform elements into animation tracks.
 * Each test fills the source, runs scan_elements and then parse_smil, and checks the tracks and
 * the list of removed element indices. The cases fix which elements become tracks, which are
 * removed without a track and which stay in place. They also fix how key times and values are
 * derived, how an additive base comes from the target's own transform, when key splines are kept,
 * and which attribute names count as animatable.
 */
#include "svg/smil_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "svg/svg_animation.hpp"

namespace Zintra {
namespace {

// scan_elements must run before parse_smil, because the track targets and removed entries that
// parse_smil reports are indices into the scanned element list.
SvgAnimation read_smil(const std::string& source) {
    SvgAnimation animation;
    animation.source = source;
    animation.scan_elements();
    animation.parse_smil();
    return animation;
}

// The animation element is element 2, inside the rect (element 1).
SvgAnimation read_in_rect(const std::string& animation_element) {
    // The svg is element 0, so each case expects a single track targeting index 1 and a removed
    // list holding only index 2.
    return read_smil("<svg><rect x=\"0\">" + animation_element + "</rect></svg>");
}

TEST(SmilReader, ReadsTheSupportedSubset) {
    using Values = std::vector<std::vector<double>>;
    // One expected reading: the track kind, the key times, one vector of numbers per key in
    // values, the duration in milliseconds, and whether the track repeats forever.
    struct Case {
        std::string label;
        std::string element;
        TrackKind kind;
        std::vector<double> key_times;
        Values values;
        double duration_ms;
        bool repeat;
    };
    // Worked numbers: three values with no usable keyTimes are spread as i/(n-1), giving 0, 0.5
    // and 1. A missing dur gives 0 ms, and only repeatCount="indefinite" sets repeat, so "3" plays
    // once. from="10 20" by="5" adds position by position where both lists have a number: 10+5
    // gives 15, and 20 has no partner so it stays, giving {15, 20}. dur="1e999s" is not finite and
    // reads as 0.
    const std::vector<Case> cases = {
        {"values with dur and indefinite repeat",
         "<animate attributeName=\"x\" values=\"0;10;20\" dur=\"2s\" repeatCount=\"indefinite\"/>",
         TrackKind::Attribute,
         {0, 0.5, 1},
         {{0}, {10}, {20}},
         2000,
         true},
        {"matching keyTimes are kept",
         "<animate attributeName=\"x\" values=\"0;10;20\" keyTimes=\"0;0.2;1\" dur=\"2s\"/>",
         TrackKind::Attribute,
         {0, 0.2, 1},
         {{0}, {10}, {20}},
         2000,
         false},
        {"keyTimes of another count are spread evenly",
         "<animate attributeName=\"x\" values=\"0;10;20\" keyTimes=\"0;1\"/>",
         TrackKind::Attribute,
         {0, 0.5, 1},
         {{0}, {10}, {20}},
         0,
         false},
        {"a key time that is not finite is dropped, so the count differs",
         "<animate attributeName=\"x\" values=\"0;10;20\" keyTimes=\"0;nan;1\"/>",
         TrackKind::Attribute,
         {0, 0.5, 1},
         {{0}, {10}, {20}},
         0,
         false},
        {"from and to",
         "<animate attributeName=\"cy\" from=\"0\" to=\"100\" dur=\"500ms\"/>",
         TrackKind::Attribute,
         {0, 1},
         {{0}, {100}},
         500,
         false},
        {"from and by adds where both have numbers",
         "<animate attributeName=\"width\" from=\"10 20\" by=\"5\" dur=\"1s\"/>",
         TrackKind::Attribute,
         {0, 1},
         {{10, 20}, {15, 20}},
         1000,
         false},
        {"values win over from and to",
         "<animate attributeName=\"x\" values=\"1;2\" from=\"5\" to=\"6\"/>",
         TrackKind::Attribute,
         {0, 1},
         {{1}, {2}},
         0,
         false},
        {"numbers that are not finite are dropped from the lists",
         "<animate attributeName=\"r\" values=\"1 inf 2;nan 3\" dur=\"1e999s\"/>",
         TrackKind::Attribute,
         {0, 1},
         {{1, 2}, {3}},
         0,
         false},
        {"repeatCount 3 plays once",
         "<animate attributeName=\"y\" values=\"0;1\" "
         "repeatCount=\"3\" dur=\"1s\"/>",
         TrackKind::Attribute,
         {0, 1},
         {{0}, {1}},
         1000,
         false},
        {"opacity",
         "<animate attributeName=\"opacity\" values=\"1;0\" dur=\"1s\"/>",
         TrackKind::Opacity,
         {0, 1},
         {{1}, {0}},
         1000,
         false},
        {"animate on transform",
         "<animate attributeName=\"transform\" type=\"translate\" "
         "values=\"0 0;5 5\"/>",
         TrackKind::Translate,
         {0, 1},
         {{0, 0}, {5, 5}},
         0,
         false},
        {"animateTransform scale, whatever attributeName",
         "<animateTransform attributeName=\"x\" type=\"scale\" values=\"1;2\"/>",
         TrackKind::Scale,
         {0, 1},
         {{1}, {2}},
         0,
         false},
        {"animateTransform skewX is a rotation",
         "<animateTransform type=\"skewX\" values=\"0;30\"/>",
         TrackKind::Rotate,
         {0, 1},
         {{0}, {30}},
         0,
         false},
        {"animateTransform without a type is a rotation",
         "<animateTransform values=\"0 1 1;90 1 1\"/>",
         TrackKind::Rotate,
         {0, 1},
         {{0, 1, 1}, {90, 1, 1}},
         0,
         false},
    };
    // Every case must give exactly one timed track on the rect with no splines. The animate
    // element itself must be listed as removed. An opacity attribute gets its own kind.
    // animateTransform ignores attributeName. skewX and a missing type both map to Rotate.
    for (const Case& c : cases) {
        const SvgAnimation a = read_in_rect(c.element);
        ASSERT_EQ(a.tracks.size(), 1u) << c.label;
        const AnimationTrack& track = a.tracks[0];
        EXPECT_EQ(track.target, 1) << c.label;
        EXPECT_EQ(track.kind, c.kind) << c.label;
        EXPECT_EQ(track.key_times, c.key_times) << c.label;
        EXPECT_EQ(track.values, c.values) << c.label;
        EXPECT_EQ(track.duration_ms, c.duration_ms) << c.label;
        EXPECT_EQ(track.repeat, c.repeat) << c.label;
        EXPECT_TRUE(track.timed) << c.label;
        EXPECT_TRUE(track.splines.empty()) << c.label;
        EXPECT_EQ(a.removed, std::vector<int>{2}) << c.label;
    }
    // The attribute name is checked only once, for the first case: the track keeps "x" as the
    // attribute it writes.
    EXPECT_EQ(read_in_rect(cases[0].element).tracks[0].attribute, "x");
}

// None of these yields two usable values: to or by without from, a single value, no values at all,
// or a list whose pieces are all blank. Each one is still removed as index 2, but it gives no
// track.
TEST(SmilReader, ElementsWithoutTwoValueListsAreRemovedWithoutATrack) {
    for (const std::string element : {
             "<animate attributeName=\"x\" to=\"5\"/>",
             "<animate attributeName=\"x\" values=\"5\"/>",
             "<animate attributeName=\"x\" by=\"5\"/>",
             "<animate attributeName=\"x\"/>",
             "<animateTransform type=\"rotate\" values=\" ; ;\"/>",
         }) {
        const SvgAnimation a = read_in_rect(element);
        EXPECT_TRUE(a.tracks.empty()) << element;
        EXPECT_EQ(a.removed, std::vector<int>{2}) << element;
    }
}

// Elements the reader does not understand give neither a track nor a removal. These are a
// non-numeric attribute such as fill, a name outside the animatable set (matching is
// case-sensitive, so X is out), a missing attributeName, element names in another case, set,
// animateMotion, and an animate with no parent element to target.
TEST(SmilReader, ElementsItDoesNotUnderstandStayInPlace) {
    for (const std::string source : {
             "<svg><rect><animate attributeName=\"fill\" values=\"red;blue\"/></rect></svg>",
             "<svg><rect><animate attributeName=\"X\" values=\"0;1\"/></rect></svg>",
             "<svg><rect><animate values=\"0;1\"/></rect></svg>",
             "<svg><rect><Animate attributeName=\"x\" values=\"0;1\"/></rect></svg>",
             "<svg><rect><ANIMATE attributeName=\"x\" values=\"0;1\"/></rect></svg>",
             "<svg><rect><set attributeName=\"x\" to=\"1\"/></rect></svg>",
             "<svg><rect><animateMotion path=\"M0 0 L1 1\" dur=\"1s\"/></rect></svg>",
             "<animate attributeName=\"x\" values=\"0;1\"/>",
         }) {
        const SvgAnimation a = read_smil(source);
        EXPECT_TRUE(a.tracks.empty()) << source;
        EXPECT_TRUE(a.removed.empty()) << source;
    }
}

// The four tracks come in document order. The first is additive, so the g's translate(10 0)
// becomes its base, with e = 10. The second is not additive and keeps the identity. The third is
// additive, but its g has no transform, so its base is the identity. The fourth's scale(1e999) is
// not finite and gives no base.
TEST(SmilReader, AdditiveSumTakesTheTargetsOwnTransformAsBase) {
    const SvgAnimation a = read_smil(
        "<svg><g transform=\"translate(10 0)\"><animateTransform type=\"rotate\" values=\"0;90\" "
        "additive=\"sum\"/><animateTransform type=\"rotate\" values=\"0;90\"/></g>"
        "<g><animateTransform values=\"0;90\" additive=\"sum\"/></g>"
        "<g transform=\"scale(1e999)\"><animateTransform values=\"0;90\" additive=\"sum\"/></g>"
        "</svg>");
    ASSERT_EQ(a.tracks.size(), 4u);
    // All six coefficients are compared exactly, because each expected base is either the identity
    // or a plain translation with nothing to round.
    const auto expect_affine = [](const Affine& m, const Affine& expected) {
        EXPECT_EQ(m.a, expected.a);
        EXPECT_EQ(m.b, expected.b);
        EXPECT_EQ(m.c, expected.c);
        EXPECT_EQ(m.d, expected.d);
        EXPECT_EQ(m.e, expected.e);
        EXPECT_EQ(m.f, expected.f);
    };
    EXPECT_TRUE(a.tracks[0].additive);
    expect_affine(a.tracks[0].base, Affine(1, 0, 0, 1, 10, 0));
    EXPECT_FALSE(a.tracks[1].additive);
    expect_affine(a.tracks[1].base, Affine());
    expect_affine(a.tracks[2].base, Affine());
    // A transform that is not finite is no base.
    expect_affine(a.tracks[3].base, Affine());
}

// keySplines are read only when calcMode is spline. Each semicolon piece becomes one curve. The
// second piece has three numbers instead of four, so it is kept as a disabled curve rather than
// dropped, which leaves two entries.
TEST(SmilReader, KeySplinesOnlyForSplineCalcMode) {
    const SvgAnimation spline = read_in_rect(
        "<animate attributeName=\"x\" values=\"0;5;10\" calcMode=\"spline\" "
        "keySplines=\"0.42 0 0.58 1; 0 0 1\"/>");
    ASSERT_EQ(spline.tracks.size(), 1u);
    const std::vector<CubicBezier>& curves = spline.tracks[0].splines;
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_TRUE(curves[0].enabled);
    EXPECT_EQ(curves[0].x1, 0.42);
    EXPECT_EQ(curves[0].y1, 0);
    EXPECT_EQ(curves[0].x2, 0.58);
    EXPECT_EQ(curves[0].y2, 1);
    EXPECT_FALSE(curves[1].enabled);

    // With no calcMode, or with linear or paced, the same keySplines text yields no curves at all.
    for (const std::string mode : {"", "calcMode=\"linear\"", "calcMode=\"paced\""}) {
        const SvgAnimation linear = read_in_rect("<animate attributeName=\"x\" values=\"0;5\" " +
                                                 mode + " keySplines=\"0.42 0 0.58 1\"/>");
        ASSERT_EQ(linear.tracks.size(), 1u);
        EXPECT_TRUE(linear.tracks[0].splines.empty()) << mode;
    }
}

// is_animatable_attribute accepts exactly these eighteen names. It refuses opacity and transform
// even though the reader maps them to their own track kinds. It is case-sensitive and rejects the
// empty name.
TEST(SmilReader, AnimatableAttributesAreExactlyTheEighteen) {
    for (const char* name :
         {"x", "y", "width", "height", "cx", "cy", "r", "rx", "ry", "x1", "y1", "x2", "y2",
          "stroke-width", "stroke-dashoffset", "offset", "fill-opacity", "stroke-opacity"}) {
        EXPECT_TRUE(is_animatable_attribute(name)) << name;
    }
    for (const char* name : {"opacity", "transform", "fill", "X", "d", "", "stroke"}) {
        EXPECT_FALSE(is_animatable_attribute(name)) << name;
    }
}

}  // namespace
}  // namespace Zintra
