/*
 * Checks the small readers behind start-up: environment text and integers with a fallback, the
 * clamped window geometry, automation delays and the automation run's variables. Tests set and
 * unset process variables directly and clear them at the end, so later tests in the process see
 * none of them.
 */
#include "desktop/env_values.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "desktop/automation.hpp"
#include "desktop/window_geometry.hpp"

namespace Zintra {
namespace {

// An empty variable still counts as set: env_int reads no number from it and gives 0, and for
// "1e9999" only the leading digit counts, giving 1.
TEST(EnvValues, UnsetGivesTheFallbackAndSetButEmptyIsSet) {
    qunsetenv("ZINTRA_TEST_VALUE");
    EXPECT_EQ(env_text("ZINTRA_TEST_VALUE"), std::nullopt);
    EXPECT_EQ(env_int("ZINTRA_TEST_VALUE", 700), 700);
    qputenv("ZINTRA_TEST_VALUE", "");
    EXPECT_EQ(env_text("ZINTRA_TEST_VALUE"), std::string());
    EXPECT_EQ(env_int("ZINTRA_TEST_VALUE", 700), 0) << "set but no number reads as 0";
    qputenv("ZINTRA_TEST_VALUE", "1e9999");
    EXPECT_EQ(env_int("ZINTRA_TEST_VALUE", 700), 1);
    qunsetenv("ZINTRA_TEST_VALUE");
}

struct GeometryCase {
    int width, height;
    WindowGeometry expected;
};

// The cases trace the clamp. Sizes below the 360 by 240 minimum lower the minimum to the size
// itself (200 by 100 keeps 200 by 100). Zero or negative sides become 0 with a minimum of 1. A
// side past max_window_side is cut to it.
TEST(WindowGeometry, MinimumFollowsSmallSizesAndSidesAreClamped) {
    const GeometryCase cases[] = {
        {1000, 700, {1000, 700, 360, 240}},
        {200, 100, {200, 100, 200, 100}},
        {5000, 5000, {5000, 5000, 360, 240}},
        {0, 0, {0, 0, 1, 1}},
        {-5, INT_MIN, {0, 0, 1, 1}},
        {INT_MAX, 16385, {max_window_side, max_window_side, 360, 240}},
    };
    for (const GeometryCase& c : cases) {
        const WindowGeometry g = window_geometry(c.width, c.height);
        EXPECT_EQ(g.width, c.expected.width) << c.width;
        EXPECT_EQ(g.height, c.expected.height) << c.height;
        EXPECT_EQ(g.min_width, c.expected.min_width) << c.width;
        EXPECT_EQ(g.min_height, c.expected.min_height) << c.height;
    }
}

// Any delay below one, INT_MIN included, takes the default; 1 and above pass unchanged.
TEST(AutomationDelays, BelowOneTakesTheDefault) {
    EXPECT_EQ(automation_delay(0, 1), 1);
    EXPECT_EQ(automation_delay(-5, 100), 100);
    EXPECT_EQ(automation_delay(INT_MIN, 200), 200);
    EXPECT_EQ(automation_delay(1, 200), 1);
    EXPECT_EQ(automation_delay(750, 200), 750);
}

TEST(AutomationRun, ReadsItsVariablesWithDefaults) {
    for (const char* name : {"ZINTRA_SHOT", "ZINTRA_SHOT2", "ZINTRA_CLICK", "ZINTRA_SHOT_DELAY",
                             "ZINTRA_CLICK_DELAY", "ZINTRA_SHOT2_DELAY"}) {
        qunsetenv(name);
    }
    EXPECT_FALSE(read_automation_run(nullptr).has_value()) << "without ZINTRA_SHOT, no run";
    qputenv("ZINTRA_SHOT", "");
    AutomationRun run = read_automation_run(nullptr).value();
    EXPECT_TRUE(run.first_shot.isEmpty()) << "set but empty still runs";
    EXPECT_EQ(run.actions, std::vector<std::string>{"Toggle"});
    EXPECT_EQ(run.shot_delay_ms, 200);
    EXPECT_EQ(run.click_delay_ms, 1);
    EXPECT_EQ(run.final_delay_ms, 100);
    EXPECT_TRUE(run.final_shot.isEmpty());

    // In the second pass an empty action list gives no actions, unlike the unset one that gave
    // Toggle. "soon" reads as 0 and "-5" is below one, so both take their defaults, while
    // 99999999999 saturates at INT_MAX.
    qputenv("ZINTRA_SHOT2", "out.d/final");
    qputenv("ZINTRA_CLICK", "");
    qputenv("ZINTRA_CLICK_DELAY", "soon");
    qputenv("ZINTRA_SHOT2_DELAY", "-5");
    qputenv("ZINTRA_SHOT_DELAY", "99999999999");
    run = read_automation_run(nullptr).value();
    EXPECT_EQ(run.final_shot, "out.d/final");
    EXPECT_TRUE(run.actions.empty()) << "an empty list has no actions";
    EXPECT_EQ(run.click_delay_ms, 1);
    EXPECT_EQ(run.final_delay_ms, 100);
    EXPECT_EQ(run.shot_delay_ms, INT_MAX);
    for (const char* name : {"ZINTRA_SHOT", "ZINTRA_SHOT2", "ZINTRA_CLICK", "ZINTRA_SHOT_DELAY",
                             "ZINTRA_CLICK_DELAY", "ZINTRA_SHOT2_DELAY"}) {
        qunsetenv(name);
    }
}

}  // namespace
}  // namespace Zintra
