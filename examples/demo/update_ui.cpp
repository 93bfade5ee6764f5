/*
 * Gives the update dialog its behaviour on a ZApp. wire_update_ui writes the version text and
 * hides the dialog. When a manifest url is set, it registers click handlers and schedules a
 * start-up check and a periodic check that renews itself. UpdateController runs each check and
 * sends the result to UpdatePrompt for an offer or to UpdateStatus for a message. The latest
 * result is shared through one UpdateResult, which the prompt copies into a second shared offer
 * read by the Download, Notes and Skip handlers.
 */
#include "examples/demo/update_ui.hpp"

#include <algorithm>
#include <functional>

#include "app/zapp.hpp"
#include "examples/demo/node_handlers.hpp"
#include "examples/demo/web_url.hpp"

namespace Zintra {

namespace {

constexpr const char* skip_version_key = "update.skip_version";
constexpr int startup_check_delay_ms = 3000;
// The cap of 168 hours keeps 168 * 3600000 = 604800000 ms within int range.
constexpr int max_check_hours = 168;
constexpr int ms_per_hour = 3600000;

// Opens the offer's download address when one is set and a URL hook exists, and hides the dialog
// either way.
std::function<void()> download_handler(ZApp& app, std::shared_ptr<UpdateResult> offer,
                                       std::string dialog) {
    return [app = &app, offer = std::move(offer), dialog = std::move(dialog)] {
        if (app->open_url_hook && !offer->download_url.empty()) {
            app->open_url_hook(offer->download_url);
        }
        app->hidden_nodes.insert(dialog);
    };
}

// Unlike Download, this leaves the dialog open.
std::function<void()> open_notes_handler(ZApp& app, std::shared_ptr<UpdateResult> offer) {
    return [app = &app, offer = std::move(offer)] {
        if (app->open_url_hook && !offer->notes_url.empty()) {
            app->open_url_hook(offer->notes_url);
        }
    };
}

// Stores the offered version as skipped, or clears the skip when the offer has no version, then
// reports the change and hides the dialog.
std::function<void()> skip_version_handler(ZApp& app, std::shared_ptr<UpdateResult> offer,
                                           std::string dialog) {
    return [app = &app, offer = std::move(offer), dialog = std::move(dialog)] {
        const std::string version = offer->version;
        if (version.empty()) {
            app->settings.erase(skip_version_key);
        } else {
            app->settings[skip_version_key] = version;
        }
        if (app->setting_changed_hook) {
            app->setting_changed_hook(skip_version_key, version);
        }
        app->hidden_nodes.insert(dialog);
    };
}

// Button clicks run interactive checks; the start-up task runs a silent one.
std::function<void()> check_updates_click_handler(UpdateController controller) {
    return [controller = std::move(controller)] { controller.check(true); };
}

std::function<void()> startup_check_task(UpdateController controller) {
    return [controller = std::move(controller)] { controller.check(false); };
}

using PeriodicHolder = std::shared_ptr<std::function<void()>>;

// Each task owns the holder and re-arms it after its check, so the holder lives
// exactly as long as a periodic check is scheduled; the holder's own closure
// refers to itself only weakly.
std::function<void()> periodic_check_task(UpdateController controller, PeriodicHolder holder) {
    return [controller = std::move(controller), holder = std::move(holder)] {
        // The check runs first, then the holder schedules the next task; while this task runs it
        // still owns the holder, so the holder's weak lock succeeds.
        controller.check(false);
        (*holder)();
    };
}

void arm_periodic_check(ZApp& app, int interval_ms, const UpdateController& controller,
                        PeriodicHolder holder) {
    app.schedule(interval_ms, periodic_check_task(controller, std::move(holder)));
}

// Only web addresses from a manifest are offered; anything else counts as absent,
// so a manifest cannot make the desktop open a local file or another scheme.
std::string web_url_or_empty(const std::string& url) {
    return is_web_url(url) ? url : std::string();
}

}  // namespace

// Builds every node path under root; for example, root "App" gives "App/Update Dialog/Body/Status"
// for the status text.
UpdateDialogPaths update_dialog_paths(const std::string& root) {
    const std::string dialog = root + "/Update Dialog";
    const std::string actions = dialog + "/Body/Actions";
    return UpdateDialogPaths{dialog + "/Body/Status",   actions + "/Download Button",
                             actions + "/Notes Button", actions + "/Skip Button",
                             actions + "/Later Button", dialog};
}

// The latest result is copied into the offer before filtering, so the buttons keep acting on this
// offer even when later checks overwrite the shared result.
void UpdatePrompt::show() const {
    *offer = *result;
    offer->notes_url = web_url_or_empty(result->notes_url);
    // A platform download that is no web address is absent, so the page stands in.
    offer->download_page = web_url_or_empty(result->download_page);
    offer->download_url = web_url_or_empty(result->download_url);
    if (offer->download_url.empty()) {
        offer->download_url = offer->download_page;
    }
    app->texts[paths.status] =
        "Version " + offer->version + " is available. You have " + app->app_version + ".";
    // Download and Notes are shown only for web addresses that survived filtering; Skip is shown
    // for every offer.
    set_shown(*app, paths.download_button, !offer->download_url.empty());
    set_shown(*app, paths.notes_button, !offer->notes_url.empty());
    set_shown(*app, paths.skip_button, true);
    app->texts[paths.later_button] = "Later";
    set_shown(*app, paths.dialog, true);
}

// A message hides the three offer buttons and relabels Later as Close.
void UpdateStatus::show(const std::string& message) const {
    app->texts[paths.status] = message;
    set_shown(*app, paths.download_button, false);
    set_shown(*app, paths.notes_button, false);
    set_shown(*app, paths.skip_button, false);
    app->texts[paths.later_button] = "Close";
    set_shown(*app, paths.dialog, true);
}

void UpdateController::check(bool interactive) const {
    if (interactive) {
        status.show("Checking for updates...");
    }
    // The controller is copied into the completion so that it outlives this call; every copy
    // points to the same shared result and offer.
    const UpdateController controller = *this;
    check_for_updates(*app, config, [controller, interactive](const UpdateResult outcome) {
        controller.on_result(outcome, interactive);
    });
}

void UpdateController::on_result(const UpdateResult& outcome, bool interactive) const {
    *result = outcome;
    if (outcome.ok && outcome.update_available) {
        // A silent check hides an offer equal to the skipped version, and an interactive one shows
        // it anyway; any other version passes.
        if (interactive || app->setting(skip_version_key) != outcome.version) {
            prompt.show();
        }
        return;
    }
    // Silent checks report neither up-to-date nor failure.
    if (!interactive) {
        return;
    }
    if (outcome.ok) {
        status.show("You're up to date (" + app->app_version + ").");
    } else {
        status.show("Could not check for updates: " + outcome.error);
    }
}

void wire_update_ui(ZApp& app, const std::string& root, const std::string& window) {
    const UpdateDialogPaths paths = update_dialog_paths(root);
    const std::string version_section =
        root + "/" + window + "/Settings Menu/App Settings/Version Section";
    const std::string check_button = version_section + "/Actions/Check Updates Button";

    app.texts[version_section + "/Current Version"] =
        app.app_version.empty() ? "Development Build" : "Version " + app.app_version;
    app.hidden_nodes.insert(paths.dialog);

    const UpdateConfig config = read_update_config(app);
    // Without a manifest url, the button is hidden and nothing else is wired or scheduled.
    if (config.manifest_url.empty()) {
        app.hidden_nodes.insert(check_button);
        return;
    }

    auto result = std::make_shared<UpdateResult>();
    auto offer = std::make_shared<UpdateResult>();
    const UpdateController controller{
        &app, config, result, UpdatePrompt{&app, result, offer, paths}, UpdateStatus{&app, paths}};

    // The title bar exit and Later only hide the dialog.
    app.on_click(paths.dialog + "/Titlebar/Exit Button", hide_node_handler(app, paths.dialog));
    app.on_click(paths.later_button, hide_node_handler(app, paths.dialog));
    app.on_click(paths.download_button, download_handler(app, offer, paths.dialog));
    app.on_click(paths.notes_button, open_notes_handler(app, offer));
    app.on_click(paths.skip_button, skip_version_handler(app, offer, paths.dialog));
    app.on_click(check_button, check_updates_click_handler(controller));

    app.schedule(startup_check_delay_ms, startup_check_task(controller));

    // Only a positive hour count gets a periodic check; the start-up check above is scheduled
    // regardless.
    if (config.check_hours > 0) {
        // Worked example: check_hours 2 gives 7200000 ms, while 200 is capped to 168, giving
        // 604800000 ms.
        const int interval_ms = std::min(config.check_hours, max_check_hours) * ms_per_hour;
        auto holder = std::make_shared<std::function<void()>>();
        // Called once here and then by every periodic task, which holds it.
        *holder = [app = &app, interval_ms, controller, weak = std::weak_ptr(holder)] {
            arm_periodic_check(*app, interval_ms, controller, weak.lock());
        };
        (*holder)();
    }
}

}  // namespace Zintra
