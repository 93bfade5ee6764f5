#pragma once

#include <string>
#include <vector>

namespace Zintra {

class ZApp;

struct TabEntry {
    std::string tab_path;
    std::string pane_path;
    std::string state;  // marks the selected tab
};

// A group of tabs of which one is selected: the selected tab carries its state
// and only its pane is shown. Held by shared ownership by its click handlers.
class WindowTabs {
public:
    explicit WindowTabs(ZApp& app) : app_(&app) {}

    // Replaces the pane and state of an existing tab path, else appends.
    void add(const std::string& tab_path, const std::string& pane_path, const std::string& state);
    const TabEntry* find(const std::string& tab_path) const;
    void select(std::string tab_path);

    const std::vector<TabEntry>& entries() const { return entries_; }
    const std::string& current() const { return current_; }
    const std::string& previous() const { return previous_; }

private:
    ZApp* app_;
    std::vector<TabEntry> entries_;
    std::string current_;
    std::string previous_;
};

}  // namespace Zintra
