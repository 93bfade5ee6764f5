// Automation actions on the real desktop view of a small application: a press
// goes through the click handling and the render it triggers, a text action
// through the editor's user-edit path.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/automation.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/view/desktop_view.hpp"

namespace Zintra {
namespace {

using testing::write_test_file;

const char* const app_style = R"(App << Zintra/Box:
    Toggle << Zintra/Button:
        Text: "Toggle"
    Panel << Zintra/Box:
        Size.Height: 20
    Search Field << Zintra/Editor:
        Placeholder: "Search"
)";

class AutomationOnTheView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("app"));
        ASSERT_TRUE(write_test_file(dir.path() + "/app/app.pxs", app_style));
        const std::string root = ZINTRA_SOURCE_DIR;
        ASSERT_TRUE(app.load_styles_and_themes(root + "/themes", root + "/styles",
                                               "Dark (plindorllc)",
                                               {dir.path().toStdString() + "/app"}));
        app.root_name = "App";
        app.on_click("App/Toggle", [this] {
            ++clicks;
            app.hidden_nodes.insert("App/Panel");
        });
        app.input_handlers["App/Search Field"] = [this](const std::string& text) {
            inputs.push_back(text);
        };
        window = make_desktop_view(app);
        window->resize(400, 300);
        window->show();
    }
    // The program's view lives as long as the process; a test's view goes
    // with its window before its application, so no render it requested can
    // reach the application afterwards.
    void TearDown() override { delete window; }

    QTemporaryDir dir;
    ZApp app;
    QWidget* window = nullptr;
    int clicks = 0;
    std::vector<std::string> inputs;
};

TEST_F(AutomationOnTheView, APressRunsTheClickAndItsRenderAtOnce) {
    ASSERT_NE(resolve_widget_path({"Panel"}, window), nullptr);
    automation_act(window, "Toggle");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(resolve_widget_path({"Panel"}, window), nullptr)
        << "the render removed the panel before the action returned, and the removed "
           "widget, waiting for deletion, is no target";
}

TEST_F(AutomationOnTheView, TextIntoAnEditorIsOneInputEvent) {
    automation_act(window, "Search*=hello world");
    EXPECT_EQ(inputs, std::vector<std::string>{"hello world"});
    EXPECT_EQ(app.input_value("App/Search Field"), "hello world");
}

}  // namespace
}  // namespace Zintra
