/*
 * Tests ZApp's window state as the set of names in `states`: width classes, scroll-driven hiding
 * of controls in narrow windows, rounded heights, and the maximized and controls-hidden flags.
 * Each setter is checked to return true only when the state it keeps actually changes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/zapp.hpp"

namespace Zintra {
namespace {

TEST(WindowWidth, ClassesAtTheirBoundaries) {
    struct Case {
        double width;
        bool narrow;
        bool medium;
    };
    // Widths up to 600 are Narrow and up to 900 are Medium. 600.0000001 being Medium shows the
    // boundary is a strict comparison with no rounding.
    const std::vector<Case> cases = {
        {0, true, false},      {600, true, false},  {600.5, false, true},       {900, false, true},
        {900.5, false, false}, {1e6, false, false}, {600.0000001, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ZApp app;
        // A fresh app has no width class, so a wide width changes nothing and may return false;
        // the OR lets those cases pass.
        EXPECT_TRUE(app.set_window_width(c.width) || (!c.narrow && !c.medium));
        EXPECT_EQ(app.states.contains("Narrow"), c.narrow);
        EXPECT_EQ(app.is_narrow(), c.narrow);
        EXPECT_EQ(app.states.contains("Medium"), c.medium);
        EXPECT_FALSE(app.set_window_width(c.width));  // the same width again
    }
}

TEST(WindowWidth, ReturnsTrueOnlyWhenTheClassMoves) {
    ZApp app;
    EXPECT_FALSE(app.set_window_width(1000));  // no class, and none before
    EXPECT_TRUE(app.set_window_width(800));
    EXPECT_FALSE(app.set_window_width(850));
    EXPECT_TRUE(app.set_window_width(1000));
    EXPECT_FALSE(app.states.contains("Medium"));
    EXPECT_FALSE(app.set_window_width(1200));
    EXPECT_TRUE(app.set_window_width(500));
    EXPECT_TRUE(app.set_window_width(700));
    // Going from Narrow to Medium replaces the class, so only Medium is left.
    EXPECT_EQ(app.states, (std::set<std::string>{"Medium"}));
}

TEST(WindowWidth, LeavingNarrowClearsControlsHiddenAndTheAccumulator) {
    ZApp app;
    // An unrelated state, which width changes must leave alone.
    app.states.insert("Desktop");
    app.set_window_width(400);
    // 31 passes the threshold of 30 in a single call, so controls hide at once.
    EXPECT_TRUE(app.on_scroll(31));
    EXPECT_TRUE(app.states.contains("ControlsHidden"));
    app.on_scroll(12);
    EXPECT_EQ(app.scroll_accumulator, 12);
    EXPECT_FALSE(app.set_window_width(300));  // still narrow: nothing moves
    EXPECT_EQ(app.scroll_accumulator, 12);
    // Leaving Narrow drops both Narrow and ControlsHidden and zeroes the sum.
    EXPECT_TRUE(app.set_window_width(1000));
    EXPECT_EQ(app.states, std::set<std::string>{"Desktop"});
    EXPECT_EQ(app.scroll_accumulator, 0);
}

TEST(Scrolling, ThresholdsAreExclusive) {
    ZApp app;
    EXPECT_FALSE(app.on_scroll(100));  // not narrow: nothing is summed
    EXPECT_EQ(app.scroll_accumulator, 0);

    app.set_window_width(320);
    EXPECT_FALSE(app.on_scroll(30));  // exactly 30 does nothing yet
    EXPECT_EQ(app.scroll_accumulator, 30);
    EXPECT_FALSE(app.states.contains("ControlsHidden"));
    EXPECT_TRUE(app.on_scroll(0.001));
    EXPECT_TRUE(app.states.contains("ControlsHidden"));
    EXPECT_EQ(app.scroll_accumulator, 0);

    // The sum resets after passing 30 even though the state does not change, so the call returns
    // false.
    EXPECT_FALSE(app.on_scroll(31));  // already hidden, but the sum is reset
    EXPECT_EQ(app.scroll_accumulator, 0);

    EXPECT_FALSE(app.on_scroll(-30));
    EXPECT_EQ(app.scroll_accumulator, -30);
    // The sum reaches -30.5, which is below -30, so the controls are shown again.
    EXPECT_TRUE(app.on_scroll(-0.5));
    EXPECT_FALSE(app.states.contains("ControlsHidden"));

    EXPECT_FALSE(app.on_scroll(20));
    // 20 + 15 = 35 passes 30, so the controls hide again.
    EXPECT_TRUE(app.on_scroll(15));  // sums across calls
}

TEST(WindowHeight, RoundsHalvesAwayFromZero) {
    ZApp app;
    // 700.4 rounds to 700 and is stored, but the call reports no change while uses_viewport_height
    // is off.
    EXPECT_FALSE(app.set_window_height(700.4));  // stored, but no viewport heights
    EXPECT_EQ(app.window_height, 700);
    app.uses_viewport_height = true;
    // 699.6 also rounds to 700, the stored value, so nothing changes.
    EXPECT_FALSE(app.set_window_height(699.6));  // also 700
    EXPECT_TRUE(app.set_window_height(700.5));
    EXPECT_EQ(app.window_height, 701);
    EXPECT_TRUE(app.set_window_height(0.4));
    EXPECT_EQ(app.window_height, 0);
}

TEST(WindowState, MaximizedAndControlsHiddenReportChanges) {
    ZApp app;
    // A fresh app is not maximized, so clearing the flag changes nothing.
    EXPECT_FALSE(app.set_maximized(false));
    EXPECT_TRUE(app.set_maximized(true));
    EXPECT_FALSE(app.set_maximized(true));
    EXPECT_TRUE(app.states.contains("Maximized"));
    EXPECT_TRUE(app.set_maximized(false));
    EXPECT_TRUE(app.set_controls_hidden(true));
    EXPECT_FALSE(app.set_controls_hidden(true));
    EXPECT_TRUE(app.set_controls_hidden(false));
    // Clearing either flag removes its name, leaving the set empty.
    EXPECT_TRUE(app.states.empty());
}

}  // namespace
}  // namespace Zintra
