// The task list wired into an application object that loaded the framework's and
// its own styles as start-up does, driven through real render passes.
#include "examples/tasks/tasks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/find_node.hpp"
#include "app/zapp.hpp"
#include "style/tests/tree_support.hpp"

namespace Zintra {
namespace {

const std::string source_root = ZINTRA_SOURCE_DIR;
const std::string field = "Tasks/Body/New Task/Field";
const std::string items = "Tasks/Body/Items";

using testing::find_node;

class TasksApp : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::internal::CaptureStderr();
        loaded = app.load_styles_and_themes(source_root + "/themes", source_root + "/styles",
                                            "Dark (plindorllc)",
                                            {source_root + "/examples/tasks/styles"});
        build_tasks_app(app);
        first_pass = app.update();
        standard_error = ::testing::internal::GetCapturedStderr();
    }
    // Valid only after a render pass has built a tree; SetUp runs one, so every test may call it.
    const RenderNode& tree() const { return *app.previous_tree; }

    std::vector<std::string> task_titles() const {
        std::vector<std::string> titles;
        const RenderNode* list = find_node(tree(), items);
        // A missing list node yields no titles, and an item without a label yields a placeholder
        // naming its path, so a failing comparison shows which item lacked one.
        for (const RenderNode& item : list ? list->children : std::vector<RenderNode>{}) {
            const RenderNode* label = find_node(item, item.path + "/Label");
            titles.push_back(label ? label->text : "<no label in " + item.path + ">");
        }
        return titles;
    }

    std::vector<UpdateOp> add(const std::string& title) {
        // Types the title through an input event and then clicks Add, as a user would; the
        // returned operations are those of the pass that applies both.
        app.dispatch_event(field, "input:" + title);
        app.dispatch_event("Tasks/Body/New Task/Add", "click");
        return app.update();
    }

    // Members are constructed top down and destroyed bottom up, so the capture also outlasts the
    // application's teardown.
    Plexil::testing::LogCapture log;  // before the application, whose loading it hears
    ZApp app;
    bool loaded = false;
    std::vector<UpdateOp> first_pass;
    std::string standard_error;
};

TEST_F(TasksApp, LoadsAndShowsItsWindowWithoutAConsoleLine) {
    ASSERT_TRUE(loaded);
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    EXPECT_EQ(standard_error, "");
    // The first pass sends the whole tree as a single operation on the root "Tasks".
    ASSERT_EQ(first_pass.size(), 1u);
    EXPECT_EQ(first_pass[0].node.path, "Tasks");
    for (const auto& [path, intent] : std::vector<std::pair<std::string, std::string>>{
             {"Tasks", "window:resize"},
             {"Tasks/Title Bar", "window:drag"},
             {"Tasks/Title Bar/Minimize", "window:minimize"},
             {"Tasks/Title Bar/Maximize", "window:maximize"},
             {"Tasks/Title Bar/Close", "window:close"}}) {
        const RenderNode* node = find_node(tree(), path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(node->props.intent, intent) << path;
    }
    EXPECT_EQ(find_node(tree(), field)->kind, static_cast<int>(NodeKind::Editor));
    EXPECT_EQ(find_node(tree(), "Tasks/Title Bar/Close/Icon")->kind,
              static_cast<int>(NodeKind::Icon));
    EXPECT_EQ(task_titles(), std::vector<std::string>{});
}

TEST_F(TasksApp, AddsWhatTheFieldHoldsAndRemovesTheTaskOfTheButton) {
    const std::vector<UpdateOp> ops = add("Buy milk");
    ASSERT_FALSE(ops.empty());
    // The pass ends by clearing the field's shown text, which comes from the empty text the
    // handler queued after adding.
    EXPECT_EQ(ops.back().kind, static_cast<int>(UpdateKind::SetText));
    EXPECT_EQ(ops.back().path, field);
    EXPECT_EQ(ops.back().node.text, "");
    EXPECT_EQ(app.input_value(field), "");
    add("Water the plants");
    EXPECT_EQ(task_titles(), (std::vector<std::string>{"Buy milk", "Water the plants"}));

    // An empty field adds nothing.
    add("");
    EXPECT_EQ(task_titles().size(), 2u);

    // The Remove button's path is the list path, the entry id and "Remove"; the handler receives
    // "task-1" as the id.
    app.dispatch_event(items + "/task-1/Remove", "click");
    app.update();
    EXPECT_EQ(task_titles(), std::vector<std::string>{"Water the plants"});
    EXPECT_NE(find_node(tree(), items + "/task-2/Remove"), nullptr);

    // A new task takes a new id, never the removed one's.
    add("Call Ada");
    // "Buy milk" took task-1 and "Water the plants" task-2, and the empty add returned before the
    // counter moved, so the counter stands at 3 even though task-1 is gone.
    EXPECT_NE(find_node(tree(), items + "/task-3"), nullptr);
    EXPECT_EQ(task_titles(), (std::vector<std::string>{"Water the plants", "Call Ada"}));
}

}  // namespace
}  // namespace Zintra
