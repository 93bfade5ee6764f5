/*
 * Checks the demo's wiring without rendering. Tests read the app's node_states and hidden_nodes
 * directly after build_demo_app or wire_demo_window, and clicks go through dispatch_event to the
 * handlers the demo registered. FakeServices is installed first, so the Learn More button's URL is
 * recorded rather than opened. The last test drives a WindowTabs alone to pin down how select
 * treats shared and unknown panes.
 */
#include "examples/demo/demo_window.hpp"

#include <gtest/gtest.h>

#include "app/zapp.hpp"
#include "examples/demo/tests/fake_services.hpp"

namespace Zintra {
namespace {

const std::string window = "App/Demo Window";
const std::string title_tabs = window + "/Titlebar/Right Tabs";
const std::string menu = window + "/Settings Menu";
const std::string sidebar = menu + "/Sidebar";
const std::string themes_dialog = "App/Theme Directories Dialog";
const std::string source_list = themes_dialog + "/Body/Source List";
const std::string empty_state = themes_dialog + "/Body/Empty State";

class DemoWindow : public ::testing::Test {
protected:
    void SetUp() override { services.install(app); }

    // A path with no state set at all counts as not selected, and so does one whose set lacks
    // Selected.
    bool selected(const std::string& path) const {
        const auto states = app.node_states.find(path);
        return states != app.node_states.end() && states->second.count("Selected");
    }
    // Shown means absent from hidden_nodes, so a path never mentioned counts as shown.
    bool shown(const std::string& path) const { return !app.hidden_nodes.count(path); }
    void click(const std::string& path) { app.dispatch_event(path, "click"); }

