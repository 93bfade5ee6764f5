/*
 * Tests AnimationTrack: its defaults, the mapping from a time in milliseconds to progress, and the
 * sampling of key values between key times. Sampling is checked with repeated or unordered key
 * times, uneven value lists and easing splines, and malformed tracks full of NaN and infinities
 * must never read past their lists. CubicBezier easing and parse_cubic_bezier are tested at the
 * end.
 */
#include "svg/animation_track.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Zintra {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a track from key times and values alone; every other field keeps its default.
AnimationTrack track(std::vector<double> key_times, std::vector<std::vector<double>> values) {
    AnimationTrack t;
    t.key_times = std::move(key_times);
    t.values = std::move(values);
    return t;
}

TEST(AnimationTrack, HasTheDocumentedDefaults) {
    const AnimationTrack t;
    EXPECT_EQ(t.target, -1);
    EXPECT_EQ(t.kind, TrackKind::Rotate);
    // Pins the numeric value of TrackKind::Attribute.
    EXPECT_EQ(static_cast<int>(TrackKind::Attribute), 6);
    EXPECT_DOUBLE_EQ(t.duration_ms, 1000);
    EXPECT_TRUE(t.repeat);
    EXPECT_FALSE(t.additive);
    EXPECT_TRUE(t.timed);
    EXPECT_EQ(t.base.a, 1);
    EXPECT_EQ(t.base.d, 1);
    EXPECT_TRUE(t.key_times.empty() && t.values.empty() && t.splines.empty());
    EXPECT_TRUE(t.attribute.empty() && t.path.empty() && t.path_lengths.empty());
}

TEST(AnimationTrack, ProgressRepeatsOrHolds) {
    struct Case {
        double duration;
        bool repeat;
        double t;
        double progress;
    };
    // A repeating track wraps 2500 ms of a 1000 ms duration to 0.5, and a non-repeating one holds
    // at 1. A zero or negative duration gives 1 at any time.
    const std::vector<Case> cases = {
        {1000, true, 2500, 0.5}, {1000, false, 2500, 1}, {1000, true, 400, 0.4},
        {1000, false, 400, 0.4}, {0, true, 123, 1},      {0, false, 5, 1},
        {-5, true, 5, 1},
    };
    for (const Case& c : cases) {
        AnimationTrack t;
        t.duration_ms = c.duration;
        t.repeat = c.repeat;
        EXPECT_DOUBLE_EQ(t.progress(c.t), c.progress) << c.duration << " " << c.t;
    }
}

TEST(AnimationTrack, SamplesBetweenKeys) {
    const AnimationTrack t = track({0, 0.5, 1}, {{0}, {10}, {20}});
    struct Case {
        double p;
        double value;
    };
    // Progress outside 0 to 1 clamps to the end values: -1 gives 0 and 7 gives 20.
    for (const Case& c :
         std::vector<Case>{{0.25, 5}, {0.5, 10}, {1, 20}, {-1, 0}, {0.75, 15}, {7, 20}}) {
        const std::vector<double> v = t.sample(c.p);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_DOUBLE_EQ(v[0], c.value) << c.p;
    }
}

// Key times that do not rise: the first and last key times bound the sample, and the segment is
// the first whose end key time is not below the progress.
TEST(AnimationTrack, TakesKeyTimesInTheirGivenOrder) {
    const AnimationTrack t = track({0, 1, 0.5}, {{0}, {10}, {20}});
    // 0.25 lies within the bounds 0 and 0.5; the first segment ending at or above it runs 0 to 1
    // with values 0 to 10, giving 2.5.
    EXPECT_DOUBLE_EQ(t.sample(0.25)[0], 2.5);
    // 0.75 is beyond the last key time 0.5, so the last value 20 applies.
    EXPECT_DOUBLE_EQ(t.sample(0.75)[0], 20);
    EXPECT_DOUBLE_EQ(t.sample(0)[0], 0);
}

TEST(AnimationTrack, JumpsAtRepeatedKeyTimes) {
    const AnimationTrack t = track({0, 0.5, 0.5, 1}, {{0}, {10}, {100}, {200}});
    // At exactly 0.5 the segment ending there gives its end value 10; 0.75 is halfway from 100 to
    // 200.
    EXPECT_DOUBLE_EQ(t.sample(0.5)[0], 10);
    EXPECT_DOUBLE_EQ(t.sample(0.75)[0], 150);
    // Just past the repeated key the later segment applies.
    EXPECT_NEAR(t.sample(0.5 + 1e-9)[0], 100, 1e-5);
}

