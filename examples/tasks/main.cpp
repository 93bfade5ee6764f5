#include "desktop/desktop_app.hpp"
#include "tasks.hpp"

int main(int argc, char** argv) {
    Zintra::DesktopAppConfig config;
    // Saved settings (the chosen theme among them) are kept per organization and name.
    config.organization = "Example";
    config.app_name = "Tasks";
    config.window_title = "Tasks";
    config.build = Zintra::build_tasks_app;
    // The styles, themes and icons come from the assets folder that the build lays
    // out beside the executable (zintra_add_app_assets in CMakeLists.txt).
    return Zintra::run_desktop(argc, argv, config);
}
