/*
 * Wires the demo's behaviour onto an application object through slash-joined node paths under the
 * root: click handlers, hidden nodes, node states and one list binding. wire_demo_window marks the
 * theme tab selected, hides the theme directories dialog and its source list, and hooks the
 * dialog's open, close and learn-more buttons. It binds themeSources so the dialog switches
 * between the list and the empty state, wires the update UI, and then builds two tab groups whose
 * click handlers share ownership of their WindowTabs. The title-bar group is returned so a caller
 * can still reach it after wiring.
 */
#include "examples/demo/demo_window.hpp"

#include "app/zapp.hpp"
#include "examples/demo/node_handlers.hpp"
#include "examples/demo/update_ui.hpp"

namespace Zintra {

namespace {

constexpr const char* selected_state = "Selected";

std::function<void()> open_theme_docs_handler(ZApp& app) {
    // The lambda keeps a raw pointer to app, so the application must outlive every handler it
    // stores. The hook is read at click time, so clearing it later turns the button into a no-op.
    return [app = &app] {
        if (app->open_url_hook) {
            app->open_url_hook(custom_themes_docs_url);
        }
    };
}

ZApp::ListListener theme_sources_binding(ZApp& app, std::string source_list,
                                         std::string empty_state) {
    return [app = &app, source_list = std::move(source_list),
            empty_state = std::move(empty_state)](const std::vector<ListEntry>& entries) {
        // After each list change exactly one of the two nodes is shown: a non-empty list shows the
        // source list and hides the empty state, and an empty one does the reverse.
        set_shown(*app, source_list, !entries.empty());
        set_shown(*app, empty_state, entries.empty());
    };
}

std::function<void()> tab_click_handler(std::shared_ptr<WindowTabs> group, std::string tab_path) {
    // Each handler holds a shared_ptr to its group, so the group lives as long as the app keeps
    // the handler, even if the caller drops the returned pointer.
    return [group = std::move(group), tab_path = std::move(tab_path)] { group->select(tab_path); };
}

// Builds one tab group: tab paths are tab_parent + "/" + tab name, pane paths
// pane_parent + "/" + pane name; the first tab starts selected.
std::shared_ptr<WindowTabs> wire_tab_group(ZApp& app, const std::string& tab_parent,
                                           const std::string& pane_parent, const TabNames& tabs) {
    auto group = std::make_shared<WindowTabs>(app);
    // Every tab is added before any is selected, so the first select knows all the other panes it
    // has to hide.
    for (const auto& [tab, pane] : tabs) {
        group->add(tab_parent + "/" + tab, pane_parent + "/" + pane, selected_state);
    }
    for (const auto& [tab, pane] : tabs) {
        const std::string tab_path = tab_parent + "/" + tab;
        app.on_click(tab_path, tab_click_handler(group, tab_path));
    }
    if (!tabs.empty()) {
        group->select(tab_parent + "/" + tabs.front().first);
    }
    return group;
}

TabNames joined(TabNames built_in, const TabNames& extra) {
    // Extra tabs go after the built-in ones, so front() is still the built-in first tab that is
    // selected at start.
    built_in.insert(built_in.end(), extra.begin(), extra.end());
    return built_in;
}

}  // namespace

void build_demo_app(ZApp& app) {
    app.root_name = "App";
    wire_demo_window(app, "App", "Demo Window", {}, {});
}

std::shared_ptr<WindowTabs> wire_demo_window(ZApp& app, const std::string& root,
                                             const std::string& window,
                                             const TabNames& extra_title_tabs,
                                             const TabNames& extra_settings_tabs) {
    const std::string window_path = root + "/" + window;
    const std::string settings_menu = window_path + "/Settings Menu";
    const std::string dialog = root + "/Theme Directories Dialog";
    const std::string source_list = dialog + "/Body/Source List";
    const std::string empty_state = dialog + "/Body/Empty State";

    // This is called once on a freshly wired app and leaves the Theme Tab in the Selected state;
    // no tab group here manages the appearance tabs.
    app.toggle_state(settings_menu + "/Appearance Settings/Appearance Tabs/Theme Tab",
                     selected_state);

    // The dialog starts hidden. The manage button's show handler reveals it, and the exit button's
    // hide handler puts it back.
    app.hidden_nodes.insert(dialog);
    app.on_click(settings_menu + "/Appearance Settings/Theme Bar/Manage Theme Directories Button",
                 show_node_handler(app, dialog));
    app.on_click(dialog + "/Titlebar/Exit Button", hide_node_handler(app, dialog));

    // The source list starts hidden to match an empty themeSources list before any list update
    // reaches the binding.
    app.hidden_nodes.insert(source_list);
    app.on_click(empty_state + "/Learn More Button", open_theme_docs_handler(app));

    app.bind_list("themeSources", theme_sources_binding(app, source_list, empty_state));

    wire_update_ui(app, root, window);

    // The settings group's pointer is dropped, but its click handlers still own it.
    wire_tab_group(app, settings_menu + "/Sidebar", settings_menu,
                   joined({{"App Tab", "App Settings"}, {"Appearance Tab", "Appearance Settings"}},
                          extra_settings_tabs));
    return wire_tab_group(
        app, window_path + "/Titlebar/Right Tabs", window_path,
        joined({{"App Tab", "App Pane"}, {"Settings Tab", "Settings Menu"}}, extra_title_tabs));
}

}  // namespace Zintra
