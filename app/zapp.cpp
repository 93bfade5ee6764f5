/*
 * Routes the front end's events to handlers that application code registers by node path, keeps
 * the window state flags that the render pass hands in as root states, and forwards service
 * requests to hooks the front end installs. Handlers and hooks run as copies on copied arguments,
 * so one that re-registers itself or rewrites ZApp's maps cannot destroy what is running. The
 * window state methods return whether a re-render is due, which set_state reports only for a real
 * change.
 */
#include "app/zapp.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Zintra {

namespace {

// The text after `prefix` when `text` begins with it (exactly, case-sensitively).
bool strip_prefix(std::string_view text, std::string_view prefix, std::string& rest) {
    // substr stops at the text's end, so a text shorter than the prefix compares unequal instead
    // of throwing.
    if (text.substr(0, prefix.size()) != prefix) {
        return false;
    }
    rest.assign(text.substr(prefix.size()));
    return true;
}

// Handlers may replace or erase their own registration, or rewrite the data they
// were handed, while they run. So each one is invoked as a copy of the function
// object, on copies of its arguments: nothing it does can destroy what it runs on.
template <typename Map, typename... Args>
void call_registered(const Map& handlers, const std::string& key, const Args&... args) {
    const auto it = handlers.find(key);
    // A registration holding an empty function is skipped like a missing one, so nothing throws
    // bad_function_call.
    if (it == handlers.end() || !it->second) {
        return;
    }
    auto handler = it->second;
    handler(Args(args)...);
}

// As call_registered, for one hook member instead of a map entry.
template <typename Function, typename... Args>
void call_hook(const Function& hook, const Args&... args) {
    if (!hook) {
        return;
    }
    auto copy = hook;
    copy(Args(args)...);
}

// True only when the set actually changed.
bool set_state(std::set<std::string>& states, const std::string& state, bool present) {
    if (states.contains(state) == present) {
        return false;
    }
    if (present) {
        states.insert(state);
    } else {
        states.erase(state);
    }
    return true;
}

}  // namespace

ZApp::ZApp() = default;

ZApp::~ZApp() = default;

void ZApp::dispatch_event(const std::string& path_in, const std::string& event_in) {
    // The caller's texts may live in members that a handler rewrites.
    const std::string path = path_in;
    const std::string event = event_in;
    std::string rest;
    // The text is stored before the handler runs, so input_value already gives the new text inside
    // the handler.
    if (strip_prefix(event, "input:", rest)) {
        inputs[path] = rest;
        call_registered(input_handlers, path, rest);
    } else if (strip_prefix(event, "scan:", rest)) {
        call_registered(scan_handlers, path, rest);
    } else if (strip_prefix(event, "scanstatus:", rest)) {
        call_hook(scan_status_handler, path, rest);
    } else if (strip_prefix(event, "select:", rest)) {
        // A selection counts only when the path has options and one of them has that value. An
        // unknown value or an unchanged selection is dropped without calling the handler.
        const auto options = combo_options.find(path);
        if (options == combo_options.end()) {
            return;
        }
        const bool offered =
            std::any_of(options->second.begin(), options->second.end(),
                        [&rest](const auto& option) { return option.first == rest; });
        if (!offered) {
            return;
        }
        // operator[] makes an empty entry for a path with no value yet, so a first selection of
        // any non-empty value counts as a change.
        std::string& selected = combo_values[path];
        if (selected == rest) {
            return;
        }
        selected = rest;
        call_registered(select_handlers, path, rest);
    } else if (event == "click") {
        // A theme list item is handled as a theme selection alone, and its click handler is not
        // called. The key is copied so that it stays valid whatever select_theme does to the map.
        if (const auto item = theme_list_paths.find(path); item != theme_list_paths.end()) {
            const std::string key = item->second;
            select_theme(key);
            return;
        }
        if (const auto found = list_actions.find(path); found != list_actions.end()) {
            const ListAction action = found->second;
            // A handler registered for the list itself comes before the default
            // list_action_handler, and it is also given the list name.
            if (list_action_handlers.contains(action.list)) {
                call_registered(list_action_handlers, action.list, action.list, action.id,
                                action.action);
            } else {
                call_hook(list_action_handler, action.list, action.id, action.action);
            }
            return;
        }
        // The Checked state toggles before the click handler runs, so a handler on the same path
        // sees the new state.
        if (check_box_paths.contains(path)) {
            toggle_state(path, "Checked");
        }
        call_registered(click_handlers, path);
    }
}

