/*
 * Shows or hides nodes by editing the app's hidden_nodes set, either directly or through click
 * handlers. The handlers capture the app by pointer and the path by value, so the app must outlive
 * them.
 */
#include "examples/demo/node_handlers.hpp"

#include "app/zapp.hpp"

namespace Zintra {

void set_shown(ZApp& app, const std::string& path, bool shown) {
    if (shown) {
        app.hidden_nodes.erase(path);
    } else {
        app.hidden_nodes.insert(path);
    }
}

std::function<void()> show_node_handler(ZApp& app, std::string path) {
    return [app = &app, path = std::move(path)] { set_shown(*app, path, true); };
}

std::function<void()> hide_node_handler(ZApp& app, std::string path) {
    return [app = &app, path = std::move(path)] { set_shown(*app, path, false); };
}

}  // namespace Zintra
