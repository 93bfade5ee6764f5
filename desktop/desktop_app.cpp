/*
 * Runs the desktop application from a DesktopAppConfig. After checking the build hook, it makes
 * the Qt application, points a copy of the config at the assets, loads themes and styles into a
 * ZApp, installs the Qt services and saved settings, and lets the build hook wire the application.
 * It then picks the theme, sets icon and media folders, shows the main window and enters the event
 * loop. The order matters: the theme is selected only after the build hook and theme sources have
 * run, and the hooks that save settings and themes are attached only after start-up has made its
 * own choices, so those choices are never written back.
 */
#include "desktop/desktop_app.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/zapp.hpp"
#include "desktop/asset_paths.hpp"
#include "desktop/automation.hpp"
#include "desktop/env_values.hpp"
#include "desktop/multimedia_warmup.hpp"
#include "desktop/services/basic_services.hpp"
#include "desktop/services/deferred_calls.hpp"
#include "desktop/services/file_dialogs.hpp"
#include "desktop/services/http_service.hpp"
#include "desktop/services/process_service.hpp"
#include "desktop/services/theme_sources.hpp"
#include "desktop/services/upload_service.hpp"
#include "desktop/settings_store.hpp"
#include "desktop/update_settings.hpp"
#include "desktop/view/desktop_view.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/raster_image.hpp"
#include "desktop/window_geometry.hpp"
#include "desktop/window_icon.hpp"

namespace Zintra {

namespace {

// A theme asked for by name that no theme file holds is not an error, but the user learns
// what the run shows instead and what a theme key looks like.
void report_unknown_requested_theme(const ZApp& app) {
    const std::optional<std::string> requested = env_text("ZINTRA_THEME");
    // Only a non-empty name that no loaded theme holds reaches the message; unset, empty and known
    // names return quietly.
    if (!requested || requested->empty() || app.themes.count(*requested) != 0) {
        return;
    }
    std::fprintf(stderr,
                 "Zintra: ZINTRA_THEME names no theme: \"%s\" (a theme key is a theme's name "
                 "and its publisher, such as \"%s\"); the theme \"%s\" is used.\n",
                 requested->c_str(), app.themes.begin()->first.c_str(), app.active_theme.c_str());
}

// Precedence is the environment variable, then the saved theme, then the configured default.
std::string startup_theme_key(const DesktopAppConfig& config) {
    // Set but empty still counts: it asks for no particular theme.
    if (std::optional<std::string> requested = env_text("ZINTRA_THEME")) {
        return *requested;
    }
    return saved_active_theme().value_or(config.default_theme);
}

// The schedule and post hooks hold the QApplication and the ZApp by address; both live in
// run_desktop until its event loop returns.
void install_services(ZApp& app, QApplication& qt_app) {
    install_qt_http(app);
    install_qt_uploader(app);
    install_qt_file_pick(app);
    install_qt_process(app);
    app.open_url_hook = qt_open_url;
    app.clipboard_hook = qt_set_clipboard_text;
    app.save_file_hook = qt_save_file;
    app.schedule_hook = [context = &qt_app, app = &app](int delay_ms, ZApp::Action function) {
        qt_schedule(context, app, delay_ms, std::move(function));
    };
    app.post_hook = [context = &qt_app, app = &app](ZApp::Action function) {
        qt_post(context, app, std::move(function));
    };
}

QWidget* show_main_window(ZApp& app, const DesktopAppConfig& config) {
    QWidget* window = make_desktop_view(app);
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    const WindowGeometry geometry = window_geometry_from_env();
    // The minimum is set first because Qt's resize keeps a widget within its minimum size, so a
    // smaller requested size becomes the minimum.
    window->setMinimumSize(geometry.min_width, geometry.min_height);
    window->resize(geometry.width, geometry.height);
    window->setWindowTitle(QString::fromStdString(config.window_title));
    window->show();
    return window;
}

}  // namespace

int run_desktop(int argc, char** argv, const DesktopAppConfig& config) {
    // Without its build hook there is no application to show; refused before
    // anything of Qt is made.
    if (!config.build) {
        std::fputs("Zintra: failed to initialize (no build hook).\n", stderr);
        return 1;
    }
    QApplication qt_app(argc, argv);
    limit_image_reader_allocations();
    // Everything below reads this copy, pointed at the installed assets when
    // they are beside the program.
    DesktopAppConfig resolved = config;
    resolve_asset_paths(resolved);

    // These are set before any saved setting is read below, since these names scope the saved
    // settings.
    QCoreApplication::setOrganizationName(QString::fromStdString(resolved.organization));
    QCoreApplication::setApplicationName(QString::fromStdString(resolved.app_name));
    QCoreApplication::setApplicationVersion(QString::fromStdString(resolved.version));
    if (!resolved.app_id.empty()) {
        QGuiApplication::setDesktopFileName(QString::fromStdString(resolved.app_id));
    }

    report_unusable_settings();
    const std::string theme_key = startup_theme_key(resolved);

    ZApp app;
    // A failure here returns 1 before any service is installed or any window is made.
    if (!app.load_styles_and_themes(resolved.source_root + "/themes",
                                    resolved.source_root + "/styles", theme_key,
                                    resolved.style_dirs)) {
        std::fputs("Zintra: failed to initialize (themes/styles/theme).\n", stderr);
        return 1;
    }

    app.states.insert("Desktop");
    app.app_version = resolved.version;
    write_update_settings(app, resolved);

    install_services(app, qt_app);
    // The store is loaded while setting_changed_hook is still empty, so restoring saved values
    // does not write them again.
    load_saved_store(app);
    app.setting_changed_hook = persist_setting;

    // This runs once the services and the saved values are in place.
    resolved.build(app);

    install_theme_sources(app);
    // A saved theme from a user theme directory exists only now; the
    // theme-changed hook is still empty, so this choice is not saved.
    app.select_theme(theme_key);
    report_unknown_requested_theme(app);
    app.theme_changed_hook = persist_active_theme;

    std::vector<std::string> icon_dirs = resolved.icon_dirs;
    // The framework's own icons are searched last, after the configured folders.
    icon_dirs.push_back(resolved.source_root + "/icons");
    set_icon_dirs(icon_dirs);
    if (!resolved.logo.empty()) {
        const QIcon icon = build_window_icon(icon_dirs, resolved.logo);
        // An icon that produced no size leaves Qt's default window icon.
        if (!icon.availableSizes().isEmpty()) {
            QApplication::setWindowIcon(icon);
        }
    }
    set_media_dirs(resolved.media_dirs);

    QWidget* main_window = show_main_window(app, resolved);
    start_warmup_thread();
    // Automation is read and armed only after the window is shown, and only when
    // read_automation_run yields a run.
    if (const std::optional<AutomationRun> run = read_automation_run(main_window)) {
        arm_automation(*run);
    }
    return QApplication::exec();
}

}  // namespace Zintra
