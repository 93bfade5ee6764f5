/*
 * Tests SvgAnimator, which is built once from SVG text and then renders a frame as SVG text for a
 * time in milliseconds. Also tests format_svg_number and matrix_to_string, which print numbers the
 * way frames show them. The frame tests compare whole output strings: animation and style elements
 * are cut, and computed values are written into the target's start tag. Repeated or shuffled calls
 * must give the same bytes, non-finite input must never reach a frame, and very large style text
 * must still build and render.
 */
#include "svg/svg_animator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "svg/affine.hpp"
#include "svg/svg_format.hpp"

namespace Zintra {
namespace {

// A one-second rotation about (12, 12) that repeats forever. A quarter turn sends the origin (0,
// 0) to (-12, -12), then (12, -12), then (24, 0), which is the e, f pair of that frame's matrix.
const std::string kSpinner =
    "<svg viewBox=\"0 0 24 24\"><path d=\"M2 2\"><animateTransform attributeName=\"transform\" "
    "type=\"rotate\" values=\"0 12 12;360 12 12\" dur=\"1s\" repeatCount=\"indefinite\"/>"
    "</path></svg>";

// A CSS keyframes fade from opacity 1 to 0 over 2 s, applied to #a forever. At 500 ms it is a
// quarter of the way through, so opacity is 1 - 0.25 = 0.75.
const std::string kFade =
    "<svg><style>@keyframes fade{from{opacity:1}to{opacity:0}} #a{animation: fade 2s "
    "infinite}</style><rect id=\"a\" width=\"10\"/></svg>";

// A static CSS transform with an origin and no animation, so animated() is false. Frames still
// bake the 90° turn about (10, 10) into a matrix: (0, 0) goes to (20, 0), hence e = 20.
const std::string kStaticOnly =
    "<svg><style>#a{transform: rotate(90); transform-origin: 10 10}</style><rect id=\"a\"/></svg>";

// The expected spinner frame has no animateTransform, and the computed matrix is placed as
// transform right after the tag name, ahead of d.
std::string spinner_frame(const std::string& matrix) {
    return "<svg viewBox=\"0 0 24 24\"><path transform=\"" + matrix + "\" d=\"M2 2\"></path></svg>";
}

// opacity is inserted before the existing id and width, and the style element is gone.
std::string fade_frame(const std::string& opacity) {
    return "<svg><rect opacity=\"" + opacity + "\" id=\"a\" width=\"10\"/></svg>";
}

TEST(SvgAnimatorFrames, WholeDocumentsGiveExactBytes) {
    struct Case {
        std::string label;
        std::string svg;
        double t;
        bool animated;
        std::string frame;
    };
    const std::string static_frame =
        "<svg><rect transform=\"matrix(6.12323e-17,1,-1,6.12323e-17,20,0)\" id=\"a\"/></svg>";
    // At 1250 ms the repeating 0→10 animate is at 1250 mod 1000 = 250, a quarter of the way, so
    // 2.5 overwrites x="0" in place. With no repeat and no x on the rect, 2.5 is inserted after
    // the name. Of two animateTransforms only the later one writes: 45° at 500 ms, added to
    // translate(10 0), gives 0.707107 with e = 10. A patch aimed at a rect inside a cut animate
    // disappears with it.
    const std::vector<Case> cases = {
        {"rotate at 0", kSpinner, 0, true, spinner_frame("matrix(1,0,-0,1,0,0)")},
        {"rotate at a quarter", kSpinner, 250, true,
         spinner_frame("matrix(6.12323e-17,1,-1,6.12323e-17,24,0)")},
        {"rotate at half", kSpinner, 500, true,
         spinner_frame("matrix(-1,1.22465e-16,-1.22465e-16,-1,24,24)")},
        {"rotate at a full period", kSpinner, 1000, true, spinner_frame("matrix(1,0,-0,1,0,0)")},
        {"fade at 0", kFade, 0, true, fade_frame("1")},
        {"fade at a quarter", kFade, 500, true, fade_frame("0.75")},
        {"fade at half", kFade, 1000, true, fade_frame("0.5")},
        {"fade at a full period", kFade, 2000, true, fade_frame("1")},
        {"static transform only", kStaticOnly, 0, false, static_frame},
        {"static transform only, later", kStaticOnly, 777, false, static_frame},
        {"attribute replaced, animate cut",
         "<svg><rect x=\"0\" width=\"10\"><animate attributeName=\"x\" values=\"0;10\" dur=\"1s\" "
         "repeatCount=\"indefinite\"/></rect></svg>",
         1250, true, "<svg><rect x=\"2.5\" width=\"10\"></rect></svg>"},
        {"attribute inserted after the tag name",
         "<svg><rect width=\"10\"><animate attributeName=\"x\" values=\"0;10\" dur=\"1s\"/>"
         "</rect></svg>",
         250, true, "<svg><rect x=\"2.5\" width=\"10\"></rect></svg>"},
        {"new attributes in the order transform, opacity, names",
         "<svg><g><animate attributeName=\"y\" values=\"1;1\"/><animate attributeName=\"opacity\" "
         "values=\"0.5;0.5\"/><animate attributeName=\"x\" values=\"2;2\"/><animateTransform "
         "type=\"translate\" values=\"3 4;3 4\"/></g></svg>",
         0, true,
         "<svg><g transform=\"matrix(1,0,0,1,3,4)\" opacity=\"0.5\" x=\"2\" y=\"1\"></g></svg>"},
        {"a style element that only sets fills is cut",
         "<svg><style>rect{fill:red}</style><rect><animate attributeName=\"x\" from=\"0\" to=\"4\" "
         "dur=\"1s\"/></rect></svg>",
         500, true, "<svg><rect x=\"2\"></rect></svg>"},
        {"only the later animateTransform writes, additive on the own transform",
         "<svg><g transform=\"translate(10 0)\"><animateTransform type=\"scale\" values=\"2;2\"/>"
         "<animateTransform type=\"rotate\" values=\"0;90\" dur=\"1s\" "
         "additive=\"sum\"/></g></svg>",
         500, true,
         "<svg><g transform=\"matrix(0.707107,0.707107,-0.707107,0.707107,10,0)\"></g></svg>"},
        {"a patch inside a cut element is dropped",
         "<svg><style>@keyframes f{from{opacity:0}to{opacity:1}} rect{animation:f 1s}</style><g>"
         "<animate attributeName=\"x\" values=\"0;1\" dur=\"1s\"><rect/></animate></g></svg>",
         500, true, "<svg><g x=\"0.5\"></g></svg>"},
        {"an element never closed is not cut",
         "<svg><rect><animate attributeName=\"x\" values=\"0;1\" dur=\"1s\">", 500, true,
         "<svg><rect x=\"0.5\"><animate attributeName=\"x\" values=\"0;1\" dur=\"1s\">"},
        {"not SVG at all", "hello", 0, false, "hello"},
    };
    // Each case builds its own animator and checks both animated() and the exact frame text.
    for (const Case& c : cases) {
        const SvgAnimator animator(c.svg);
        EXPECT_EQ(animator.animated(), c.animated) << c.label;
        EXPECT_EQ(animator.frame(c.t), c.frame) << c.label;
    }
}

// Frames must depend only on the time. Times from -492 to 2398.5 ms in steps of 61.5 are rendered
// in order, then again in a shuffled order, on the same animator and on a fresh one, and every
// frame must match.
TEST(SvgAnimatorFrames, SameBytesWhateverTheOrderOfCalls) {
    const SvgAnimator animator(kSpinner + kFade);
    std::vector<double> times;
    for (int i = -8; i < 40; ++i) {
        times.push_back(i * 61.5);
    }
    std::vector<std::string> in_order;
    for (double t : times) {
        in_order.push_back(animator.frame(t));
    }
    std::vector<std::size_t> order(times.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // A fixed seed keeps the shuffled order the same on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (std::size_t i : order) {
        EXPECT_EQ(animator.frame(times[i]), in_order[i]) << times[i];
        EXPECT_EQ(SvgAnimator(kSpinner + kFade).frame(times[i]), in_order[i]) << times[i];
    }
}

// An unquoted value has no offset in the source: the attribute stays as it is and nothing is
// inserted anywhere, least of all at byte 0.
TEST(SvgAnimatorFrames, UnquotedAnimatedAttributeIsLeftAlone) {
    const SvgAnimator animator(
        "<rect x=5><animate attributeName=\"x\" values=\"0;10\" dur=\"1s\"/></rect>");
    // The animate element is still cut even though the unquoted x cannot be rewritten.
    EXPECT_EQ(animator.frame(500), "<rect x=5></rect>");
}

TEST(SvgAnimatorFrames, NoFrameCarriesANonFiniteNumber) {
    // Each document tries to push a NaN or an infinity into a frame. The inputs are non-finite
    // text, interpolation between finite keys beyond the double range, a scale multiplied past
    // that range, and CSS steps with huge opacities, an infinite percentage, an infinite bezier
    // control and an infinite translate.
    const std::vector<std::string> documents = {
        // Read as non-finite: dropped by the readers.
        "<svg><rect><animate attributeName=\"x\" values=\"0;inf;nan;1e999\" dur=\"1e999s\" "
        "keyTimes=\"0;nan;0.5;1\" repeatCount=\"indefinite\"/></rect></svg>",
        // Finite keys whose interpolation leaves the range of a double.
        "<svg><g><animateTransform type=\"scale\" values=\"1e308;-1e308\" dur=\"1s\"/></g></svg>",
        "<svg><g transform=\"scale(1e300)\"><animateTransform type=\"scale\" values=\"1e300;1e300\""
        " additive=\"sum\"/></g></svg>",
        "<svg><style>@keyframes k{0%{opacity:1e308;transform:scale(1e999)}1e999%{opacity:2}"
        "100%{opacity:-1e308; animation-timing-function: cubic-bezier(0, 1e999, 1, 1)}}"
        "#a{animation: k 1s infinite; transform: translate(1e999)}</style><rect id=\"a\"/></svg>",
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::string& svg : documents) {
        const SvgAnimator animator(svg);
        // Times also include huge, infinite and NaN values. Frames are searched for "nan" and
        // "inf", the spellings %g gives those values.
        for (double t : {0.0, 250.0, 500.0, 999.0, 1000.0, -1e300, 1e300, inf, -inf, nan}) {
            const std::string frame = animator.frame(t);
            EXPECT_EQ(frame.find("nan"), std::string::npos) << svg << " at " << t;
            EXPECT_EQ(frame.find("inf"), std::string::npos) << svg << " at " << t;
        }
    }
    // Times that are not finite show the start.
    const SvgAnimator fade(kFade);
    EXPECT_EQ(fade.frame(nan), fade.frame(0));
    EXPECT_EQ(fade.frame(inf), fade.frame(0));
}

TEST(SvgAnimatorFrames, HostileStyleTextStillBuildsAndRenders) {
    // Deeply nested keyframes blocks full of steps, a rule naming every one of them and a
    // thousand elements it selects: the tracks stay within their allowance.
    std::string style;
    // 4000 nested keyframes blocks, with 4000 percentage steps (0 to 99, repeating) inside the
    // innermost one. Then come 4000 rules, each naming one block and each selecting all 1000
    // rects.
    const int depth = 4000;
    for (int i = 0; i < depth; ++i) {
        style += "@keyframes k" + std::to_string(i) + "{";
    }
    for (int i = 0; i < 4000; ++i) {
        style += std::to_string(i % 100) + "%{opacity:0.5;transform:rotate(3)}";
    }
    style += std::string(static_cast<std::size_t>(depth), '}');
    for (int i = 0; i < depth; ++i) {
        style += "rect{animation:k" + std::to_string(i) + " 1s}";
    }
    std::string svg = "<svg><style>" + style + "</style>";
    for (int i = 0; i < 1000; ++i) {
        svg += "<rect/>";
    }
    svg += "</svg>";
    const SvgAnimator animator(svg);
    EXPECT_TRUE(animator.animated());
    const std::string frame = animator.frame(500);
    // The style element is cut, and at least one rect receives a transform matrix from the rotate
    // steps.
    EXPECT_EQ(frame.find("<style"), std::string::npos);
    EXPECT_NE(frame.find("<rect transform=\"matrix("), std::string::npos);
}

// format_svg_number follows printf %g with six significant digits. 100000 stays fixed while
// 1234567 switches to exponent form, 123456789 becomes 1.23457e+08, and negative zero keeps its
// sign. The cosine of 90° is not exactly zero in double, so the rotation matrix shows 6.12323e-17.
TEST(SvgFormat, NumbersAndMatricesPrintAsPercentSixG) {
    struct Case {
        double value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0.5, "0.5"},
        {2.5, "2.5"},
        {1e-07, "1e-07"},
        {123456789, "1.23457e+08"},
        {-0.0, "-0"},
        {100000, "100000"},
        {1234567, "1.23457e+06"},
        {0.0001, "0.0001"},
        {0.00001234, "1.234e-05"},
        {1.0 / 3, "0.333333"},
        {-24, "-24"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_svg_number(c.value), c.text) << c.text;
    }
    EXPECT_EQ(matrix_to_string(rotate_about(90, 0, 0)), "matrix(6.12323e-17,1,-1,6.12323e-17,0,0)");
    EXPECT_EQ(matrix_to_string(rotate_about(45, 0, 0)),
              "matrix(0.707107,0.707107,-0.707107,0.707107,0,0)");
}

}  // namespace
}  // namespace Zintra
