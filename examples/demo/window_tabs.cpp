/*
 * Keeps one entry per tab path. select moves the selection by toggling the old and new tabs'
 * states through the application. It then puts every other tab's pane into the hidden set and
 * takes the selected tab's pane out, remembering the prior tab as previous.
 */
#include "examples/demo/window_tabs.hpp"

#include "app/zapp.hpp"

namespace Zintra {

void WindowTabs::add(const std::string& tab_path, const std::string& pane_path,
                     const std::string& state) {
    for (TabEntry& entry : entries_) {
        if (entry.tab_path == tab_path) {
            entry.pane_path = pane_path;
            entry.state = state;
            return;
        }
    }
    entries_.push_back(TabEntry{tab_path, pane_path, state});
}

const TabEntry* WindowTabs::find(const std::string& tab_path) const {
    for (const TabEntry& entry : entries_) {
        if (entry.tab_path == tab_path) {
            return &entry;
        }
    }
    return nullptr;
}

// Reselecting the current tab or naming an unknown path changes nothing, so neither the states nor
// previous_ move.
void WindowTabs::select(std::string tab_path) {
    if (tab_path == current_) {
        return;
    }
    const TabEntry* selected = find(tab_path);
    if (selected == nullptr) {
        return;
    }
    // Before the first selection current_ is empty, so no old tab is found unless some tab path is
    // itself empty.
    if (const TabEntry* old = find(current_)) {
        app_->toggle_state(old->tab_path, old->state);
    }
    app_->toggle_state(selected->tab_path, selected->state);
    previous_ = current_;
    current_ = tab_path;
    // Hide first, then show, so a pane shared with the selected tab ends shown.
    for (const TabEntry& entry : entries_) {
        if (entry.tab_path != tab_path) {
            app_->hidden_nodes.insert(entry.pane_path);
        }
    }
    for (const TabEntry& entry : entries_) {
        if (entry.tab_path == tab_path) {
            app_->hidden_nodes.erase(entry.pane_path);
        }
    }
}

}  // namespace Zintra