    ZApp app;
    FakeServices services;
};

TEST_F(DemoWindow, WiringSelectsTheFirstTabsAndHidesTheDialogs) {
    build_demo_app(app);
    EXPECT_EQ(app.root_name, "App");
    // The theme tab is selected by a direct state change in the wiring, not by a tab group.
    EXPECT_TRUE(selected(menu + "/Appearance Settings/Appearance Tabs/Theme Tab"));
    EXPECT_TRUE(selected(title_tabs + "/App Tab"));
    EXPECT_FALSE(selected(title_tabs + "/Settings Tab"));
    EXPECT_TRUE(shown(window + "/App Pane"));
    // The settings menu is hidden because the title-bar group selected App Tab and hid the other
    // tab's pane.
    EXPECT_FALSE(shown(menu));
    EXPECT_TRUE(selected(sidebar + "/App Tab"));
    EXPECT_TRUE(shown(menu + "/App Settings"));
    EXPECT_FALSE(shown(menu + "/Appearance Settings"));
    EXPECT_FALSE(shown(themes_dialog));
    // The source list starts hidden and the empty state shown, matching an empty themeSources
    // list.
    EXPECT_FALSE(shown(source_list));
    EXPECT_TRUE(shown(empty_state));
    EXPECT_FALSE(shown("App/Update Dialog"));
}

TEST_F(DemoWindow, TitleBarTabsSwitchTheirPanesBothWays) {
    build_demo_app(app);
    click(title_tabs + "/Settings Tab");
    EXPECT_FALSE(selected(title_tabs + "/App Tab"));
    EXPECT_TRUE(selected(title_tabs + "/Settings Tab"));
    EXPECT_FALSE(shown(window + "/App Pane"));
    EXPECT_TRUE(shown(menu));

    click(title_tabs + "/Settings Tab");  // the selected tab again changes nothing
    EXPECT_TRUE(selected(title_tabs + "/Settings Tab"));
    EXPECT_TRUE(shown(menu));

    click(title_tabs + "/App Tab");
    EXPECT_TRUE(selected(title_tabs + "/App Tab"));
    EXPECT_FALSE(selected(title_tabs + "/Settings Tab"));
    EXPECT_TRUE(shown(window + "/App Pane"));
    EXPECT_FALSE(shown(menu));
}

TEST_F(DemoWindow, TheThemeDirectoriesDialogOpensClosesAndFollowsItsList) {
    build_demo_app(app);
    click(menu + "/Appearance Settings/Theme Bar/Manage Theme Directories Button");
    EXPECT_TRUE(shown(themes_dialog));
    // set_list runs the binding at once, so shown() reflects the list without a render.
    app.set_list("themeSources", {ListEntry{"dir:/home/u/themes", {{"label", "themes"}}}});
    EXPECT_TRUE(shown(source_list));
    EXPECT_FALSE(shown(empty_state));
    // An empty list flips both nodes back.
    app.set_list("themeSources", {});
    EXPECT_FALSE(shown(source_list));
    EXPECT_TRUE(shown(empty_state));
    click(themes_dialog + "/Titlebar/Exit Button");
    EXPECT_FALSE(shown(themes_dialog));
}

TEST_F(DemoWindow, LearnMoreOpensTheCustomThemesPageOnlyWithAnOpenUrlService) {
    build_demo_app(app);
    click(empty_state + "/Learn More Button");
    ASSERT_EQ(services.opened_urls.size(), 1u);
    const std::string& url = services.opened_urls[0];
    // rfind at position 0 is true only when the URL starts with the prefix.
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_NE(url.find("/zintra/docs/custom-themes"), std::string::npos);

    // The handler reads the hook at click time, so clearing it after wiring makes the second click
    // do nothing.
    app.open_url_hook = nullptr;
    click(empty_state + "/Learn More Button");
    EXPECT_EQ(services.opened_urls.size(), 1u);
}

TEST_F(DemoWindow, ExtraTabsComeAfterTheBuiltInOnesAndStartHidden) {
    // root_name is set by hand because build_demo_app, which would set it, is not called.
    app.root_name = "App";
    auto tabs = wire_demo_window(app, "App", "Demo Window", {{"App Tab", "Other Pane"}},
                                 {{"Plugins Tab", "Plugins Settings"}});
    // The extra title tab reuses the name App Tab, so the group holds two entries rather than
    // three, and that tab's pane is the extra one.
    ASSERT_EQ(tabs->entries().size(), 2u);
    EXPECT_EQ(tabs->entries()[0].pane_path, window + "/Other Pane");  // replaced
    // Other Pane is shown because it belongs to the first tab, which is selected at start.
    EXPECT_TRUE(shown(window + "/Other Pane"));
    EXPECT_FALSE(shown(menu + "/Plugins Settings"));
    // The extra settings tab gets its own click handler, the same as the built-in tabs.
    click(sidebar + "/Plugins Tab");
    EXPECT_TRUE(shown(menu + "/Plugins Settings"));
    EXPECT_FALSE(shown(menu + "/App Settings"));
    EXPECT_TRUE(selected(sidebar + "/Plugins Tab"));
    EXPECT_FALSE(selected(sidebar + "/App Tab"));
}

// Two tabs share one pane here to show how select treats a pane that more than one tab owns.
TEST(WindowTabs, SelectIgnoresUnknownKeysAndKeepsSharedPanesShown) {
    ZApp app;
    WindowTabs tabs(app);
    tabs.add("T/A", "P/Shared", "Selected");
    tabs.add("T/B", "P/Shared", "Selected");
    tabs.add("T/C", "P/C", "Selected");
    EXPECT_EQ(tabs.find("T/B")->pane_path, "P/Shared");
    EXPECT_EQ(tabs.find("T/X"), nullptr);

    // An unknown key changes nothing: there is no current tab, no state and no hidden node.
    tabs.select("T/X");
    EXPECT_EQ(tabs.current(), "");
    EXPECT_TRUE(app.node_states.empty());
    EXPECT_TRUE(app.hidden_nodes.empty());

    tabs.select("T/A");
    EXPECT_EQ(tabs.current(), "T/A");
    EXPECT_EQ(tabs.previous(), "");
    EXPECT_FALSE(app.hidden_nodes.count("P/Shared"));
    // Selecting T/A hides the panes of the other tabs, yet P/Shared stays shown because T/A owns
    // it too.
    EXPECT_TRUE(app.hidden_nodes.count("P/C"));

    tabs.select("T/C");
    EXPECT_EQ(tabs.previous(), "T/A");
    // T/C does not own P/Shared, so selecting T/C hides it even though T/B names it.
    EXPECT_TRUE(app.hidden_nodes.count("P/Shared"));
    EXPECT_FALSE(app.hidden_nodes.count("P/C"));
    // The tab that was left loses Selected and the new one gains it, and previous() reports the
    // tab that was left.
    EXPECT_FALSE(app.node_states["T/A"].count("Selected"));
    EXPECT_TRUE(app.node_states["T/C"].count("Selected"));
}

}  // namespace
}  // namespace Zintra
