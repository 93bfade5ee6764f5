/*
 * Tests the six-coefficient Affine type and the transform-list reader built on it. They cover
 * matrix product order and rotation about a point, and they cover equivalences between transform
 * texts that must give the same matrix. They also check that find_transform_functions finds
 * exactly what a reference regular expression finds on thousands of random texts, and that
 * megabyte inputs still parse.
 */
#include "svg/affine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "svg/transform_functions.hpp"

namespace Zintra {
namespace {

// Compares all six coefficients within 1e-12 and labels each failure with the text under test.
void expect_near(const Affine& m, const Affine& expected, const std::string& what) {
    EXPECT_NEAR(m.a, expected.a, 1e-12) << what;
    EXPECT_NEAR(m.b, expected.b, 1e-12) << what;
    EXPECT_NEAR(m.c, expected.c, 1e-12) << what;
    EXPECT_NEAR(m.d, expected.d, 1e-12) << what;
    EXPECT_NEAR(m.e, expected.e, 1e-12) << what;
    EXPECT_NEAR(m.f, expected.f, 1e-12) << what;
}

TEST(Affine, DefaultIsIdentityAndProductAppliesTheRightFactorFirst) {
    expect_near(Affine(), Affine(1, 0, 0, 1, 0, 0), "identity");
    const Affine translate(1, 0, 0, 1, 10, 20);
    const Affine scale(2, 0, 0, 3, 0, 0);
    // In T*S the scale acts first, so the offset stays (10, 20); in S*T the offset is scaled too:
    // 10 * 2 = 20 and 20 * 3 = 60.
    expect_near(multiply(translate, scale), Affine(2, 0, 0, 3, 10, 20), "T*S");
    expect_near(multiply(scale, translate), Affine(2, 0, 0, 3, 20, 60), "S*T");
}

TEST(Affine, RotatesAboutAPoint) {
    const Affine r = rotate_about(90, 10, 0);
    // (10, 0) stays put; (11, 0) goes to (10, 1).
    EXPECT_NEAR(r.a * 10 + r.c * 0 + r.e, 10, 1e-12);
    EXPECT_NEAR(r.b * 10 + r.d * 0 + r.f, 0, 1e-12);
    // With a 90 degree turn r.a is 0, so r.e alone must be 10.
    EXPECT_NEAR(r.a * 11 + r.e, 10, 1e-12);
    EXPECT_NEAR(r.b * 11 + r.f, 1, 1e-12);
}

TEST(TransformList, ReadsEachFunctionAsTheRulesSay) {
    struct Case {
        std::string text;
        std::string same_as;
    };
    // Each text must give the same matrix as same_as, and an empty same_as gives the identity. So
    // a four-number matrix, empty arguments and names such as rotateZ or skewX leave the matrix
    // unchanged. Extra matrix numbers past six are ignored, and deg and px are read as bare
    // numbers.
    const std::vector<Case> cases = {
        {"rotate(90 10)", "rotate(90)"},
        {"scale(2)", "scale(2 2)"},
        {"matrix(1 0 0 1)", ""},
        {"matrix(1 2 3 4 5 6 7)", "matrix(1,2,3,4,5,6)"},
        {"translate(5) skewX(10)", "translate(5 0)"},
        {"translate() scale ( ) rotate()", ""},
        {"rotateZ(30) translateX(4) scaleY(2)", ""},
        {"rotate(90deg)", "rotate(90)"},
        {"translate(10px, 20px)", "translate(10 20)"},
    };
    for (const Case& c : cases) {
        expect_near(parse_transform_list(c.text), parse_transform_list(c.same_as), c.text);
    }
    // Three rotate arguments give the angle and then the pivot.
    expect_near(parse_transform_list("rotate(90 1 2)"), rotate_about(90, 1, 2), "centre");
    expect_near(parse_transform_list("matrix(1 2 3 4 5 6)"), Affine(1, 2, 3, 4, 5, 6), "matrix");
}

TEST(TransformList, TheFirstListedTransformIsTheOutermost) {
    // (1, 0) is rotated first to (0, 1), then translated to (10, 21), so the first listed function
    // is applied last.
    const Affine m = parse_transform_list("translate(10,20) rotate(90)");
    EXPECT_NEAR(m.a * 1 + m.c * 0 + m.e, 10, 1e-12);
    EXPECT_NEAR(m.b * 1 + m.d * 0 + m.f, 21, 1e-12);
}

// The scanner must find exactly what the pattern finds.
TEST(TransformFunctions, MatchTheRegularExpressionOnManyInputs) {
    // The reference: one of four names, optional white space (\s also takes \v and \f), then
    // everything up to the first ')'.
    const std::regex pattern(R"((matrix|translate|scale|rotate)\s*\(([^)]*)\))");
    const std::vector<std::string> pieces = {
        "matrix", "translate", "scale", "rotate", "rot", "ate", "(",     ")",    " ", "\t", "\n",
        "\v",     "\f",        "\r",    "1",      ",",   "x",   "skewX", "-2.5", "s", "(("};
    // A fixed seed makes every failing text reproducible.
    std::mt19937 rng(11);
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        // Each text joins 0 to 11 random pieces.
        const int count = static_cast<int>(rng() % 12);
        for (int k = 0; k < count; ++k) {
            text += pieces[rng() % pieces.size()];
        }
        std::vector<std::pair<std::string, std::string>> expected;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
             it != std::sregex_iterator(); ++it) {
            expected.emplace_back((*it)[1].str(), (*it)[2].str());
        }
        std::vector<std::pair<std::string, std::string>> found;
        for (const TransformFunction& f : find_transform_functions(text)) {
            found.emplace_back(std::string(f.name), std::string(f.arguments));
        }
        ASSERT_EQ(found, expected) << '"' << text << '"';
    }
}

TEST(TransformFunctions, HandleAMegabyteTransformList) {
    std::string many;
    // About a megabyte of repeated rotations; only a finite result is required.
    while (many.size() < (1u << 20)) {
        many += "rotate(90) ";
    }
    const Affine m = parse_transform_list(many);
    EXPECT_TRUE(std::isfinite(m.a) && std::isfinite(m.e));

    // An opening parenthesis never closed yields no function, so the result is the identity.
    const std::string unclosed = "translate(" + std::string(1 << 20, '1');
    expect_near(parse_transform_list(unclosed), Affine(), "unclosed");
    // A megabyte of blanks between name and '(' still counts as one scale(3).
    const std::string spaced = "scale" + std::string(1 << 20, ' ') + "(3)";
    expect_near(parse_transform_list(spaced), Affine(3, 0, 0, 3, 0, 0), "spaced");
}

}  // namespace
}  // namespace Zintra
