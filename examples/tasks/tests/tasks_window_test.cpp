// The task list's window as the program shows it, painted offscreen: its field shows where to
// type in both shipped themes, its edge or fill standing 3:1 at least against the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <string>

#include "app/zapp.hpp"
#include "desktop/tests/support/contrast.hpp"
#include "desktop/view/desktop_view.hpp"
#include "examples/tasks/tasks.hpp"

namespace Zintra {
namespace {

const std::string source_root = ZINTRA_SOURCE_DIR;

class TasksWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(TasksWindow, TheFieldStandsApartFromTheWindow) {
    ZApp app;
    ASSERT_TRUE(app.load_styles_and_themes(source_root + "/themes", source_root + "/styles",
                                           GetParam(), {source_root + "/examples/tasks/styles"}));
    ASSERT_EQ(app.active_theme, GetParam());
    build_tasks_app(app);
    QWidget* window = make_desktop_view(app);
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    const QWidget* field = window->findChild<QWidget*>("Field");
    ASSERT_NE(field, nullptr);
    const QImage picture = window->grab().toImage();
    const QRect rect(field->mapTo(window, QPoint()), field->size());
    EXPECT_GE(testing::boundary_contrast(picture, rect), 3.0);
    delete window;
}

INSTANTIATE_TEST_SUITE_P(ShippedThemes, TasksWindow,
                         ::testing::Values("Dark (plindorllc)", "Light (plindorllc)"));

}  // namespace
}  // namespace Zintra
