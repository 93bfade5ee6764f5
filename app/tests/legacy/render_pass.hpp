// The render pass as it was before the layer caches and the reused trees, kept only so that
// the differential test can compare the two on many inputs.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/render_pass.hpp"
#include "app/zapp.hpp"

namespace Zintra::Legacy {

// What one pass of the former render pass gives: its operations and the records it refills.
struct PassOutputs {
    std::vector<UpdateOp> ops;
    std::map<std::string, std::string> theme_list_paths;
    std::map<std::string, ListAction> list_actions;
    std::set<std::string> check_box_paths;
    bool uses_viewport_height = false;
};

// The former ZApp::update over the application's state, against its own previous tree, which
// it replaces. The pending texts are read, not cleared.
PassOutputs update(const ZApp& app, std::unique_ptr<RenderNode>& previous);

}  // namespace Zintra::Legacy
