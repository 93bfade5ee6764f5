// Render passes over style trees as deep and as long-chained as loading lets
// them be: the walks of a pass recurse once per level and follow base and link
// chains, so these are the trees that would exhaust the stack or the time.
#include <gtest/gtest.h>

#include <string>

#include "app/zapp.hpp"
#include "style/layer.hpp"
#include "style/log.hpp"
#include "style/style_limits.hpp"
#include "style/tests/temp_dir.hpp"

namespace Zintra {
namespace {

using Plexil::testing::TempDir;

void quiet(const std::string&) {}

std::size_t depth_of(const RenderNode& node) {
    std::size_t depth = 0;
    for (const RenderNode* at = &node; !at->children.empty(); at = &at->children.front()) {
        ++depth;
    }
    return depth;
}

class HostileRender : public ::testing::Test {
protected:
    void SetUp() override { Plexil::log_hook = &quiet; }
    void TearDown() override { Plexil::log_hook = nullptr; }

    // Loads one file, resolves links and renders "App" twice (build, then diff).
    void render(const std::string& content) {
        dir.write("app.pxs", content);
        app.engine.load_directory(dir.str(), "");
        app.engine.root()->resolve_links();
        app.root_name = "App";
        app.update();
        app.update();
    }

    TempDir dir;
    ZApp app;
};

TEST_F(HostileRender, TheDeepestTreeLoadingAllowsRenders) {
    // Deeper than the limit is left out when loading, so the pass sees the limit at most.
    std::string path = "App";
    for (std::size_t i = 1; i < Plexil::max_nesting_depth; ++i) {
        path += "/Level";
    }
    render(path + ":\n    Text: \"deep\"\n" + path + "/Deeper:\n    Text: \"left out\"\n");
    ASSERT_NE(app.previous_tree, nullptr);
    EXPECT_EQ(depth_of(*app.previous_tree), Plexil::max_nesting_depth - 1);
}

TEST_F(HostileRender, LongBaseAndLinkChainsRender) {
    std::string text = "App:\n    L0:\n        A0: 1\n";
    for (int i = 1; i <= 1000; ++i) {
        const std::string n = std::to_string(i);
        const std::string below = std::to_string(i - 1);
        text += "    L" + n + " << L" + below + ":\n        A" + n + ": A" + below + "\n";
    }
    render(text);
    ASSERT_NE(app.previous_tree, nullptr);
    EXPECT_EQ(app.previous_tree->children.size(), 1001u);
}

}  // namespace
}  // namespace Zintra
