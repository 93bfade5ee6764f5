#include "examples/demo/node_handlers.hpp"

#include "app/zapp.hpp"

namespace Zintra {

std::function<void()> show_node_handler(ZApp& app, std::string path) {
    return [app = &app, path = std::move(path)] { app->hidden_nodes.erase(path); };
}

std::function<void()> hide_node_handler(ZApp& app, std::string path) {
    return [app = &app, path = std::move(path)] { app->hidden_nodes.insert(path); };
}

}  // namespace Zintra
