#pragma once

#include <functional>
#include <string>

namespace Zintra {

class ZApp;

// Shows the node at a path (erases it from the hidden paths) or hides it.
void set_shown(ZApp& app, const std::string& path, bool shown);

// Click handlers that show or hide one node by its path.
std::function<void()> show_node_handler(ZApp& app, std::string path);
std::function<void()> hide_node_handler(ZApp& app, std::string path);

}  // namespace Zintra
