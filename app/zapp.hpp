#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/list_entry.hpp"
#include "app/node_path.hpp"
#include "app/render_node.hpp"
#include "app/service_records.hpp"
#include "app/theme_record.hpp"
#include "app/tree_diff.hpp"
#include "style/engine.hpp"

namespace Zintra {

// The application object: the one object through which application code and the
// desktop front end reach the framework. Every member is public; the operations
// are conveniences over the members and the routing of events. Everything runs on
// the GUI thread.
class ZApp {
public:
    using TextMap = std::map<std::string, std::string>;
    using TextPairs = std::vector<std::pair<std::string, std::string>>;
    using ComboOptions = TextPairs;  // (value, label)
    using Action = std::function<void()>;
    using TextHandler = std::function<void(const std::string&)>;
    using PathTextHandler = std::function<void(const std::string&, const std::string&)>;
    using ListListener = std::function<void(const std::vector<ListEntry>&)>;
    // (list name, entry id, action)
    using ListActionHandler =
        std::function<void(const std::string&, const std::string&, const std::string&)>;

    using HttpCallback = std::function<void(const HttpResponse&)>;
    using UploadCallback = std::function<void(const UploadResult&)>;
    using PathCallback = std::function<void(const std::string&)>;
    using SuccessCallback = std::function<void(bool)>;
    using LineCallback = std::function<void(const std::string&)>;
    using ExitCallback = std::function<void(int)>;

    ZApp();
    ~ZApp();
    ZApp(const ZApp&) = delete;
    ZApp& operator=(const ZApp&) = delete;

    // --- members, in this order ---
    Plexil::Engine engine;
    std::string active_theme;
    std::map<std::string, ThemeRecord> themes;  // by theme key
    TextHandler theme_changed_hook;             // the new theme key
    std::string root_name;
    TextMap texts;
    TextMap sources;
    TextMap hrefs;
    TextMap data_values;
    std::map<std::string, double> heights;
    std::map<std::string, Action> click_handlers;
    TextMap inputs;
    TextPairs pending_texts;  // (path, text), forced by the next render pass
    std::map<std::string, TextHandler> input_handlers;
    std::map<std::string, TextHandler> scan_handlers;
    std::map<std::string, ComboOptions> combo_options;
    TextMap combo_values;
    std::map<std::string, TextHandler> select_handlers;
    PathTextHandler scan_status_handler;  // (path, text)
    std::map<std::string, std::set<std::string>> node_states;
    std::set<std::string> states;
    double mobile_icon_scale = 1.5;
    double mobile_font_scale = 1.25;
    double mobile_scale = 1.25;
    double scroll_accumulator = 0;
    double window_height = 0;
    bool uses_viewport_height = false;
    std::set<std::string> hidden_nodes;
    TextMap theme_list_paths;  // item path -> theme key
    std::set<std::string> check_box_paths;
    std::map<std::string, std::vector<ListEntry>> lists;
    std::map<std::string, ListListener> list_bindings;
    ListActionHandler list_action_handler;  // the default
    std::map<std::string, ListActionHandler> list_action_handlers;
    std::map<std::string, ListAction> list_actions;  // Button path -> its list action

    // Platform service hooks, filled by the desktop front end.
    std::function<void(const HttpRequest&, HttpCallback)> http_hook;
    // (method, accept, url, headers, form field name, completion)
    std::function<void(const std::string&, const std::string&, const std::string&, const TextPairs&,
                       const std::string&, UploadCallback)>
        upload_hook;
    std::function<void(const PickRequest&, PathCallback)> file_pick_hook;  // "" when cancelled
    std::function<void(const std::string&)> open_url_hook;
    std::function<void(const std::string&)> clipboard_hook;
    // (file name, a second text the installed service ignores, content, completion)
    std::function<void(const std::string&, const std::string&, const std::string&, SuccessCallback)>
        save_file_hook;
    // (arguments with the program first, per output line, exit code or -1)
    std::function<void(const std::vector<std::string>&, LineCallback, ExitCallback)> process_hook;
    std::function<void(int, Action)> schedule_hook;  // (delay in ms, function)
    std::function<void(Action)> post_hook;
    Action change_notification_hook;

    TextMap settings;
    std::string app_version;
    PathTextHandler setting_changed_hook;  // (key, value; "" for an erased key)
    std::unique_ptr<RenderNode> previous_tree;
    // The tree before the previous one, whose storage the next pass builds into.
    std::unique_ptr<RenderNode> spare_tree;
    // The root view name that named no layer object in the passes since it was last
    // reported: a window left empty says why once, not on every pass.
    std::optional<std::string> reported_missing_root;

    // --- events and registration ---
    void dispatch_event(const std::string& path, const std::string& event);
    void on_click(const std::string& path, Action handler);
    // Does not call the listener; it first runs at the next set_list of that name.
    void bind_list(const std::string& name, ListListener listener);
    void set_list(const std::string& name, std::vector<ListEntry> entries);
    void toggle_state(const std::string& path, const std::string& state);
    std::string setting(const std::string& key) const;
    std::string input_value(const std::string& path) const;

    // --- services ---
    void schedule(int delay_ms, Action function);
    void http(const HttpRequest& request, HttpCallback completion);

    // --- window state; each returns true when the caller must re-render at once ---
    bool is_narrow() const;
    bool set_window_width(double width);
    bool set_window_height(double height);
    bool set_maximized(bool maximized);
    bool on_scroll(double dy);
    bool set_controls_hidden(bool hidden);

    // --- theme store ---
    bool load_styles_and_themes(const std::string& themes_dir, const std::string& styles_dir,
                                const std::string& theme_key,
                                const std::vector<std::string>& extra_style_dirs);
    void apply_theme(const ThemeRecord& theme);
    void set_active_theme(const std::string& key);
    bool select_theme(const std::string& key);
    // When `replaced` is given, the record that the key held before is moved
    // there, for a caller that may have to put it back.
    std::string add_theme(const std::string& json_text,
                          std::optional<ThemeRecord>* replaced = nullptr);
    bool remove_theme(const std::string& key);

    // --- render pass ---
    std::vector<UpdateOp> update();
    RenderNode build_tree();
    // As build_tree, into `tree`, reusing the storage of what it holds.
    void build_tree_into(RenderNode& tree);
};

}  // namespace Zintra