void ZApp::on_click(const std::string& path, Action handler) {
    // A later registration for the same path replaces the earlier one.
    click_handlers[path] = std::move(handler);
}

void ZApp::bind_list(const std::string& name, ListListener listener) {
    list_bindings[name] = std::move(listener);
}

void ZApp::set_list(const std::string& name, std::vector<ListEntry> entries) {
    // The entries are stored before the listener runs, and the listener is handed a copy of the
    // stored list.
    auto& stored = lists[name];
    stored = std::move(entries);
    call_registered(list_bindings, name, stored);
}

void ZApp::toggle_state(const std::string& path, const std::string& state) {
    auto& set = node_states[path];
    // erase returns the count removed: zero means the state was absent, so it is added.
    if (set.erase(state) == 0) {
        set.insert(state);
    }
}

std::string ZApp::setting(const std::string& key) const {
    const auto it = settings.find(key);
    return it == settings.end() ? std::string() : it->second;
}

std::string ZApp::input_value(const std::string& path) const {
    const auto it = inputs.find(path);
    return it == inputs.end() ? std::string() : it->second;
}

void ZApp::schedule(int delay_ms, Action function) {
    // Without a scheduler hook the function is dropped and never run.
    if (!schedule_hook || !function) {
        return;
    }
    auto hook = schedule_hook;
    hook(delay_ms, std::move(function));
}

void ZApp::http(const HttpRequest& request, HttpCallback completion) {
    if (http_hook) {
        auto hook = http_hook;
        hook(HttpRequest(request), std::move(completion));
        return;
    }
    // Without an http hook the completion still runs at once, with status 0 and an error text.
    if (completion) {
        HttpResponse response;
        response.status = 0;
        response.error = "no http handler installed";
        completion(response);
    }
}

bool ZApp::is_narrow() const {
    return states.contains("Narrow");
}

bool ZApp::set_window_width(double width) {
    // Widths up to 600 are narrow, widths above 600 up to 900 medium (750, for example), and wider
    // ones neither. Leaving narrow also clears ControlsHidden and the scroll sum, so controls
    // hidden by scrolling come back.
    const bool narrow = width <= 600.0;
    const bool medium = width > 600.0 && width <= 900.0;
    if (narrow == states.contains("Narrow") && medium == states.contains("Medium")) {
        return false;
    }
    if (narrow) {
        states.insert("Narrow");
    } else {
        states.erase("Narrow");
        states.erase("ControlsHidden");
        scroll_accumulator = 0;
    }
    set_state(states, "Medium", medium);
    return true;
}

bool ZApp::set_window_height(double height) {
    const double rounded = std::round(height);
    // Heights are compared after rounding, so 480.4 after 480 is no change. A change asks for a
    // render only when the last tree used a viewport-relative height.
    if (rounded == window_height) {
        return false;
    }
    window_height = rounded;
    return uses_viewport_height;
}

bool ZApp::set_maximized(bool maximized) {
    return set_state(states, "Maximized", maximized);
}

bool ZApp::on_scroll(double dy) {
    if (!is_narrow()) {
        return false;
    }
    // The sum grows only while narrow. Past 30 either way it resets and the controls hide
    // (downward) or show (upward), so deltas of 20 then 15 hide them on the second event.
    scroll_accumulator += dy;
    if (scroll_accumulator > 30.0) {
        scroll_accumulator = 0;
        return set_controls_hidden(true);
    }
    if (scroll_accumulator < -30.0) {
        scroll_accumulator = 0;
        return set_controls_hidden(false);
    }
    return false;
}

bool ZApp::set_controls_hidden(bool hidden) {
    return set_state(states, "ControlsHidden", hidden);
}

}  // namespace Zintra
