/*
 * Starts the demo: fills a DesktopAppConfig with the demo's names, asset paths, version, update
 * manifest and build hook, and passes it to run_desktop.
 */
#include <optional>
#include <string>

#include "desktop/desktop_app.hpp"
#include "desktop/env_values.hpp"
#include "examples/demo/demo_window.hpp"

int main(int argc, char** argv) {
    Zintra::DesktopAppConfig config;
    config.organization = "plindor";
    config.app_name = "Zintra";
    config.window_title = "Zintra \u2014 Desktop";
    config.logo = "logo_zintra_badge";
    config.app_id = "zintrademo";
    config.default_theme = "Dark (plindorllc)";
    config.source_root = "C:/Projects/zintra";
    config.style_dirs = {"C:/Projects/zintra/examples/demo/styles"};
    config.version = "3.0.1";
    config.update_manifest_url = "https://downloads.zintra.example/downloads/zintra/latest.json";
    config.build = Zintra::build_demo_app;
    // A test or staging run points the checker elsewhere, as an old version
    // that every published one updates.
    if (std::optional<std::string> url = Zintra::env_text("ZINTRA_UPDATE_URL")) {
        config.version = "1.0.0";
        config.update_manifest_url = *url;
    }
    return Zintra::run_desktop(argc, argv, config);
}
