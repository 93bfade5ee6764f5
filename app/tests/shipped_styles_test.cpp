// The framework's own styles, alone and with each application shipped beside it, load as
// start-up loads them without a single console line: every base and link they name resolves,
// and the application's root view is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "style/tests/tree_support.hpp"

namespace Zintra {
namespace {

const std::string source_root = ZINTRA_SOURCE_DIR;

TEST(ShippedStyles, LoadWithoutAConsoleLine) {
    struct Case {
        std::vector<std::string> style_dirs;
        std::string root_name;  // "" for the framework alone
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{source_root + "/examples/demo/styles"}, "App"},
        {{source_root + "/examples/tasks/styles"}, "Tasks"},
    };
    for (const Case& c : cases) {
        const std::string name = c.root_name.empty() ? "the framework alone" : c.root_name;
        Plexil::testing::LogCapture log;
        ZApp app;
        ::testing::internal::CaptureStderr();
        const bool loaded = app.load_styles_and_themes(
            source_root + "/themes", source_root + "/styles", "Dark (plindorllc)", c.style_dirs);
        if (!c.root_name.empty()) {
            app.root_name = c.root_name;
            app.update();
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
        EXPECT_TRUE(loaded) << name;
        EXPECT_EQ(log.lines(), std::vector<std::string>{}) << name;
    }
}

}  // namespace
}  // namespace Zintra
