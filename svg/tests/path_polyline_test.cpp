/*
 * Tests the path-data reader and the path lengths built on it. path_to_polyline turns path data
 * into points, including closes, relative commands and sixteen-step curve samples.
 * build_path_lengths and point_at then locate a fraction of the total length, also for degenerate,
 * unbuilt and non-finite paths. The tokenizer is compared with a reference regular expression and
 * fed megabyte data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "svg/animation_track.hpp"
#include "svg/path_tokens.hpp"

namespace Zintra {
namespace {

// path_to_polyline appends to the list it is given, so a fresh list is used here.
std::vector<PathPoint> polyline(const std::string& data) {
    std::vector<PathPoint> points;
    path_to_polyline(data, points);
    return points;
}

void expect_points(const std::vector<PathPoint>& points, const std::vector<PathPoint>& expected,
                   const std::string& what) {
    ASSERT_EQ(points.size(), expected.size()) << what;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9) << what << " point " << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9) << what << " point " << i;
    }
}

TEST(PathToPolyline, FollowsLinesAndClosesSubpaths) {
    struct Case {
        std::string data;
        std::vector<PathPoint> points;
    };
    // S is no command here, so its numbers continue the moveto as line points. Numbers before any
    // command, an incomplete pair, numbers after Z and a bare M give no points. Commas separate
    // numbers, and '+' is not part of a number.
    const std::vector<Case> cases = {
        {"M0 0 L10 0 L10 10", {{0, 0}, {10, 0}, {10, 10}}},
        {"M0 0 H10 V10 Z", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        {"m1 1 2 2", {{1, 1}, {3, 3}}},
        {"M1 1 h2 v3 l-1-1 z m1 0 1 1", {{1, 1}, {3, 1}, {3, 4}, {2, 3}, {1, 1}, {2, 1}, {3, 2}}},
        {"M0 0 S10 10 20 0", {{0, 0}, {10, 10}, {20, 0}}},
        {"10 10", {}},
        {"M0", {}},
        {"M0 0 Z 5 5", {{0, 0}, {0, 0}}},
        {"M0 0 L", {{0, 0}}},
        {"M L 1 1", {}},
        {"M0,0,L+5,5", {{0, 0}, {5, 5}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        expect_points(polyline(c.data), c.points, c.data);
    }
}

TEST(PathToPolyline, SamplesCurvesSixteenTimes) {
    const std::vector<PathPoint> cubic = polyline("M0 0 C0 10 10 10 10 0");
    // One start point plus 16 samples. At t = 0.5 the cubic gives x = (0 + 0 + 30 + 10) / 8 = 5
    // and y = (0 + 30 + 30 + 0) / 8 = 7.5.
    ASSERT_EQ(cubic.size(), 17u);
    EXPECT_NEAR(cubic[8].x, 5, 1e-12);
    EXPECT_NEAR(cubic[8].y, 7.5, 1e-12);
    EXPECT_NEAR(cubic[16].x, 10, 1e-12);
    EXPECT_NEAR(cubic[16].y, 0, 1e-12);
    const std::vector<PathPoint> quad = polyline("M0 0 Q5 10 10 0");
    ASSERT_EQ(quad.size(), 17u);
    EXPECT_NEAR(quad[8].x, 5, 1e-12);
    // The quadratic midpoint is 0.25 * 0 + 0.5 * 10 + 0.25 * 0 = 5.
    EXPECT_NEAR(quad[8].y, 5, 1e-12);
    EXPECT_NEAR(quad[16].x, 10, 1e-12);
    // Relative curves are relative to the segment's start.
    const std::vector<PathPoint> rel = polyline("M10 10 c0 10 10 10 10 0 q5 10 10 0");
    // 1 + 16 + 16 points; the cubic runs from (10, 10) to (20, 10) with midpoint (15, 17.5). The
    // quadratic then runs from (20, 10) to (30, 10) with midpoint (25, 15).
    ASSERT_EQ(rel.size(), 33u);
    EXPECT_NEAR(rel[8].x, 15, 1e-12);
    EXPECT_NEAR(rel[8].y, 17.5, 1e-12);
    EXPECT_NEAR(rel[24].x, 25, 1e-12);
    EXPECT_NEAR(rel[24].y, 15, 1e-12);
    EXPECT_NEAR(rel[32].x, 30, 1e-12);
}

TEST(PathLengths, AccumulateAndLocateFractions) {
    AnimationTrack t;
    path_to_polyline("M0 0 L10 0 L10 10", t.path);
    t.build_path_lengths();
    // Lengths add up segment by segment. 0.25 of 20 is 5, giving (5, 0), and 0.75 is 15, giving
    // (10, 5); fractions outside 0 to 1 clamp to the ends.
    EXPECT_EQ(t.path_lengths, (std::vector<double>{0, 10, 20}));
    struct Case {
        double fraction;
        PathPoint point;
    };
    for (const Case& c : std::vector<Case>{
             {0.25, {5, 0}}, {0.75, {10, 5}}, {2, {10, 10}}, {-1, {0, 0}}, {0.5, {10, 0}}}) {
        const PathPoint p = t.point_at(c.fraction);
        EXPECT_NEAR(p.x, c.point.x, 1e-12) << c.fraction;
        EXPECT_NEAR(p.y, c.point.y, 1e-12) << c.fraction;
    }
}

// Points are appended to what the list holds, and a new subpath's jump counts in the lengths.
TEST(PathLengths, AppendAndCountTheJumpToANewSubpath) {
    AnimationTrack t;
    t.path = {{-10, 0}};
    path_to_polyline("M0 0 L10 0 M10 10 L20 10", t.path);
    t.build_path_lengths();
    // -10 to 0 is 10, 0 to 10 is 10, the jump up to (10, 10) is 10 and the last line is 10. 0.625
    // * 40 = 25 lands halfway along the jump, at (10, 5).
    EXPECT_EQ(t.path_lengths, (std::vector<double>{0, 10, 20, 30, 40}));
    const PathPoint p = t.point_at(0.625);
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 5, 1e-12);
}

TEST(PathLengths, DegenerateAndNonFinitePathsStayInBounds) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    AnimationTrack empty;
    empty.build_path_lengths();
    // An empty path gives x 0.
    EXPECT_EQ(empty.point_at(0.5).x, 0);

    AnimationTrack single;
    single.path = {{3, 4}, {3, 4}};
    single.build_path_lengths();
    // A path of zero length gives its first point.
    EXPECT_EQ(single.point_at(0.5).x, 3);

    AnimationTrack unbuilt;
    unbuilt.path = {{1, 2}, {5, 2}};
    // Without build_path_lengths, point_at returns the first point.
    EXPECT_EQ(unbuilt.point_at(0.5).x, 1);

    AnimationTrack line;
    path_to_polyline("M0 0 L10 0", line.path);
    line.build_path_lengths();
    // A NaN fraction gives the start.
    EXPECT_EQ(line.point_at(kNaN).x, 0);

    AnimationTrack far;
    far.path = {{0, 0}, {kInf, 0}, {1, 1}};
    far.build_path_lengths();
    for (double f : {kNaN, 0.0, 0.5, 1.0}) {
        far.point_at(f);  // must stay within the lists (checked by the sanitizers)
    }

    AnimationTrack undefined;
    undefined.path = {{0, 0}, {kNaN, 0}, {1, 1}};
    undefined.build_path_lengths();
    EXPECT_EQ(undefined.point_at(0.5).x, 0);  // a length that is not a number counts as none
}

// The scanner must yield exactly the tokens of the pattern.
TEST(PathTokens, MatchTheRegularExpressionOnManyInputs) {
    // The reference token is one command letter or a number with an optional minus; '+', S, A and
    // a match no token.
    const std::regex pattern(R"(([MmLlHhVvCcQqZz])|(-?\d*\.?\d+(?:[eE][-+]?\d+)?))");
    const std::string alphabet = "MmLlHhVvCcQqZzSAa0123456789.-+eE ,";
    std::mt19937 rng(5);
    for (int n = 0; n < 10000; ++n) {
        std::string text;
        const int len = static_cast<int>(rng() % 14);
        for (int k = 0; k < len; ++k) {
            text += alphabet[rng() % alphabet.size()];
        }
        std::vector<std::string> expected;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
             it != std::sregex_iterator(); ++it) {
            expected.push_back(it->str());
        }
        std::vector<std::string> found;
        for (std::string_view token : tokenize_path(text)) {
            found.emplace_back(token);
        }
        ASSERT_EQ(found, expected) << '"' << text << '"';
    }
}

TEST(PathTokens, HandleMegabytePathData) {
    std::string data = "M0 0";
    while (data.size() < (1u << 20)) {
        data += " L1 1 C1 2 3 4 5 6";
    }
    AnimationTrack t;
    path_to_polyline(data, t.path);
    t.build_path_lengths();
    EXPECT_GT(t.path.size(), 100000u);
    // The data ends on "C1 2 3 4 5 6", so the end point has x 5.
    EXPECT_NEAR(t.point_at(1).x, 5, 1e-9);

    const std::string digits = "M" + std::string(1 << 20, '7') + " 0";
    // A megabyte of digits read as one x with y 0 gives one point, and a megabyte of dots gives no
    // token.
    EXPECT_EQ(polyline(digits).size(), 1u);
    const std::string junk(1 << 20, '.');
    EXPECT_TRUE(polyline(junk).empty());
}

}  // namespace
}  // namespace Zintra