TEST(AnimationTrack, InterpolatesTheShorterListAndEases) {
    // Value lists of 3 and 2 numbers interpolate only 2: (0 + 10) / 2 = 5 and (0 + 20) / 2 = 10.
    AnimationTrack t = track({0, 1}, {{0, 0, 0}, {10, 20}});
    EXPECT_EQ(t.sample(0.5), (std::vector<double>{5, 10}));
    // The single segment uses the first spline; the second stays unused.
    t.splines = {CubicBezier{0.42, 0, 0.58, 1, true}, CubicBezier{}};
    EXPECT_NEAR(t.sample(0.5)[0], 5, 1e-6);  // symmetric curve
    EXPECT_LT(t.sample(0.25)[0], 2.5);       // slow start
    EXPECT_TRUE(track({0, 1}, {}).sample(0.5).empty());
}

TEST(AnimationTrack, SampleNeverReadsPastItsLists) {
    // Key times and values of unequal count, NaN and infinite key times, and an empty value list;
    // each sample may hold at most one number.
    const std::vector<AnimationTrack> tracks = {
        track({}, {{1}, {2}}),
        track({0, 0.5, 1}, {{1}, {2}}),
        track({0, 1}, {{1}, {2}, {3}}),
        track({0, kNaN, 1}, {{1}, {2}, {3}}),
        track({0, kNaN}, {{1}, {2}}),
        track({kNaN, kNaN}, {{1}, {2}}),
        track({kInf, -kInf, 0.5}, {{1}, {2}, {3}}),
        track({0, 1}, {{}, {kInf}}),
    };
    for (const AnimationTrack& t : tracks) {
        for (double p : {kNaN, kInf, -kInf, 0.0, 0.5, 1.0, 2.0}) {
            const std::vector<double> v = t.sample(p);
            EXPECT_LE(v.size(), 1u);
        }
    }
    // A NaN progress samples the first value.
    EXPECT_EQ(track({0, 1}, {{1}, {2}}).sample(kNaN), std::vector<double>{1});
    AnimationTrack t = track({0, 1}, {{1}, {2}});
    // A NaN or infinite duration, or an infinite time, leads to progress that samples the first
    // value.
    t.duration_ms = kNaN;
    EXPECT_EQ(t.sample(t.progress(500)), std::vector<double>{1});
    t.duration_ms = kInf;
    EXPECT_EQ(t.sample(t.progress(500)), std::vector<double>{1});
    t.duration_ms = 1000;
    EXPECT_EQ(t.sample(t.progress(kInf)), std::vector<double>{1});
}

TEST(CubicBezier, EasesByBisection) {
    // A default curve is disabled and returns its input unchanged, even 7.
    const CubicBezier linear;
    EXPECT_EQ(linear.ease(0.3), 0.3);
    EXPECT_EQ(linear.ease(7), 7);
    // Control points (0, 0) and (1, 1) make the curve the identity.
    const CubicBezier identity{0, 0, 1, 1, true};
    for (double u : {0.0, 0.1, 0.5, 0.9, 1.0}) {
        EXPECT_NEAR(identity.ease(u), u, 1e-9);
    }
    const CubicBezier ease{0.25, 0.1, 0.75, 0.5, true};
    EXPECT_NEAR(ease.ease(0), 0, 1e-8);
    EXPECT_NEAR(ease.ease(1), 1, 1e-8);
    // Bisection lands within 1e-8 of the ends but not exactly on them.
    EXPECT_NE(ease.ease(0), 0);
    EXPECT_NE(ease.ease(1), 1);
}

TEST(CubicBezier, ReadsOnlyFourNumberCubicBezierFunctions) {
    const CubicBezier c = parse_cubic_bezier("cubic-bezier(0.42, 0, 0.58, 1)");
    EXPECT_TRUE(c.enabled);
    EXPECT_DOUBLE_EQ(c.x1, 0.42);
    EXPECT_DOUBLE_EQ(c.y1, 0);
    EXPECT_DOUBLE_EQ(c.x2, 0.58);
    EXPECT_DOUBLE_EQ(c.y2, 1);
    // Rejected: a keyword, three or five numbers, an upper-case name, no parentheses, empty text.
    // Each gives a disabled curve with x1 0 and x2 1.
    for (const std::string text :
         {"ease-in-out", "cubic-bezier(1, 2, 3)", "cubic-bezier(1, 2, 3, 4, 5)",
          "CUBIC-BEZIER(0.42, 0, 0.58, 1)", "cubic-bezier 1 2 3 4", ""}) {
        const CubicBezier d = parse_cubic_bezier(text);
        EXPECT_FALSE(d.enabled) << text;
        EXPECT_EQ(d.x1, 0);
        EXPECT_EQ(d.x2, 1);
    }
}

}  // namespace
}  // namespace Zintra
